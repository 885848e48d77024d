#pragma once

// The application object: its title (the caption of the task-bar entry and of every error
// box), its help file, and the five windows, each created once. The main window comes first,
// so its creation handler has cleared the pane and seeded the dice before any dialog exists.
// The four dialogs are made when they are first asked for, not before the main window shows,
// and kept: hidden until a command shows one modally, they keep their state between openings.

#include "app/MainWindowHost.h"
#include "app/core/Settings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>

class TForm1;
class TfrmAbout;
class TfrmConfig;
class TfrmConfirm;
class TfrmClose;
class ModalDialogKeeper;

class Application final : public MainWindowHost {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& instance();

    void createForms();
    // Shows the main window and runs the loop; the files are opened as lists once it shows.
    int run(const QStringList& files = {});

    const QString& title() const { return m_title; }
    const QString& helpFile() const override { return m_helpFile; }

    TForm1* Form1() const { return m_form1.get(); }
    TfrmAbout* frmAbout() override;
    TfrmConfig* frmConfig() override;
    TfrmConfirm* frmConfirm() override;
    TfrmClose* frmClose() override;

    // The settings as the configuration dialog holds them: the start-up settings until it
    // has been made.
    core::Settings settings() const override;

    // The standard error report: a box owned by the application, captioned with its title,
    // with the error icon and one OK button; a long message wraps within the screen.
    void showError(std::string_view message) const override;

private:
    QString m_title;
    QString m_helpFile;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TfrmAbout> m_about;
    std::unique_ptr<TfrmConfig> m_config;
    std::unique_ptr<TfrmConfirm> m_confirm;
    std::unique_ptr<TfrmClose> m_close;
    std::unique_ptr<ModalDialogKeeper> m_modalDialogKeeper;
};

// Where the faces the windows ask for are missing, the screen shows their closest installed
// look-alikes: "Comic Neue" for "Comic Sans MS", the system sans for "MS Sans Serif".
void installFontSubstitutes();
