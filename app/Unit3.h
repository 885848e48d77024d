#pragma once

// The question asked before the program ends. OK ends it; Cancel, Escape or Enter while
// Cancel has the focus goes back to it. OK has the first focus.

#include "app/ProgramDialog.h"

#include <memory>

namespace Ui {
class TfrmClose;
}

class TfrmClose : public ConfirmationDialog {
    Q_OBJECT

public:
    explicit TfrmClose(QWidget* parent = nullptr);
    ~TfrmClose() override;

private:
    std::unique_ptr<Ui::TfrmClose> ui;
};
