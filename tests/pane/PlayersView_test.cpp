// The players' view: what it shows of the list in the pane, after every kind of change, and the
// window itself.

#include "app/PlayersView.h"
#include "app/pane/Paper.h"
#include "app/pane/LineOrigin.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/PlayersPage.h"
#include "app/pane/Reveal.h"
#include "app/pane/RollAgain.h"
#include "app/pane/ListHistory.h"
#include "app/pane/SaveList.h"
#include "app/core/Paragraphs.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "ListSettings.h"
#include "MainWindow.h"
#include "SecretScenes.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A line as the players read it: its text, and each stretch of it in one size and colour.
struct Run {
    QString text;
    // Point size with the view's zoom divided out; 10 when the format sets none, whatever the
    // zoom.
    qreal size;
    // Name as "#rrggbb", or empty when the format sets no colour. An empty name and an explicit
    // black therefore count as different runs.
    QString colour;
    bool operator==(const Run&) const = default;
};
struct Line {
    QString text;
    std::vector<Run> runs; // for a blank line, its mark's size alone
    bool operator==(const Line&) const = default;
};

// Found by googletest through the namespace of Line, so that a failed comparison of two lists
// prints text, sizes and colours in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Line& line)
{
    out << '"' << line.text.toStdString() << '"';
    for (const Run& run : line.runs)
        out << " [" << run.text.toStdString() << ' ' << run.size << ' ' << run.colour.toStdString() << ']';
    return out;
}

// Reduces a character format to what the tests compare. The size is divided by the scale only if
// the format sets one: a 20 point fragment on a page at scale 2 gives 10, and a fragment without a
// size gives 10 at any scale.
Run runOf(const QString& text, const QTextCharFormat& format, qreal scale)
{
    const qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() / scale : 10;
    const QString colour =
        format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name() : QString();
    return {text, size, colour};
}

Line lineOf(const QTextBlock& block, qreal scale)
{
    Line line{block.text(), {}};
    // A block's length counts its closing separator, so a blank line has length 1 and no
    // fragments. Its size is then read from the block's own character format; without this a blank
    // line of the wrong height would compare as equal.
    if (block.length() <= 1)
        line.runs.push_back(runOf(QString(), block.charFormat(), scale));
    // Each fragment is a stretch of one format, so a line with a coloured or secret part gives
    // more than one run.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        line.runs.push_back(runOf(it.fragment().text(), it.fragment().charFormat(), scale));
    return line;
}

// The page's lines, its sizes taken back to the list's.
std::vector<Line> pageLines(const PlayersPage& page)
{
    std::vector<Line> lines;
    const QTextDocument& document = page.page();
    // A QTextDocument has at least one block even when it holds nothing. Without this test an
    // empty page would come out as one blank line and would differ from the empty result of
    // expectedLines.
    if (document.isEmpty())
        return lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.push_back(lineOf(block, page.scale()));
    return lines;
}

// What the page must show, made another way: the players' copy of the whole list, and of it the
// lines the players see, as the pane's lines say.
std::vector<Line> expectedLines(const QTextDocument& pane)
{
    // Holds the copy for the whole walk: the blocks read through `mine` belong to it and are of no
    // use once it is gone.
    const auto copy = playersCopy(pane);
    std::vector<Line> lines;
    // The answer for the line before, handed to seenByPlayers with each line, because whether a
    // line is seen can depend on the one above it. It starts false, as nothing stands above the
    // first line.
    bool above = false;
    QTextBlock mine = copy->begin();
    // The two documents are walked in step, so this relies on the copy having one block for each
    // block of the pane. The pane's block decides whether the line is seen, and the copy's block
    // at the same place gives its look, at scale 1.
    for (QTextBlock block = pane.begin(); block.isValid() && mine.isValid();
         block = block.next(), mine = mine.next()) {
        above = seenByPlayers(block, above);
        if (above)
            lines.push_back(lineOf(mine, 1));
    }
    return lines;
}

// The secret parts of the pane's lines, as text.
QStringList secretsOf(const QTextDocument& pane)
{
    QStringList secrets;
    // A secret of one or two characters, once trimmed, is left out: such a scrap is likely to turn
    // up in ordinary text as well, and the search of the page for it would then fail without any
    // secret being shown.
    for (QTextBlock block = pane.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (isSecret(it.fragment().charFormat()) && it.fragment().text().trimmed().size() > 2)
                secrets << it.fragment().text().trimmed();
    return secrets;
}

class PlayersViewTest : public GeneratedListTest {
protected:
    // Call it after generate() when the test needs a list in the view from the start. The
    // assertion ends only this function, so a test goes on after a failure here.
    void open()
    {
        form->ShowPlayersView();
        view = form->playersView();
        ASSERT_NE(view, nullptr);
    }
    // The page once the event that changed the list is over.
    std::vector<Line> shown()
    {
        // The page is brought up to date from the event loop, not inside the call that changes the
        // list. Reading it without running the events could give the lines from before the change.
        QApplication::processEvents();
        return pageLines(view->page());
    }
    // Counts from 0, and only lines whose origin has the role, so lines typed by the user are
    // passed over. The block is looked up anew at each call because edits move lines.
    QTextBlock blockWith(core::LineRole role, int nth = 0)
    {
        int seen = 0;
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next()) {
            const auto origin = originOf(block);
            if (origin && origin->role == role && seen++ == nth)
                return block;
        }
        // Marks the test as failed but does not stop it; the caller goes on with an invalid block.
        ADD_FAILURE() << "no such line";
        return {};
    }
    // The offset is in characters from the start of the block; one larger than the line would
    // carry the cursor into the next line.
    void cursorAt(const QTextBlock& block, int offset = 0)
    {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, offset);
        pane->setTextCursor(cursor);
    }

    // Null until open() sets it, or a test that opens the view by its key does so itself. The
    // window owns the view.
    PlayersView* view = nullptr;
};

TEST_F(PlayersViewTest, IsMadeOnlyWhenAskedForAndStartsWithTheHeadings)
{
    // Asked before open(): the view must not come into being merely because a list is made or the
    // window exists.
    EXPECT_EQ(form->playersView(), nullptr);
    generate(streetscene::run, secretScenes("3"), kSecretScenesSeed);
    open();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Vellmarch Events Generator \u2014 Players' View"));
    EXPECT_FALSE(view->accessibleName().isEmpty());
    EXPECT_FALSE(view->text().accessibleName().isEmpty());
    const std::vector<Line> lines = shown();
    ASSERT_EQ(lines, expectedLines(document()));
    // The heading's three lines (the ward, the season and time, a blank); no scene yet.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(view->page().page().toPlainText().contains(QStringLiteral("Scene")));
    // The zoom is already divided out by pageLines, so this compares sizes in the list itself: the
    // heading must be larger than 10 points there, not just enlarged by the view.
    EXPECT_GT(lines[0].runs[0].size, 10); // headings larger than the lines
}

// One list, changed in every way the game master changes a list; after each the page is the
// players' copy of what is revealed, and holds no secret of the list.
TEST_F(PlayersViewTest, FollowsEveryKindOfChangeAndNeverShowsASecret)
{
    generate(streetscene::run, secretScenes("4"), kSecretScenesSeed);
    open();
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("list.rtf"));
    // Taken before any change, because later steps roll or replace the lines that held these
    // secrets. The loop at the end looks for these as well as for those the list holds by then.
    const QStringList secrets = secretsOf(document());
    ASSERT_FALSE(secrets.isEmpty());

    // The order matters: the steps share one document, and each starts from what the one before
    // left. Undo, for instance, takes back the break just made, and the drop needs the reveal
    // before it.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"reveal a scene",
         [&] { EXPECT_TRUE(toggleRevealScene(document(), blockWith(core::LineRole::SceneTitle, 1))); }},
        {"reveal an element",
         [&] { EXPECT_TRUE(toggleRevealLine(document(), blockWith(core::LineRole::SceneElement, 0))); }},
        {"type into a revealed line",
         [&] {
             cursorAt(blockWith(core::LineRole::SceneElement, 0), 3);
             QTest::keyClicks(pane, QStringLiteral("xyz"));
         }},
        {"break a revealed line",
         [&] {
             // The letters typed in the step before sit at offsets 3 to 5, so the break falls
             // among them: "abcdef" became "abcxyzdef" and now splits into "abcxy" and "zdef".
             // Both halves must show on the page just as the players' copy has them.
             cursorAt(blockWith(core::LineRole::SceneElement, 0), 5);
             QTest::keyClick(pane, Qt::Key_Return);
         }},
        {"undo", [&] { document().undo(); }},
        {"hide the scene", [&] { toggleRevealScene(document(), blockWith(core::LineRole::SceneTitle, 1)); }},
        {"undo the hiding", [&] { document().undo(); }},
        {"reveal all", [&] { EXPECT_TRUE(revealAll(document())); }},
        {"drop a copy of a line with a secret onto a revealed line",
         [&] {
             // Collected afresh, since the steps so far have edited the list. The assertions in
             // here leave only this lambda; the comparison after the step still runs.
             const QStringList now = secretsOf(document());
             ASSERT_FALSE(now.isEmpty());
             QTextBlock held = document().begin();
             while (held.isValid() && !held.text().contains(now.front()))
                 held = held.next();
             ASSERT_TRUE(held.isValid());
             QTextCursor line(held);
             // Stops short of the line's separator, so the text is dropped into the target line
             // without bringing a line break along.
             line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             // The drag events below hold only a bare pointer to this data, so it has to live
             // until the last of them has been handled.
             const std::unique_ptr<QMimeData> data(ownCopy(line));
             const QPoint at =
                 pane->cursorRect(QTextCursor(blockWith(core::LineRole::SceneTitle, 1))).center();
             // Enter, move and drop go to the viewport in the order of a real drag, all at the
             // middle of the cursor's place on the second scene's title, which the earlier steps
             // have revealed.
             QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(pane->viewport(), &enter);
             QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(pane->viewport(), &move);
             QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(pane->viewport(), &drop);
             // Two, since a copying drop leaves the source where it was. The next check then asks
             // that the dropped text has kept its secret mark; as plain text it would show on the
             // revealed line.
             EXPECT_EQ(document().toPlainText().count(now.front()), 2) << "dropped";
             EXPECT_EQ(secretsOf(document()).count(now.front()), 2) << "still a secret";
         }},
        {"roll a line again",
         [&] {
             cursorAt(blockWith(core::LineRole::SceneElement, 2));
             form->RollLineAgain();
         }},
        {"roll a scene again",
         [&] {
             cursorAt(blockWith(core::LineRole::SceneTitle, 0));
             form->RollSceneAgain();
         }},
        {"keep a line",
         [&] {
             // Done just before the rest is rolled, so that the next step runs over a list with a
             // kept line in it.
             cursorAt(blockWith(core::LineRole::SceneElement, 1));
             form->KeepLine();
         }},
        {"roll the rest again", [&] { form->RollTheRestAgain(); }},
        {"cut and paste a secret elsewhere",
         [&] {
             QTextCursor cursor(blockWith(core::LineRole::SceneElement, 0));
             cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
             pane->setTextCursor(cursor);
             pane->copy();
             for (int i = 0; i < 3; ++i) {
                 // The selection ends before the separator, so a cut empties the line but does not
                 // join it to the next one.
                 QTextCursor at(blockWith(core::LineRole::SceneElement, i));
                 at.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                 pane->setTextCursor(at);
                 pane->cut();
             }
             cursorAt(blockWith(core::LineRole::SceneTitle, 2));
             pane->paste();
             // The first paste goes in front of the third scene's title. Return then breaks the
             // line at that point, and the second paste follows the break, so the text arrives
             // both in a line and after a new break.
             QTest::keyClick(pane, Qt::Key_Return);
             pane->paste();
         }},
        {"undo twice",
         [&] {
             document().undo();
             document().undo();
         }},
        {"hide all", [&] { EXPECT_TRUE(hideAll(document())); }},
        {"reveal all again", [&] { EXPECT_TRUE(revealAll(document())); }},
        {"save and open the list",
         [&] {
             // The game master's copy goes out and is read back, so the page now has to be built
             // from secrets and reveal marks that came from a file.
             saveRtf(document(), saved, Copy::GameMaster);
             form->openFiles({saved});
         }},
        {"a new list", [&] { generate(pickpocket::run, dockPockets("2"), 9); }},
        {"reveal an item",
         [&] { EXPECT_TRUE(toggleRevealLine(document(), blockWith(core::LineRole::PocketItem, 1))); }},
        {"the list before", [&] { form->previousListAction()->trigger(); }},
        {"the list after", [&] { form->nextListAction()->trigger(); }},
        {"clear",
         [&] {
             form->document().clear();
             form->document().flush();
         }},
        {"type a line into the empty pane", [&] { QTest::keyClicks(pane, QStringLiteral("a note")); }},
    };
    for (const auto& change : changes) {
        change.make();
        const std::vector<Line> lines = shown();
        // Stops at the first step that differs, and names it, because each later step builds on
        // this state. The check for secrets below goes on, so that one run reports every secret
        // found on the page.
        ASSERT_EQ(lines, expectedLines(document())) << change.change;
        const QString page = view->page().page().toPlainText();
        for (const QString& secret : secrets + secretsOf(document()))
            EXPECT_FALSE(page.contains(secret)) << change.change << ": " << secret.toStdString();
    }
}

TEST_F(PlayersViewTest, RevealingIsOneStepOfUndoAndAgainHides)
{
    generate(streetscene::run, secretScenes("2"), kSecretScenesSeed);
    const QTextBlock title = blockWith(core::LineRole::SceneTitle, 0);
    // Counted before the reveal, so that the scene's title and elements together must add exactly
    // one step: with 0 steps before, 1 after, not one for each line.
    const int steps = document().availableUndoSteps();
    EXPECT_TRUE(toggleRevealScene(document(), title));
    EXPECT_TRUE(revealChoicesAt(title).sceneRevealed);
    EXPECT_TRUE(isRevealed(blockWith(core::LineRole::SceneElement, 0)));
    EXPECT_EQ(document().availableUndoSteps(), steps + 1);
    document().undo();
    EXPECT_FALSE(revealChoicesAt(title).sceneRevealed);
    EXPECT_FALSE(isRevealed(blockWith(core::LineRole::SceneElement, 0)));
    document().redo();
    EXPECT_TRUE(revealChoicesAt(title).sceneRevealed);
    EXPECT_TRUE(toggleRevealScene(document(), title)); // again: hidden
    EXPECT_FALSE(revealChoicesAt(title).sceneRevealed);
    // Nothing to reveal on a heading, and Hide All with nothing revealed is no step at all.
    EXPECT_FALSE(toggleRevealLine(document(), document().begin()));
    // Counted again here, as the toggles above have changed the number of steps.
    const int before = document().availableUndoSteps();
    EXPECT_FALSE(hideAll(document()));
    EXPECT_EQ(document().availableUndoSteps(), before);
}

TEST_F(PlayersViewTest, ZoomChangesOnlyTheViewAndItClosesWithTheMainWindow)
{
    generate(streetscene::run, secretScenes("2"), kSecretScenesSeed);
    open();
    view->show();
    // The pane's list as it stands before any zoom; compared at the end of the zooming to show
    // that the sizes changed in the view's page alone.
    const QString paneHtml = document().toHtml();
    const qreal large = view->page().scale();
    EXPECT_EQ(large, PlayersView::kLargeType);
    view->zoomIn();
    EXPECT_GT(view->page().scale(), large);
    EXPECT_EQ(shown(), expectedLines(document())); // the same lines, only larger
    // Two steps out after one step in, so that the scale ends below the one it started from and
    // actualSize() has something to bring back.
    view->zoomOut();
    view->zoomOut();
    EXPECT_LT(view->page().scale(), large);
    view->actualSize();
    EXPECT_EQ(view->page().scale(), large);
    EXPECT_EQ(document().toHtml(), paneHtml);

    view->close();
    EXPECT_TRUE(form->isVisible()); // closing the view leaves the main window
    // The same pointer is used after the close: closing hides the view and does not destroy it,
    // and asking for the view again shows that very window.
    form->ShowPlayersView();
    EXPECT_TRUE(view->isVisible());
    form->close();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(PlayersViewTest, RevealMarksSurviveSaveAndOpenAndTheListsOfTheSession)
{
    generate(streetscene::run, secretScenes("3"), kSecretScenesSeed);
    ASSERT_TRUE(toggleRevealScene(document(), blockWith(core::LineRole::SceneTitle, 0)));
    ASSERT_TRUE(toggleRevealLine(document(), blockWith(core::LineRole::SceneElement, 6)));
    // The block numbers of the revealed lines, in order. Numbers, unlike blocks, can be compared
    // between the list in the pane and the same list read from a file.
    const auto marks = [this] {
        std::vector<int> revealed;
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next())
            if (isRevealed(block))
                revealed.push_back(block.blockNumber());
        return revealed;
    };
    const std::vector<int> marked = marks();
    // A whole scene and one more line are marked, so more than two are expected. This keeps the
    // comparisons below from passing on lists that are both empty or nearly so.
    ASSERT_GT(marked.size(), 2u);
    open();
    const std::vector<Line> seen = shown();

    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.rtf"));
    const QString players = folder.filePath(QStringLiteral("players.rtf"));
    saveRtf(document(), list, Copy::GameMaster);
    saveRtf(document(), players, Copy::Players);
    // Opens both, which leaves the players' copy, the last of the two, in the pane. One step back
    // then shows the game master's copy, whose marks must be those of the list that was saved.
    form->openFiles({list, players});
    EXPECT_TRUE(marks().empty()) << "a players' copy carries no mark";
    form->previousListAction()->trigger();
    EXPECT_EQ(marks(), marked) << "opened again";
    EXPECT_EQ(shown(), seen);

    // Into the lists of the session and back, whole and compact.
    const std::size_t index = form->history().shownIndex();
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "whole");
        generate(pickpocket::run, dockPockets("1"));
        // The bounds are the number of live lists and their bytes, in the order in which the
        // constants give them back at the end of the round. At 1 and 0 the marked list, no longer
        // the one shown, is compacted.
        if (compact)
            form->history().setMemoryBounds(1, 0);
        ASSERT_EQ(form->history().isCompact(index), compact);
        // A loop and not a single step, since more than one newer list can lie between: the round
        // before has left its own.
        while (form->history().shownIndex() > index)
            form->previousListAction()->trigger();
        EXPECT_EQ(marks(), marked);
        EXPECT_EQ(shown(), seen);
        while (form->history().hasNext())
            form->nextListAction()->trigger();
        form->history().setMemoryBounds(ListHistory::kLiveLists, ListHistory::kLiveBytes);
    }
}

// How many pixels of the image are of the colour.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

TEST_F(PlayersViewTest, ThePaneMarksSecretsAndRevealedLinesAndTheListHoldsNeither)
{
    generate(streetscene::run, secretScenes("3"), kSecretScenesSeed);
    // The first scene with a secret, at the top of the pane.
    QTextBlock secret;
    // The outer loop ends once a block with a secret is found, so this is the first such line of
    // the list.
    for (QTextBlock block = document().begin(); block.isValid() && !secret.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (isSecret(it.fragment().charFormat()))
                secret = block;
    ASSERT_TRUE(secret.isValid());
    pane->verticalScrollBar()->setValue(int(document().documentLayout()->blockBoundingRect(secret).top()) -
                                        40);
    // Taken before the reveal, so the comparison below covers the reveal mark too: neither it nor
    // the painted underline and stroke may appear in the list's HTML.
    const QString list = document().toHtml();
    const auto picture = [this] {
        QApplication::processEvents();
        return pane->viewport()->grab().toImage();
    };
    EXPECT_GT(pixelsOf(picture(), secretMarkColour()), 0) << "the secret's underline";
    // The stroke's colour must be absent at first; otherwise finding it after the reveal would
    // prove nothing.
    EXPECT_EQ(pixelsOf(picture(), revealedStrokeColour()), 0);

    ASSERT_TRUE(toggleRevealLine(document(), secret));
    pane->viewport()->update();
    EXPECT_GT(pixelsOf(picture(), revealedStrokeColour()), 0) << "the revealed line's stroke";
    EXPECT_EQ(document().toHtml(), list) << "the marks are painted, not written into the list";
    document().undo(); // and undone, the pane shows it at once
    EXPECT_EQ(pixelsOf(picture(), revealedStrokeColour()), 0);
}

TEST_F(PlayersViewTest, TheMenuAndTheKeysRevealAndTheViewScrollsToTheLastRevealed)
{
    // Forty scenes make the list long enough for the last one to lie out of sight when the view is
    // at its top.
    generate(streetscene::run, secretScenes("40"), kSecretScenesSeed);
    // In the Players' Copy submenu, after what acts on the line: the view, what to reveal of
    // the line, then the copies.
    cursorAt(blockWith(core::LineRole::SceneElement, 3));
    const std::unique_ptr<QMenu> menu(pane->createMenu(pane->textCursor()));
    QMenu* players = nullptr;
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == QStringLiteral("Players' Copy"))
            players = action->menu();
    ASSERT_NE(players, nullptr);
    // Separators are entered as "-", so the comparison covers the grouping of the entries as well
    // as their order.
    QStringList entries;
    for (const QAction* action : players->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries,
              (QStringList{"Show Players' View", "-", "Reveal This Element", "Reveal This Scene",
                           "Reveal All", "Hide All", "-", "Copy for Players", "Print Players' Copy...",
                           "Save Players' Copy...", "Export Players' Copy..."}));

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(isRevealed(blockWith(core::LineRole::SceneElement, 3)));
    QTest::keyClick(pane, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(revealChoicesAt(blockWith(core::LineRole::SceneElement, 3)).sceneRevealed);
    QTest::keyClick(pane, Qt::Key_F12);
    view = form->playersView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // The view is a window of its own and can take the activation when F12 shows it. The main
    // window is made active again before the next shortcut is sent to the pane.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(pane, Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(shown().size(), 3u) << "hidden: the headings only";

    // The last scene revealed, far down the list, with the view at its top: the view brings
    // it in sight.
    ASSERT_TRUE(revealAll(document()));
    // Titles are counted from 0, so 39 is the fortieth and last.
    const QTextBlock last = blockWith(core::LineRole::SceneTitle, 39);
    // Everything is revealed by now, so this toggle hides the last scene. The toggle further down
    // reveals it again, which makes it the latest reveal.
    ASSERT_TRUE(toggleRevealScene(document(), last));
    // Lets the page catch up with the hiding before the view is scrolled to its top; a pending
    // update could otherwise move the view after that.
    shown();
    QTextEdit& text = view->text();
    text.verticalScrollBar()->setValue(0);
    ASSERT_TRUE(toggleRevealScene(document(), last));
    shown();
    QApplication::processEvents();
    EXPECT_GT(text.verticalScrollBar()->value(), 0);
    // The text cursor the view keeps at the last line revealed, the scene's last, is in sight.
    const SceneLines scene = sceneLinesOf(blockWith(core::LineRole::SceneTitle, 39));
    // The last of the scene's generated lines, by block number. Only the first eight letters of
    // the view's line are compared with it, as the page leaves secrets out and the rest of the
    // line may differ.
    const QString lastLine = document().findBlockByNumber(scene.generated.back()).text();
    EXPECT_TRUE(lastLine.startsWith(text.textCursor().block().text().left(8)));
    // Both rectangles are in the viewport's coordinates, so containing the cursor's rectangle
    // means the line is in sight in full height.
    EXPECT_TRUE(text.viewport()->rect().contains(text.cursorRect()))
        << text.cursorRect().top() << " in " << text.viewport()->height();

    // Scrolled from the keyboard.
    const int at = text.verticalScrollBar()->value();
    QTest::keyClick(&text, Qt::Key_PageUp);
    EXPECT_LT(text.verticalScrollBar()->value(), at);
    QTest::keyClick(&text, Qt::Key_Down);
    QTest::keyClick(&text, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text.verticalScrollBar()->value(), text.verticalScrollBar()->maximum());

    // Read as a screen reader reads it: the players' text.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&text);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->textInterface(), nullptr);
    const QString page = view->page().page().toPlainText();
    // The whole text is asked for, from 0 to the character count, so a screen reader is given just
    // the page and nothing that the page leaves out.
    EXPECT_EQ(read->textInterface()->text(0, read->textInterface()->characterCount()), page);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name),
              QStringLiteral("Players' View"));
}

} // namespace
