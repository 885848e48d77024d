#pragma once

// The About box: the program's name, its author and where to reach them, and the credit for
// the tables. Its one button, OK, closes it; there is no cancel, so Escape does nothing.

#include "app/ProgramDialog.h"

#include <memory>

namespace Ui {
class TfrmAbout;
}

class TfrmAbout : public ProgramDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAbout> ui;
};
