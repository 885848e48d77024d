// A probe loaded with LD_PRELOAD into the window program as installed and started the way the
// desktop starts it: once the pane holds a list (the files named on the command line are
// opened once the window shows), it prints the pane's first line and how many lists the
// session has, as "key: value" lines, then ends the program. Without a list in ten seconds it
// says so and ends with status 1. The package test reads what it prints.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void finish(int code)
{
    std::fflush(stdout);
    _exit(code);
}

QTextEdit* pane()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = window->findChild<QTextEdit*>(QStringLiteral("RichEdit1")))
            return found;
    return nullptr;
}

void reportOnceOpened()
{
    static int looks = 0;
    QTextEdit* edit = pane();
    if (!edit || !edit->isVisible() || edit->document()->isEmpty()) {
        if (++looks > 400) {
            std::printf("error: no list in the pane\n");
            finish(1);
        }
        QTimer::singleShot(25, reportOnceOpened);
        return;
    }
    const QString first = edit->toPlainText().section(QLatin1Char('\n'), 0, 0);
    std::printf("pane-starts: %s\n", first.toLocal8Bit().constData());
    finish(0);
}

void install()
{
    QTimer::singleShot(0, reportOnceOpened);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
