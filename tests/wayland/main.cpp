// The Wayland tests run under a compositor of their own (run-under-weston.sh); one
// QApplication serves them all. Started with VELLMARCH_READ_CLIPBOARD_INTO set, the program
// is instead another Wayland client that reads the clipboard as any other program would:
// every format it is offered, each into a file of that folder, numbered as they are listed in
// its file "formats".

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

int readClipboardInto(const QString& folder)
{
    // The compositor offers the clipboard to the client with the keyboard's focus.
    QWidget window;
    window.resize(200, 100);
    window.show();
    if (!QTest::qWaitForWindowActive(&window, 10000))
        return 2;
    const auto offered = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && !data->formats().isEmpty();
    };
    for (int waited = 0; !offered() && waited < 10000; waited += 50)
        QTest::qWait(50);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!offered())
        return 3;
    QFile list(QDir(folder).filePath(QStringLiteral("formats")));
    if (!list.open(QIODevice::WriteOnly))
        return 4;
    const QStringList formats = data->formats();
    for (int i = 0; i < formats.size(); ++i) {
        QFile file(QDir(folder).filePath(QString::number(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(data->data(formats[i])) < 0)
            return 4;
        list.write(formats[i].toUtf8() + '\n');
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const QString folder = qEnvironmentVariable("VELLMARCH_READ_CLIPBOARD_INTO"); !folder.isEmpty())
        return readClipboardInto(folder);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no compositor; running them does.
    if (!::testing::GTEST_FLAG(list_tests) && QGuiApplication::platformName() != QLatin1String("wayland")) {
        std::puts("Qt's Wayland platform is missing (Debian package qt6-wayland): the Wayland tests skip");
        return 77;
    }
    return RUN_ALL_TESTS();
}
