#pragma once

// Keeps a modal dialog within reach. Some window managers (openbox among them) offer to
// minimise any window, a modal dialog too, whatever the window asks for; the main window then
// takes no input and nothing on screen says why. Qt hands the focus such a window gets on to
// the dialog, but cannot show a minimised one. So when the focus is on, or a click goes to, a
// window that the dialog blocks while the dialog is minimised, the dialog is shown again.

#include "app/ProgramDialog.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QStringList>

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

class QDialog;

// Opens a dialog of Qt's own that the window keeps (print, save, open) in the same place
// beside its parent window every time. Qt places such a dialog over its parent by its frame.
// The first time, before the window manager has framed it, the frame is not known yet, and the
// client goes where Qt meant the frame to be; shown again, Qt knows the frame from the last
// showing, and the frame goes there: under openbox the dialog came up a title bar (20 px) lower
// at every opening after the first. So the place it first took, measured from the parent's
// frame, is kept, and each later showing puts its frame there again, given by the client's
// own position, which nothing reinterprets.
void keepPlace(QDialog& dialog);

class QFileDialog;

// Keeps the completions of a file dialog's name box within the dialog. Qt reads the folder
// for them in the background, so their list may come up a moment after a name was typed and
// Enter pressed, once the dialog has closed: left over the main window, it took every key the
// window was to have until it was dismissed, and the keys went on to the hidden name box. Now
// the list goes with the dialog and never comes up without it.
void keepCompletionsInTheDialog(QFileDialog& dialog);

// Every name typed or chosen in an open dialog of Qt's own that was accepted, in order, each
// as a whole path: what was typed into its name box (several in quotes) taken as given, not
// only what its view could select. The desktop's own dialog answers for itself.
QStringList chosenFiles(const QFileDialog& dialog);

// A question asked before a players' copy is made or put in place, where it may not be what the
// game master means it to be: the list came without its data, or the file to be replaced holds
// a list with secrets. It looks and behaves as the clear confirmation does: OK goes on, Cancel,
// Escape or Enter while Cancel has the focus stops, the warnings are red, and Cancel has the
// first focus, so that a hasty Enter loses nothing. Kept between openings like the others.
class CopyQuestion final : public ConfirmationDialog {
    Q_OBJECT

public:
    // The second warning and the line that says what OK does stay; the first is asked with.
    CopyQuestion(QWidget* parent, const QString& secondWarning, const QString& whatOkDoes);

    // Shows the question modally with this first warning; true when the user goes on.
    bool ask(const QString& firstWarning);

private:
    QLabel* m_first = nullptr;
};
