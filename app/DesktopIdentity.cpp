#include "app/DesktopIdentity.h"

#include "app/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Qt names a window's X11 class after the application's name, which is the program's title
// ("Vellmarch"); a desktop matches windows to entries by class, so the class is the id.
class WindowClassNamer final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget's Show comes after its native window is made and before it is mapped.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Named once per native window: one made anew (new window flags) is named again.
        if (!widget->isWindow() || widget->property(kNamed).value<WId>() == widget->winId())
            return false;
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return false;
        // WM_CLASS is two strings, each ending in NUL: the instance name and the class name.
        const QByteArray id = desktopId().toLatin1();
        const QByteArray value = id + '\0' + id + '\0';
        xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(widget->winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(value.size()), value.constData());
        widget->setProperty(kNamed, QVariant::fromValue(widget->winId()));
        return false;
    }

private:
    static constexpr const char* kNamed = "_vellmarch_window_class";
};

} // namespace

QString desktopId()
{
    return QStringLiteral(VELLMARCH_APP_ID);
}

namespace {

// The icon's PNGs, decoded one by one as a size is first asked for. A QIcon made with
// addFile() decodes every file when it is added, and finds each file's format by asking every
// image plugin installed (loading the JPEG library with them) before it falls back on its own
// PNG reader; at start-up that came to some 2 ms before the window showed.
class ProgramIconEngine final : public QIconEngine {
public:
    ProgramIconEngine() : m_images(std::make_shared<std::map<int, QImage>>()) {}

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("VellmarchProgramIcon"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : kSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int drawn = drawnSizeFor(size);
        return QSize(drawn, drawn).scaled(size.boundedTo(QSize(drawn, drawn)), Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty())
            return {};
        const QImage& drawn = image(drawnSizeFor(size));
        if (drawn.isNull())
            return {};
        QPixmap pixmap = QPixmap::fromImage(
            drawn.size() == actual ? drawn
                                   : drawn.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (mode != QIcon::Normal && mode != QIcon::Active && qApp) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

private:
    static constexpr int kSizes[] = {VELLMARCH_ICON_SIZES}; // as app/CMakeLists.txt renders them

    // As a QIcon of files picks: the smallest drawing at least as large as asked, or the largest.
    static int drawnSizeFor(const QSize& size)
    {
        const int wanted = std::max(size.width(), size.height());
        int best = 0;
        int largest = 0;
        for (const int drawn : kSizes) {
            largest = std::max(largest, drawn);
            if (drawn >= wanted && (best == 0 || drawn < best))
                best = drawn;
        }
        return best != 0 ? best : largest;
    }

    const QImage& image(int size)
    {
        auto found = m_images->find(size);
        if (found == m_images->end()) {
            // Named as PNG and never guessed at: no image plugin is asked or loaded.
            QImageReader reader(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(desktopId()), "png");
            reader.setAutoDetectImageFormat(false);
            found = m_images->emplace(size, reader.read()).first;
        }
        return found->second;
    }

    // Shared with the copies Qt makes of the icon: each size is decoded once.
    std::shared_ptr<std::map<int, QImage>> m_images;
};

} // namespace

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine);
}

void setDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(desktopId());
    // The window manager reads the icon from the window at every size it has (the 256 px one
    // too), which took some 3 ms before the first paint: the icon comes just after it, and the
    // window manager shows it on the frame a moment later. Windows made after it have it at once.
    static bool iconAsked = false;
    if (QApplication::windowIcon().isNull() && !iconAsked) {
        iconAsked = true;
        afterFirstPaint([] {
            iconAsked = false;
            QApplication::setWindowIcon(programIcon());
        });
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // One for the application, however often it is set up (each window test sets it up anew),
    // and gone with it.
    static QPointer<WindowClassNamer> namer;
    if (namer)
        return;
    namer = new WindowClassNamer(qApp);
    qApp->installEventFilter(namer);
}
