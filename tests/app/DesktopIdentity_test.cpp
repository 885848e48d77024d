// The program's icon: its drawings at the sizes rendered, decoded without the image plugins.

#include "app/DesktopIdentity.h"

#include <QFile>
#include <QPixmap>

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

} // namespace
