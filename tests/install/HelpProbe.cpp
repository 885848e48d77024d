// A probe loaded with LD_PRELOAD into the window program as installed: once the main window
// shows, it presses "Help" as a user would and prints, one "key: value" a line, which file
// the help window shows and what the program tells the desktop about itself, then ends the
// program. The install test reads what it prints.

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

template <typename T> T* findAmongWindows(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (T* found = window->findChild<T*>(QString::fromLatin1(name)))
            return found;
    return nullptr;
}

void say(const char* key, const QString& value)
{
    std::printf("%s: %s\n", key, value.toLocal8Bit().constData());
}

[[noreturn]] void finish(int code)
{
    std::fflush(stdout);
    _exit(code);
}

// The window icon comes just after the first window is painted.
void sayIconOnceGiven()
{
    static int looks = 0;
    if (QApplication::windowIcon().isNull() && ++looks <= 200) {
        QTimer::singleShot(25, sayIconOnceGiven);
        return;
    }
    QStringList sizes;
    for (const QSize& size : QApplication::windowIcon().availableSizes())
        sizes << QString::number(size.width());
    say("icon-sizes", sizes.join(QLatin1Char(' ')));
    finish(0);
}

void pressHelpOnceShown()
{
    static int looks = 0;
    auto* help = findAmongWindows<QAbstractButton>("Button3");
    if (!help || !help->isVisible()) {
        if (++looks > 200) {
            std::printf("error: the main window did not show\n");
            finish(1);
        }
        QTimer::singleShot(25, pressHelpOnceShown);
        return;
    }
    help->click();
    auto* browser = findAmongWindows<QTextBrowser>("HelpBrowser");
    if (!browser) {
        std::printf("error: no help window\n");
        finish(1);
    }
    say("help-file", QFileInfo(browser->source().toLocalFile()).canonicalFilePath());
    say("help-starts", browser->toPlainText().section(QLatin1Char('\n'), 0, 0));
    say("desktop-file-name", QGuiApplication::desktopFileName());
    sayIconOnceGiven();
}

void install()
{
    QTimer::singleShot(0, pressHelpOnceShown);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
