#pragma once

// The configuration dialog. Its controls edit the settings, a value it holds: there is no copy
// to commit or cancel, so a change is in force the moment it is made, and the dialog, created
// once and only hidden between openings, keeps every choice and the page shown until the
// program ends.

#include "app/core/Settings.h"

#include "app/ProgramDialog.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

class QLineEdit;
class QRadioButton;

namespace Ui {
class TfrmConfig;
}

class TfrmConfig : public ProgramDialog {
    Q_OBJECT

public:
    explicit TfrmConfig(QWidget* parent = nullptr);
    ~TfrmConfig() override;

    // The settings as the dialog's controls have made them.
    const core::Settings& settings() const { return m_settings; }

    // Shows the page of the selected tab and hides the others.
    void TabControl1Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTabOrder();

    // Each control writes its setting the moment it changes.
    template <typename Value, std::size_t N> using Group = std::array<std::pair<QRadioButton*, Value>, N>;
    void keepSettings();
    template <typename Value, std::size_t N>
    void keepChoice(const Group<Value, N>& group, Value core::Settings::*setting);
    void keepText(QLineEdit& edit, std::string core::Settings::*setting);

    std::unique_ptr<Ui::TfrmConfig> ui;
    core::Settings m_settings;
};
