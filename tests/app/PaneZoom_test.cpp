/*
 * Generates a list of street scenes holding secrets, zooms it through the window's actions, keys,
 * the wheel and direct calls, and measures what changes. The saved files, the print and the
 * clipboard data must stay the same bytes at each zoom step, while the heights the pane lays its
 * lines out in must follow the zoom. The fixture generates the list before each test from a fixed
 * seed, so that heights and bytes can be compared between runs of the generator. Two lists from
 * the same seed must agree, which the last test uses to show that zoom outlives a new list.
 */
#include "app/PaneZoom.h"

#include "app/PrintList.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/SaveList.h"
#include "streetscene/StreetSceneRun.h"
#include "Files.h"
#include "MainWindow.h"
#include "SecretScenes.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void streetScenes(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice)
{
    streetscene::run(document, settings, dice);
}

// Everything that leaves the window with the list, as bytes.
struct WaysOut {
    QByteArray save;
    QByteArray playersSave;
    QByteArray print;
    QByteArray playersHtml;
    QByteArray playersText;

    // Compares all five members, so one EXPECT_EQ covers every way out, and a member added later
    // is compared too.
    bool operator==(const WaysOut&) const = default;
};

// A file that cannot be opened is reported and read as empty.
QByteArray fileBytes(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// The PDF of a print, without the moment it was made.
QByteArray printed(const QTextDocument& document, const std::filesystem::path& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path.string()));
    printDocument(document, printer);
    QByteArray pdf = fileBytes(path);
    // Latin-1 maps each byte to one character and back, so the binary parts of the PDF pass
    // through the text replacement unchanged.
    return QString::fromLatin1(pdf)
        .remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")))
        .toLatin1();
}

class PaneZoomTest : public GeneratedListTest {
protected:
    void SetUp() override
    {
        // The pane used below is inherited, so the base set-up has to run first.
        GeneratedListTest::SetUp();
        generate(streetScenes, secretScenes("3"), kSecretScenesSeed);
        zoom = PaneZoom::of(*pane);
        ASSERT_NE(zoom, nullptr);
    }

    // The same file names are written over on each call, and each file is read back straight after
    // it is written.
    WaysOut waysOut()
    {
        WaysOut out;
        saveRtf(document(), QString::fromStdString((folder / "list.rtf").string()));
        out.save = fileBytes(folder / "list.rtf");
        saveRtf(document(), QString::fromStdString((folder / "players.rtf").string()), Copy::Players);
        out.playersSave = fileBytes(folder / "players.rtf");
        out.print = printed(document(), folder / "list.pdf");
        const auto copy = playersCopy(document());
        const auto data = clipboardData(*copy);
        out.playersHtml = data->html().toUtf8();
        out.playersText = data->text().toUtf8();
        return out;
    }

    // The height the pane lays a line out in, in the viewport's pixels.
    qreal lineHeight(int block)
    {
        return document().documentLayout()->blockBoundingRect(document().findBlockByNumber(block)).height();
    }

    Folder folder{"zoom"};
    PaneZoom* zoom = nullptr;
};

TEST_F(PaneZoomTest, NothingThatLeavesTheWindowChangesAtAnyZoom)
{
    const WaysOut atActualSize = waysOut();
    ASSERT_FALSE(atActualSize.save.isEmpty());
    // If the two saves were equal, the players' copy would show nothing about secrets at any zoom.
    ASSERT_NE(atActualSize.save, atActualSize.playersSave) << "the list holds no secret";
    int steps = 0;
    // No percentage is -1, so the loop runs at least once; it ends when the action leaves the
    // percentage as it was, after the largest zoom has been compared.
    for (int last = -1; zoom->percent() != last; ++steps) {
        last = zoom->percent();
        EXPECT_EQ(waysOut(), atActualSize) << "at " << zoom->percent() << " %";
        form->zoomInAction()->trigger();
    }
    for (int last = -1; zoom->percent() != last; ++steps) {
        last = zoom->percent();
        EXPECT_EQ(waysOut(), atActualSize) << "at " << zoom->percent() << " %";
        form->zoomOutAction()->trigger();
    }
    EXPECT_EQ(zoom->percent(), PaneZoom::kSmallest);
    // Actions that did nothing would end each loop after one round, with 2 steps in all.
    EXPECT_GT(steps, 10);
}

TEST_F(PaneZoomTest, HeadingsAndLinesGrowAlikeAndActualSizeComesBack)
{
    // The first block is the scene's heading, in a larger size than the lines below it.
    const qreal heading = lineHeight(0), line = lineHeight(2);
    ASSERT_GT(heading, line);
    zoom->setPercent(200);
    // The tolerance lets fonts come out a little off at the larger size: the ratio may lie from
    // 1.8 to 2.2.
    EXPECT_NEAR(lineHeight(0) / heading, 2.0, 0.2);
    EXPECT_NEAR(lineHeight(2) / line, 2.0, 0.2);
    form->actualSizeAction()->trigger();
    EXPECT_EQ(zoom->percent(), 100);
    EXPECT_DOUBLE_EQ(lineHeight(0), heading);
    EXPECT_DOUBLE_EQ(lineHeight(2), line);
}

TEST_F(PaneZoomTest, KeysAndControlWheelOverThePaneZoom)
{
    QApplication::setActiveWindow(form); // the shortcuts are the window's
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    // The steps run 100, 110, 125 and back to 110; the equals key zooms in like the plus key, and
    // the zero key goes to 100.
    QTest::keyClick(pane, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom->percent(), 110);
    QTest::keyClick(pane, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(zoom->percent(), 125);
    QTest::keyClick(pane, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom->percent(), 110);
    QTest::keyClick(pane, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(zoom->percent(), 100);

    // A delta of 120 is one notch of a common wheel. The event goes to the viewport, where a
    // scroll area gets its wheel events.
    const auto wheel = [this](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent event(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(zoom->percent(), 110);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    // Two notches down from 110 pass 100 and end at 90.
    EXPECT_EQ(zoom->percent(), 90);
    wheel(-120, Qt::NoModifier); // scrolls, as ever
    EXPECT_EQ(zoom->percent(), 90);
}

TEST_F(PaneZoomTest, TheNextListIsShownAtTheSameZoom)
{
    zoom->setPercent(150);
    const qreal zoomed = lineHeight(2);
    generate(streetScenes, secretScenes("3"), kSecretScenesSeed);
    EXPECT_DOUBLE_EQ(lineHeight(2), zoomed);
    zoom->reset();
    // Shows that the height kept across the two lists was a zoomed one.
    EXPECT_LT(lineHeight(2), zoomed);
}

} // namespace
