#include "app/DesktopIdentity.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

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

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {VELLMARCH_ICON_SIZES}) // as app/CMakeLists.txt renders them
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(desktopId()), QSize(size, size));
    return icon;
}

void setDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(desktopId());
    QApplication::setWindowIcon(programIcon());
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
