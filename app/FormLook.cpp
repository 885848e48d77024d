#include "app/FormLook.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>

void setTitleOnlyFrame(QDialog& dialog)
{
    // Under Wayland the title bar is Qt's own, with minimise, maximise and close whatever the
    // window asks for; and a dialog of a fixed size maximised there breaks the protocol, which
    // ends the program with the list in it. Without the bar there are no buttons to press.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        return;
    }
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

bool centred(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return true;
    const QPoint offset = window.frameGeometry().center() - screen->availableGeometry().center();
    return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
}

// Waits for the frame to be known: on the window's own events, and, since the window manager
// may tell it after the last of those, by looking again now and then for a while after each
// showing. Once it has fitted the window it stays a second more: a window manager may still
// place the window its own way just after mapping it, and the window goes back to the middle.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget& window, std::function<void()> fit, std::function<bool()> fitted, bool done)
        : QObject(&window), m_window(window), m_fit(std::move(fit)), m_fitted(std::move(fitted)), m_done(done)
    {
        window.installEventFilter(this);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_looks;
            check();
            if ((!m_done && m_looks > 150) || (m_done && m_looks > 50))
                finish(); // three seconds without a frame: no window manager frames this window
        });
        if (window.isVisible())
            m_timer.start();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::Show && !m_done) {
            m_looks = 0;
            m_timer.start();
        }
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
            type == QEvent::Show)
            check();
        return false;
    }

private:
    void check()
    {
        if (!m_window.isVisible() || !frameKnown(m_window))
            return;
        if (!m_done) {
            m_done = true;
            m_looks = 0;
            m_fit();
        } else if (!m_fitted()) {
            m_fit(); // placed or sized otherwise since
        }
    }

    void finish()
    {
        m_timer.stop();
        m_window.removeEventFilter(this);
        deleteLater();
    }

    QWidget& m_window;
    std::function<void()> m_fit;
    std::function<bool()> m_fitted;
    QTimer m_timer;
    int m_looks = 0;
    bool m_done = false; // fitted once the frame was known
};

} // namespace

QObject* whenFrameKnown(QWidget& window, std::function<void()> fit, std::function<bool()> fitted)
{
    if (!fitted)
        fitted = [&window] { return centred(window); };
    const bool known = frameKnown(window);
    if (known)
        fit();
    // Also when it is known: the window manager may yet place the window its own way.
    return new FrameWatch(window, std::move(fit), std::move(fitted), known);
}

void centreOnScreen(QWidget& window)
{
    centreNow(window);
    // One watch for the centring at a time, however often a dialog opens.
    static const QString kCentring = QStringLiteral("centring once framed");
    if (!window.findChild<QObject*>(kCentring, Qt::FindDirectChildrenOnly))
        whenFrameKnown(window, [&window] { centreNow(window); })->setObjectName(kCentring);
}

void setTextColour(QLabel& label, const QColor& colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

QColor labelRed()
{
    return paperRed();
}

namespace {

// WCAG 2's contrast of two colours, as the labels are judged.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](float channel) {
            return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void setLabelFace(QDialog& dialog)
{
    const QPalette desktop = dialog.palette();
    const QColor face = desktop.color(QPalette::Active, QPalette::Window);
    constexpr double kSmallText = 4.5;
    if (contrast(face, labelRed()) >= kSmallText && contrast(face, QColor(Qt::blue)) >= kSmallText &&
        contrast(face, desktop.color(QPalette::Active, QPalette::WindowText)) >= kSmallText)
        return; // the desktop's own face serves, and stays
    // Qt works out the shades of a light face from its button and window colours, with black
    // text; the ink is the pane's, and the selection keeps the desktop's colours.
    QPalette light(paperColour().darker(106), paperColour());
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            light.setColor(group, role, inkColour());
        light.setColor(group, QPalette::Highlight, desktop.color(group, QPalette::Highlight));
        light.setColor(group, QPalette::HighlightedText, desktop.color(group, QPalette::HighlightedText));
    }
    dialog.setPalette(light);
}

void setPaperLook(QWidget& pane)
{
    // Only the page and its ink: the frame, the scroll bars and the selection keep the theme's.
    QPalette palette = pane.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, paperColour());
        palette.setColor(group, QPalette::Text, inkColour());
    }
    pane.setPalette(palette);
}
