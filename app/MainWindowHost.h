#pragma once

// What the main window asks of the program around it: the four dialogs, each made on first
// use and kept, the settings as the configuration dialog holds them, the help file, and the
// standard error report. The application is the host and makes the window; the window knows
// it only as this, so that the arrow between them runs one way.

#include "app/core/Settings.h"

#include <QString>

#include <string_view>

class TfrmAbout;
class TfrmClose;
class TfrmConfig;
class TfrmConfirm;

class MainWindowHost {
public:
    virtual TfrmAbout* frmAbout() = 0;
    virtual TfrmConfig* frmConfig() = 0;
    virtual TfrmConfirm* frmConfirm() = 0;
    virtual TfrmClose* frmClose() = 0;

    virtual core::Settings settings() const = 0;
    virtual const QString& helpFile() const = 0;
    virtual void showError(std::string_view message) const = 0;

protected:
    MainWindowHost() = default;
    MainWindowHost(const MainWindowHost&) = default;
    MainWindowHost& operator=(const MainWindowHost&) = default;
    ~MainWindowHost() = default;
};
