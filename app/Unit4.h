#pragma once

#include "app/core/Settings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmConfig;
}

class TfrmConfig : public QDialog {
    Q_OBJECT

public:
    explicit TfrmConfig(QWidget* parent = nullptr);
    ~TfrmConfig() override;

    // The settings as the dialog's controls hold them.
    core::Settings settings() const { return m_settings; }

private:
    core::Settings m_settings;
    std::unique_ptr<Ui::TfrmConfig> ui;
};
