#include "app/FormLook.h"

#include <QDialog>
#include <QLabel>
#include <QPalette>
#include <QEvent>
#include <QScreen>
#include <QWindow>

void setTitleOnlyFrame(QDialog& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void setFixedDialogFrame(QDialog& dialog, QSize client)
{
    setTitleOnlyFrame(dialog);
    dialog.setFixedSize(client);
}

namespace {

bool frameKnown(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && !handle->frameMargins().isNull();
}

void centreNow(QWidget& window)
{
    if (const QScreen* screen = window.screen()) {
        QRect outer = window.frameGeometry();
        outer.moveCenter(screen->availableGeometry().center());
        window.move(outer.topLeft());
    }
}

// Waits on the window's own events for the first one after which the frame is known.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget& window, std::function<void()> fit)
        : QObject(&window), m_window(window), m_fit(std::move(fit))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
             type == QEvent::Show) &&
            m_window.isVisible() && frameKnown(m_window)) {
            m_window.removeEventFilter(this);
            deleteLater();
            m_fit();
        }
        return false;
    }

private:
    QWidget& m_window;
    std::function<void()> m_fit;
};

} // namespace

QObject* whenFrameKnown(QWidget& window, std::function<void()> fit)
{
    if (frameKnown(window)) {
        fit();
        return nullptr;
    }
    return new FrameWatch(window, std::move(fit));
}

void centreOnScreen(QWidget& window)
{
    centreNow(window);
    // One watch for the centring, however often a dialog opens before its frame is known.
    static const QString kCentring = QStringLiteral("centring once framed");
    if (!frameKnown(window) && !window.findChild<QObject*>(kCentring, Qt::FindDirectChildrenOnly))
        whenFrameKnown(window, [&window] { centreNow(window); })->setObjectName(kCentring);
}

void setTextColour(QLabel& label, const QColor& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}
