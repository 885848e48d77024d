#pragma once

// Keeps a modal dialog within reach. Some window managers (openbox among them) offer to
// minimise any window, a modal dialog too, whatever the window asks for; the main window then
// takes no input and nothing on screen says why. Qt hands the focus such a window gets on to
// the dialog, but cannot show a minimised one. So when the focus is on, or a click goes to, a
// window that the dialog blocks while the dialog is minimised, the dialog is shown again.

#include <QAbstractNativeEventFilter>
#include <QObject>

class ModalDialogKeeper final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Installs itself where the windows are X11's; elsewhere it does nothing.
    ModalDialogKeeper();
    ~ModalDialogKeeper() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Shows the active modal dialog again if it is minimised; true if it was.
    static bool bringBackMinimisedDialog();

private:
    void bringBackSoon();

    bool m_installed = false;
    unsigned m_focused = 0; // the X window with the focus when it is not the modal dialog's
};
