#include "app/ModalDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// The modal dialog when it is minimised, else null.
QWidget* minimisedModalDialog()
{
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog && (dialog->windowState() & Qt::WindowMinimized) ? dialog : nullptr;
}

} // namespace

ModalDialogKeeper::ModalDialogKeeper()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

ModalDialogKeeper::~ModalDialogKeeper()
{
    if (m_installed && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool ModalDialogKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const QWidget* dialog = QApplication::activeModalWidget();
    const auto isDialog = [dialog](xcb_window_t window) {
        return dialog && dialog->internalWinId() == window;
    };
    switch (event->response_type & ~0x80) {
    case XCB_FOCUS_IN: {
        const xcb_window_t window = reinterpret_cast<const xcb_focus_in_event_t*>(event)->event;
        m_focused = dialog && !isDialog(window) ? window : 0;
        if (m_focused)
            bringBackSoon();
        break;
    }
    case XCB_FOCUS_OUT:
        if (reinterpret_cast<const xcb_focus_out_event_t*>(event)->event == m_focused)
            m_focused = 0;
        break;
    case XCB_BUTTON_PRESS:
        if (dialog && !isDialog(reinterpret_cast<const xcb_button_press_event_t*>(event)->event))
            bringBackSoon();
        break;
    default:
        break;
    }
    return false; // every event goes on as it would have
}

bool ModalDialogKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager may move the focus to the main window before Qt learns that the
    // dialog is minimised.
    if (event->type() == QEvent::WindowStateChange && m_focused && watched == minimisedModalDialog())
        bringBackSoon();
    return false;
}

void ModalDialogKeeper::bringBackSoon()
{
    // Once the event in hand is done with, and only if it is still needed then.
    QTimer::singleShot(0, this, [] { bringBackMinimisedDialog(); });
}

bool ModalDialogKeeper::bringBackMinimisedDialog()
{
    QWidget* dialog = minimisedModalDialog();
    if (!dialog)
        return false;
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}
