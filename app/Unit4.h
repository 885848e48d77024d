#pragma once

// The configuration dialog. Its controls are the settings: there is no copy to commit or
// cancel, so a change is in force the moment it is made, and the dialog, created once and
// only hidden between openings, keeps every choice and the page shown until the program ends.

#include "app/core/Settings.h"

#include "app/ProgramDialog.h"

#include <memory>

namespace Ui {
class TfrmConfig;
}

class TfrmConfig : public ProgramDialog {
    Q_OBJECT

public:
    explicit TfrmConfig(QWidget* parent = nullptr);
    ~TfrmConfig() override;

    // The settings as the dialog's controls hold them now.
    core::Settings settings() const;

    // Shows the page of the selected tab and hides the others.
    void TabControl1Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTabOrder();

    std::unique_ptr<Ui::TfrmConfig> ui;
};
