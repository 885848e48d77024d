#pragma once

// The question asked before the list is cleared. OK clears it; Cancel, Escape or Enter while
// Cancel has the focus keeps it. Cancel has the first focus, so a hasty Enter loses nothing.

#include "app/ProgramDialog.h"

#include <memory>

namespace Ui {
class TfrmConfirm;
}

class TfrmConfirm : public ConfirmationDialog {
    Q_OBJECT

public:
    explicit TfrmConfirm(QWidget* parent = nullptr);
    ~TfrmConfirm() override;

private:
    std::unique_ptr<Ui::TfrmConfirm> ui;
};
