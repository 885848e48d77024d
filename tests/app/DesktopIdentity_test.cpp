// The program's icon: its drawings at the sizes rendered, decoded without the image plugins,
// and given to the windows once the first of them is painted.

#include "app/DesktopIdentity.h"
#include "app/FirstPaint.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each test runs in a process of its own: only what this test did has been loaded.
bool loaded(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(ProgramIcon, GivesEachSizeFromItsDrawingWithoutLoadingTheImagePlugins)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {48, 48}, {256, 256}}));
    const struct {
        int asked;
        int given;
    } cases[] = {{16, 16}, {48, 48}, {256, 256}, {32, 32}, {512, 256}, {8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const QPixmap pixmap = icon.pixmap(QSize(c.asked, c.asked));
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(c.given, c.given));
        EXPECT_EQ(icon.actualSize(QSize(c.asked, c.asked)), QSize(c.given, c.given));
        // Drawn, not blank: the middle of the picture has ink.
        EXPECT_GT(pixmap.toImage().pixelColor(c.given / 2, c.given / 2).alpha(), 0);
    }
    // The JPEG plugin (and the JPEG library with it) is for the About box's pictures.
    EXPECT_FALSE(loaded("libqjpeg")) << "the image plugins were asked for a PNG";
}

class CountedPaints final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(ProgramIcon, ComesToTheWindowsOnceTheFirstOfThemIsPaintedWithWhatWaitedForIt)
{
    // A process of its own: no window of an earlier test has been painted, nor the icon set.
    setDesktopIdentity();
    CountedPaints window;
    window.resize(200, 100);
    int paintsBefore = -1;
    afterFirstPaint([&] { paintsBefore = window.paints; });
    QApplication::processEvents();
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "the icon came before any window showed";
    EXPECT_EQ(paintsBefore, -1) << "the work ran before any window showed";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paintsBefore != -1; }, 5000));
    EXPECT_GE(paintsBefore, 1) << "the work ran before the window was painted";
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 5000));
    EXPECT_EQ(window.windowIcon().availableSizes(), programIcon().availableSizes());
}

} // namespace
