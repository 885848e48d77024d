// Keeping lines and scenes of a list, and rolling the rest of it again, in the real pane.

#include "app/Application.h"
#include "app/pane/KeepLines.h"
#include "app/pane/LineOrigin.h"
#include "app/pane/ListHistory.h"
#include "app/pane/OpenList.h"
#include "app/pane/PaneReader.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/Paper.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/RollAgain.h"
#include "app/pane/SaveList.h"
#include "app/PaneEdit.h"
#include "app/PrintList.h"
#include "app/Unit1.h"
#include "app/core/Dice.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "ListSettings.h"
#include "ScriptedDice.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "MainWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using core::LineRole;
using core::Paragraph;

core::Settings pockets()
{
    return dockPockets("4");
}

// Seeded dice that write down what they draw, for scripted dice to draw the same again.
class RecordingDice final : public core::Dice {
public:
    explicit RecordingDice(std::uint64_t seed) : m_dice(seed) {}
    // Notes the range asked for along with the value drawn, so that the scripted replay carries
    // both: a draw of 3 from Random(6) is kept as {6, 3}.
    int Random(int n) override
    {
        const int value = m_dice.Random(n);
        m_draws.push_back({n, value});
        return value;
    }
    // Copies the draws, in the order they were made, into fresh scripted dice. The recording
    // itself is unchanged, so its count() can still be set against what the replay used.
    ScriptedDice script() const
    {
        ScriptedDice dice;
        for (const Draw& draw : m_draws)
            dice.add(draw);
        return dice;
    }
    std::size_t count() const { return m_draws.size(); }

private:
    core::SeededDice m_dice;
    std::vector<Draw> m_draws;
};

// The fixture finds lines by what made them rather than by number, since rolls and typed notes
// shift the numbers. It also takes the snapshots that the tests compare before and after a step.
class Keep : public GeneratedListTest {
public:
    // The nth block whose origin has the role (and, if given, this text); -1 from the end.
    QTextBlock blockWith(LineRole role, int nth = 0, const char* text = nullptr)
    {
        // Collects the matches afresh on each call, so the answer is right after an edit has moved
        // lines. The cost is a walk over the whole list, which does not matter at these sizes.
        std::vector<QTextBlock> found;
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next()) {
            const auto origin = originOf(block);
            if (origin && origin->role == role && (!text || block.text() == QString::fromLatin1(text)))
                found.push_back(block);
        }
        // A negative nth counts back from the end: with 12 matches, -1 gives index 11. With no
        // match it stays -1, which the range check below turns into a failure.
        const int at = nth < 0 ? int(found.size()) + nth : nth;
        if (at < 0 || at >= int(found.size())) {
            // This failure does not stop the test, and the caller goes on with an invalid block. A
            // later complaint about that block therefore follows from this one.
            ADD_FAILURE() << "no such line";
            return {};
        }
        return found[std::size_t(at)];
    }

    // One state for each block of the document, blank lines included: its origin and whether it is
    // kept. Together with paragraphsOf() this is the full picture that a roll, an undo or a redo
    // has to reproduce.
    std::vector<LineState> states() { return linesOf(document(), 0, document().blockCount()); }

    // Every block's text with its formats and its origin: what must not change, byte for byte.
    struct Line {
        QString html;
        LineState state;
        // Lets whole vectors of lines be compared with EXPECT_EQ, on the formatted text, the
        // origin and the mark at once.
        bool operator==(const Line&) const = default;
    };
    Line lineOf(const QTextBlock& block)
    {
        QTextCursor cursor(block);
        // The selection ends before the paragraph's own end, so the HTML holds this line's text
        // and character formats and nothing of the next line.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return {cursor.selection().toHtml(), {originOf(block), isKept(block)}};
    }

    // Types text as the user does, at the end of the block (or on a new line after it).
    void type(const QTextBlock& block, const QString& text, bool newLine)
    {
        // Sends key events to the pane instead of inserting through a cursor, so the text takes
        // the same path as a user's typing. With newLine, Return at the end of the block opens a
        // new one below it, and the block passed in keeps its text.
        QTextCursor at(block);
        at.movePosition(QTextCursor::EndOfBlock);
        pane->setTextCursor(at);
        if (newLine)
            QTest::keyClick(pane, Qt::Key_Return);
        QTest::keyClicks(pane, text);
    }

    // Rolls the list's parts again one by one, as the game master would by hand, in the list's
    // order: the pocket items and the loose elements not kept, a scene none of whose lines is
    // kept whole, and in any other scene its elements not kept. Returns how many rolls.
    int rollOneByOne(core::Dice& dice)
    {
        // The result is also the number of undo steps the caller takes back, so a roll is counted
        // only when the function reports that it happened.
        int rolls = 0;
        // The block count is read again on each pass, because rolling a whole scene may leave it
        // longer or shorter than it was.
        for (int n = 0; n < document().blockCount(); ++n) {
            const QTextBlock block = document().findBlockByNumber(n);
            const auto origin = originOf(block);
            // Lines without an origin are the user's own, or blank: there is nothing to roll them
            // from.
            if (!origin)
                continue;
            if (origin->role == LineRole::SceneTitle) {
                const SceneLines scene = sceneLinesOf(block);
                // A scene counts as touched if its title or any generated line in it is kept. One
                // kept line is enough to rule out rolling the scene whole, which would replace
                // that line too.
                bool any = isKept(block);
                for (int line : scene.generated)
                    any = any || isKept(document().findBlockByNumber(line));
                if (!any) {
                    // A whole scene is one roll and one step of undo, however many lines it has.
                    rolls += rollSceneAgain(document(), block, dice) ? 1 : 0;
                    // The scene may have a new length now, so its end is looked up again from the
                    // title's number. Setting n to the last line lets the loop's ++n land on the
                    // first line after the scene; otherwise its new lines would be rolled a second
                    // time.
                    n = sceneLinesOf(document().findBlockByNumber(n)).last;
                    continue;
                }
                // These numbers were taken before the first roll and serve for all of them. That
                // works only as long as rolling a single line leaves the number of lines as it
                // was.
                for (int line : scene.generated)
                    if (!isKept(document().findBlockByNumber(line)))
                        rolls += rollLineAgain(document(), document().findBlockByNumber(line), dice) ? 1 : 0;
                n = scene.last;
                continue;
            }
            // Pocket items and loose elements end up here, but so do headings and counts, which
            // have an origin as well. The roll of a line that cannot be rolled returns false and
            // adds nothing to the count.
            if (!isKept(block))
                rolls += rollLineAgain(document(), block, dice) ? 1 : 0;
        }
        return rolls;
    }
};

// For each case, the list is rolled by hand with recording dice, taken back with undo, and rolled
// again in one go with the same draws. Equal results show that the single command visits the same
// parts in the same order, for a different order would hand the draws to other lines.
TEST_F(Keep, RollTheRestAgainRollsAllButTheKeptAsOneByOneAndIsOneStepOfUndo)
{
    const struct {
        const char* name;
        std::function<void(Keep&)> list;
        // Marks lines kept, types notes; returns the blocks that must stay as they are.
        std::function<std::vector<QTextBlock>(Keep&)> keep;
    } cases[] = {
        {"the first and the last item", [](Keep& t) { t.generate(pickpocket::run, pockets()); },
         [](Keep& t) {
             const QTextBlock first = t.blockWith(LineRole::PocketItem, 0);
             const QTextBlock last = t.blockWith(LineRole::PocketItem, -1);
             EXPECT_TRUE(toggleKeepLine(t.document(), first));
             EXPECT_TRUE(toggleKeepLine(t.document(), last));
             return std::vector<QTextBlock>{first, last};
         }},
        {"a special item, and a note on an item rolled again",
         [](Keep& t) { t.generatePocketsWithASpecialItem(pockets()); },
         [](Keep& t) {
             const QTextBlock special = t.blockWith(LineRole::PocketItem, 0, "Special Item*");
             EXPECT_TRUE(toggleKeepLine(t.document(), special));
             // Picks an item from the other end of the list than the special one, so that the note
             // lands on a line that is not kept. With the special item at block 8 the first item
             // is taken, with it at block 4 the last.
             const QTextBlock other = t.blockWith(LineRole::PocketItem, special.blockNumber() > 5 ? 0 : -1);
             t.type(other, QStringLiteral(" - for the fence"), false);
             return std::vector<QTextBlock>{special};
         }},
        {"a whole scene from one of its lines, and a line typed in another",
         [](Keep& t) { t.generate(streetscene::run, busyScenes()); },
         [](Keep& t) {
             // The index runs through the elements of all scenes from zero, so this is the tenth
             // element of the list, whichever scene it falls in.
             EXPECT_TRUE(toggleKeepScene(t.document(), t.blockWith(LineRole::SceneElement, 9)));
             const SceneLines kept = sceneLinesOf(t.blockWith(LineRole::SceneElement, 9));
             // Holds blocks, not numbers: a QTextBlock goes on naming its line when lines above
             // are added or removed, so the same lines can be read again after the roll.
             std::vector<QTextBlock> stay{kept.title};
             for (int n : kept.generated)
                 stay.push_back(t.document().findBlockByNumber(n));
             // The new line has no origin, so it is watched by fixedLines below and not returned
             // here. It must survive although the elements around it are rolled again.
             t.type(t.blockWith(LineRole::SceneElement, 1), QStringLiteral("the tall one"), true);
             return stay;
         }},
        {"one element of the first scene and the last of the last, with a note on it",
         [](Keep& t) { t.generate(streetscene::run, busyScenes()); },
         [](Keep& t) {
             const QTextBlock first = t.blockWith(LineRole::SceneElement, 1);
             EXPECT_TRUE(toggleKeepLine(t.document(), first));
             // The note is typed after the line was marked, so the case also shows that an edit
             // does not take the mark away.
             t.type(first, QStringLiteral(" (him)"), false);
             const QTextBlock last = t.blockWith(LineRole::SceneElement, -1);
             EXPECT_TRUE(toggleKeepLine(t.document(), last));
             return std::vector<QTextBlock>{first, last};
         }},
        {"a scene by its title only", [](Keep& t) { t.generate(streetscene::run, busyScenes()); },
         [](Keep& t) {
             const QTextBlock title = t.blockWith(LineRole::SceneTitle, 2);
             EXPECT_TRUE(toggleKeepLine(t.document(), title)); // on a title: the scene
             EXPECT_TRUE(keepChoicesAt(title).sceneKept);
             const SceneLines kept = sceneLinesOf(title);
             std::vector<QTextBlock> stay{title};
             for (int n : kept.generated)
                 stay.push_back(t.document().findBlockByNumber(n));
             return stay;
         }},
        {"a deserted scene", [](Keep& t) { t.generate(streetscene::run, desertedScenes()); },
         [](Keep& t) {
             const QTextBlock deserted = t.blockWith(LineRole::Deserted, 1);
             EXPECT_TRUE(toggleKeepLine(t.document(), deserted)); // no element of its own: the scene
             // The block above the deserted line is its scene's title. Both must carry the mark,
             // since the toggle on the line falls back to the scene.
             return std::vector<QTextBlock>{deserted.previous(), deserted};
         }},
        {"nothing kept", [](Keep& t) { t.generate(streetscene::run, busyScenes()); },
         [](Keep&) { return std::vector<QTextBlock>{}; }},
    };
    // The notes are typed with key events, so the window is made active and the pane given the
    // focus before any case runs.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.list(*this);
        const std::vector<QTextBlock> stay = c.keep(*this);
        // The kept lines stay as they are, and so do the headings and the user's own lines.
        const auto fixedLines = [this] {
            std::vector<Line> lines;
            for (QTextBlock block = document().begin(); block.isValid(); block = block.next()) {
                const auto origin = originOf(block);
                // A block's length includes its paragraph separator, so a blank line has length 1.
                // Blank lines without an origin are left out here; rolling a scene may change how
                // many there are.
                if ((!origin && block.length() > 1) ||
                    (origin && (origin->role == LineRole::Heading || origin->role == LineRole::Counts)))
                    lines.push_back(lineOf(block));
            }
            return lines;
        };
        // Reads the lines anew through the blocks in stay on each call, so calling it before and
        // after the roll compares the same lines at two moments.
        const auto keptLines = [&] {
            std::vector<Line> lines;
            for (const QTextBlock& block : stay)
                lines.push_back(lineOf(block));
            return lines;
        };
        const std::vector<Line> fixed = fixedLines();
        const std::vector<Line> kept = keptLines();
        // Checks the setup: if a toggle had let go of a line instead of keeping it, the
        // comparisons below would be testing the wrong thing.
        for (const Line& line : kept)
            EXPECT_TRUE(line.state.kept);
        const std::vector<Paragraph> list = paragraphsOf(document());
        const std::vector<LineState> listStates = states();

        // By hand, one by one, from seeded dice that note their draws; then back.
        RecordingDice recording(31);
        const int rolls = rollOneByOne(recording);
        // Without a single draw the hand-made roll and the replay would agree trivially, and the
        // case would prove nothing.
        ASSERT_GT(recording.count(), 0u);
        const std::vector<Paragraph> byHand = paragraphsOf(document());
        const std::vector<LineState> byHandStates = states();
        // One undo for each roll counted, which relies on each roll being a single step. The two
        // assertions that follow are fatal, because the replay means nothing unless it starts from
        // the same list.
        for (int i = 0; i < rolls; ++i)
            document().undo();
        ASSERT_EQ(paragraphsOf(document()), list);
        ASSERT_EQ(states(), listStates);

        ScriptedDice dice = recording.script();
        const RestRolled rest = rollTheRestAgain(document(), dice);
        EXPECT_EQ(rest.rolled, rolls);
        // The replay must use up the script to the last draw. A list that looks right but took
        // fewer draws would mean that some part was skipped.
        EXPECT_TRUE(dice.finished()) << "drew " << dice.used() << " of " << recording.count();
        EXPECT_EQ(paragraphsOf(document()), byHand);
        EXPECT_EQ(states(), byHandStates);
        EXPECT_EQ(keptLines(), kept);
        EXPECT_EQ(fixedLines(), fixed);

        document().undo(); // one step, and no more: the notes typed before stay
        EXPECT_EQ(paragraphsOf(document()), list) << "undo";
        EXPECT_EQ(states(), listStates) << "undo";
        document().redo();
        EXPECT_EQ(paragraphsOf(document()), byHand) << "redo";
        EXPECT_EQ(states(), byHandStates) << "redo";
    }
}

TEST_F(Keep, ListWhollyKeptRollsNothingAndSaysSo)
{
    generate(streetscene::run, desertedScenes());
    for (int nth = 0; nth < 3; ++nth)
        ASSERT_TRUE(toggleKeepScene(document(), blockWith(LineRole::SceneTitle, nth)));
    const std::vector<Paragraph> list = paragraphsOf(document());
    // Counted so that a roll with nothing to do is also shown to leave no empty step behind, which
    // the user would meet as an undo that does nothing.
    const int undoSteps = document().availableUndoSteps();
    ScriptedDice none; // fails on any draw
    const RestRolled rest = rollTheRestAgain(document(), none);
    EXPECT_EQ(rest.rolled, 0);
    // One for each scene kept in the loop above, not one for each line in those scenes.
    EXPECT_EQ(rest.kept, 3);
    EXPECT_EQ(paragraphsOf(document()), list);
    EXPECT_EQ(document().availableUndoSteps(), undoSteps);

    form->rollRestAction()->trigger();
    EXPECT_EQ(form->statusBar()->currentMessage(), "Everything in this list is kept: nothing to roll again.");
    // An emptied list has nothing kept either, so it must get a message of its own and not the one
    // about everything being kept.
    form->document().clear();
    form->document().flush();
    form->rollRestAction()->trigger();
    EXPECT_EQ(form->statusBar()->currentMessage(), "Nothing in this list to roll again.");
}

TEST_F(Keep, TheMenuOffersKeepingAsCheckableEntriesAndTheShortcutsToggleThem)
{
    generate(streetscene::run, busyScenes());
    const QTextBlock element = blockWith(LineRole::SceneElement, 2);
    // Reads the entries at the top of the context menu for a block, up to the first submenu. In
    // the result for an element, index 2 is the entry for keeping it and index 3 the one for its
    // scene, as the checks below use them.
    const auto entries = [this](const QTextBlock& block) {
        const std::unique_ptr<QMenu> menu(pane->createMenu(QTextCursor(block)));
        std::vector<std::pair<std::string, bool>> found; // text, and checked
        for (QAction* action : menu->actions()) {
            if (action->menu())
                break;
            if (!action->isSeparator())
                found.emplace_back(action->text().toStdString(), action->isChecked());
        }
        return found;
    };
    using Entries = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(entries(element), (Entries{{"Roll This Element Again", false},
                                         {"Roll This Scene Again", false},
                                         {"Keep This Element", false},
                                         {"Keep This Scene", false},
                                         {"Roll the Rest Again", false}}));
    EXPECT_TRUE(form->keepLineAction()->isCheckable());
    EXPECT_EQ(form->keepLineAction()->toolTip(), "Keep This Item (Ctrl+K)"); // named for either
    EXPECT_EQ(form->keepSceneAction()->toolTip(), "Keep This Scene (Ctrl+Shift+K)");
    EXPECT_EQ(form->rollRestAction()->toolTip(), "Roll the Rest Again (Ctrl+Alt+R)");

    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    pane->setTextCursor(QTextCursor(element));
    // On some platforms Ctrl+K is QTextEdit's own key for deleting to the end of the line.
    // Unchanged text shows that the window's shortcut got the key first.
    const QString text = element.text();
    QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(element.text(), text) << "Ctrl+K went to the text";
    EXPECT_TRUE(isKept(element));
    EXPECT_EQ(entries(element)[2], (std::pair<std::string, bool>{"Keep This Element", true}));
    EXPECT_FALSE(entries(element)[3].second) << "one element does not keep its scene";
    QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(entries(element)[3], (std::pair<std::string, bool>{"Keep This Scene", true}));
    EXPECT_TRUE(isKept(sceneLinesOf(element).title));
    // The same again lets go: the whole scene, or one line of it.
    QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier);
    // Letting go of one line unchecks the scene's entry, as the scene is no longer kept whole, but
    // the title and the other lines hold their marks.
    EXPECT_FALSE(isKept(element));
    EXPECT_FALSE(entries(element)[3].second);
    EXPECT_TRUE(isKept(sceneLinesOf(element).title));
    QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(entries(element)[3].second, true) << "a scene kept in part is kept whole";
    QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    // Goes from the title to the last line of the scene, so that a mark left behind on any line
    // between them is found too.
    for (int n = sceneLinesOf(element).title.blockNumber(); n <= sceneLinesOf(element).last; ++n)
        EXPECT_FALSE(isKept(document().findBlockByNumber(n))) << n;

    // Nothing to keep on a heading; Ctrl+Alt+R rolls all of the list but the kept.
    pane->setTextCursor(QTextCursor(blockWith(LineRole::Heading)));
    QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(form->statusBar()->currentMessage(), "Nothing to keep on this line.");
    EXPECT_TRUE(entries(blockWith(LineRole::Heading)).empty());
    pane->setTextCursor(QTextCursor(blockWith(LineRole::SceneTitle, 1)));
    QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier);
    // The texts are copied out by value here, because the roll that follows may move this scene to
    // other line numbers.
    const SceneLines kept = sceneLinesOf(blockWith(LineRole::SceneTitle, 1));
    std::vector<QString> keptText;
    for (int n = kept.title.blockNumber(); n <= kept.last; ++n)
        keptText.push_back(document().findBlockByNumber(n).text());
    const std::vector<Paragraph> list = paragraphsOf(document());
    QTest::keyClick(pane, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NE(paragraphsOf(document()), list);
    // The scene is looked up again: the one above it has been rolled and may have another number
    // of lines, so the old numbers could point elsewhere.
    const SceneLines still = sceneLinesOf(blockWith(LineRole::SceneTitle, 1));
    std::vector<QString> stillText;
    for (int n = still.title.blockNumber(); n <= still.last; ++n)
        stillText.push_back(document().findBlockByNumber(n).text());
    EXPECT_EQ(stillText, keptText);
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(paragraphsOf(document()), list);
}

TEST_F(Keep, MarksFollowTheirLinesThroughEditsAndTheListsOfTheSession)
{
    generatePocketsWithASpecialItem(pockets());
    const auto keptTexts = [this] {
        std::vector<QString> texts;
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next())
            if (isKept(block))
                texts.push_back(block.text());
        return texts;
    };
    ASSERT_TRUE(toggleKeepLine(document(), blockWith(LineRole::PocketItem, 1)));
    ASSERT_TRUE(toggleKeepLine(document(), blockWith(LineRole::PocketItem, 4)));
    const QString second = blockWith(LineRole::PocketItem, 1).text();
    const QString fifth = blockWith(LineRole::PocketItem, 4).text();
    // Lines typed above, Enter at the start of a kept line, an edit inside the other.
    QTextCursor(document().begin()).insertText(QStringLiteral("Tonight\n\n"));
    // Enter at the start of a line splits it into a blank block and one with the text. The mark
    // has to go with the text; if it stayed on the blank one, keptTexts would list an empty
    // string.
    QTextCursor(blockWith(LineRole::PocketItem, 1)).insertText(QStringLiteral("\n"));
    // The fifth item is still found at index 4, which holds only if the blank line made by the
    // Enter does not count as an item.
    QTextCursor inside(blockWith(LineRole::PocketItem, 4));
    inside.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    inside.insertText(QStringLiteral("(!)"));
    // The insertion comes after two characters, so an item "Dagger" would be expected as
    // "Da(!)gger", still marked.
    const std::vector<QString> marked{second, fifth.left(2) + "(!)" + fifth.mid(2)};
    EXPECT_EQ(keptTexts(), marked);

    // Into the lists of the session and back, whole and compact.
    const std::size_t index = form->history().shownIndex();
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "whole");
        generate(streetscene::run, busyScenes());
        // Room for one whole list and no bytes for others: each list not on show is put away
        // compactly. The marks must then come back from that compact form, not from a document
        // that was left alone.
        if (compact)
            form->history().setMemoryBounds(1, 0);
        ASSERT_EQ(form->history().isCompact(index), compact);
        // Each pass generates another list, so the way back is one step longer the second time.
        // The loop goes by index and needs no fixed count.
        while (form->history().shownIndex() > index)
            form->previousListAction()->trigger();
        EXPECT_EQ(keptTexts(), marked);
        // Leaving the list and coming back once more checks that being shown again has not cost it
        // the marks.
        form->nextListAction()->trigger();
        form->previousListAction()->trigger();
        EXPECT_EQ(keptTexts(), marked) << "given up its layout";
        while (form->history().hasNext())
            form->nextListAction()->trigger();
        form->history().setMemoryBounds(ListHistory::kLiveLists, ListHistory::kLiveBytes);
    }
}

// The file's bytes, a PDF's but for the time it was made.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray bytes = file.readAll();
    // Matches up to the first closing bracket, so only the date's own value is cut out and the
    // rest of the PDF is still compared.
    static const QRegularExpression made(QStringLiteral("/CreationDate \\([^)]*\\)"));
    // Latin-1 maps each byte to one character and back, so binary data passes through the text
    // replacement unharmed. UTF-8 would change bytes that are not valid in it.
    return QString::fromLatin1(bytes).remove(made).toLatin1();
}

// An OpenDocument copy is a zip archive whose entries carry the time they were written, in
// steps of two seconds: the copy's bytes but for those times.
QByteArray withoutZipTimes(QByteArray zip)
{
    // Zeroes the four bytes of time and date at a fixed distance from each signature: with one at
    // byte 100 and a distance of 10, bytes 110 to 113. The length stays the same, so the search
    // can go on in place. The directory's distance is two larger because its records have one more
    // two-byte field before the time.
    const auto clear = [&](const QByteArray& signature, qsizetype timeAt) {
        for (qsizetype at = zip.indexOf(signature); at >= 0 && at + timeAt + 4 <= zip.size();
             at = zip.indexOf(signature, at + 1))
            zip.replace(at + timeAt, 4, QByteArray(4, '\0'));
    };
    clear(QByteArrayLiteral("PK\x03\x04"), 10); // each entry's own header
    clear(QByteArrayLiteral("PK\x01\x02"), 12); // the archive's directory
    return zip;
}

TEST_F(Keep, TheMarksAreShownInThePaneAndReachNoSavePrintOrCopy)
{
    generate(streetscene::run, busyScenes());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Gathers each form in which the list leaves the program, in a fixed order: two RTF files, the
    // PDF, then the formats of both clipboard copies. The results are compared by index, so the
    // order must be the same in both calls.
    const auto outputs = [&](const QString& tag) {
        std::vector<QByteArray> all;
        for (const Copy copy : {Copy::GameMaster, Copy::Players}) {
            const QString rtf = dir.filePath(tag + QString::number(int(copy)) + ".rtf");
            saveRtf(document(), rtf, copy);
            QByteArray saved = bytesOf(rtf);
            // The game master's file keeps the marks with the list's own data, where nothing
            // else reads them: a kept line's data ends in " k". All else is the same.
            if (copy == Copy::GameMaster) {
                // Checked in both directions: the ending must be there in the marked list and
                // absent from the plain one. It is then taken out, so that the comparison of the
                // remaining bytes can be exact.
                EXPECT_EQ(saved.contains(" k}"), tag == QStringLiteral("marked")) << tag.toStdString();
                saved.replace(" k}", "}");
            }
            all.push_back(saved);
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(tag + ".pdf"));
        printDocument(document(), printer);
        all.push_back(bytesOf(dir.filePath(tag + ".pdf")));
        QTextCursor selection(&document());
        selection.select(QTextCursor::Document);
        const std::unique_ptr<QMimeData> own(ownCopy(selection));
        // The format's name goes in front of its data, so that a format added, lost or moved shows
        // as a difference too. Data without a zip signature passes through unchanged.
        for (const QString& format : own->formats())
            all.push_back(format.toLatin1() + ':' + withoutZipTimes(own->data(format)));
        const std::unique_ptr<QMimeData> players = clipboardData(*playersCopy(document()));
        for (const QString& format : players->formats())
            all.push_back(format.toLatin1() + ':' + players->data(format));
        return all;
    };
    const std::vector<QByteArray> unmarked = outputs(QStringLiteral("plain"));
    ASSERT_TRUE(toggleKeepScene(document(), blockWith(LineRole::SceneTitle, 0)));
    ASSERT_TRUE(toggleKeepLine(document(), blockWith(LineRole::SceneElement, -1)));
    const std::vector<QByteArray> marked = outputs(QStringLiteral("marked"));
    // Fatal, since the loop reads both vectors with the same index.
    ASSERT_EQ(marked.size(), unmarked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const QByteArray& a = marked[i];
        const QByteArray& b = unmarked[i];
        // Finds the first byte that differs, to quote a short stretch around it instead of whole
        // files. The start is held at zero: for a difference at byte 10 the quote begins at 0, not
        // at -30.
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        EXPECT_EQ(a, b) << "output " << i << " parts at byte " << at << ": \""
                        << a.mid(std::max<qsizetype>(0, at - 40), 120).toStdString() << "\" against \""
                        << b.mid(std::max<qsizetype>(0, at - 40), 120).toStdString() << '"';
    }

    // In the pane: the stroke in the margin and the band across, on kept lines only.
    pane->showMarks();
    // Lets pending events run before the picture is taken, so that the pane has caught up with the
    // marks just switched on.
    QApplication::processEvents();
    const QImage shown = pane->viewport()->grab().toImage();
    // cursorRect() gives viewport coordinates, which are those of the grabbed image. The height is
    // the middle of the block's line, and only x is chosen by the caller: 1 for the stroke at the
    // left edge, near the right edge for the band.
    const auto pixel = [&](const QTextBlock& block, int x) {
        const QRect at = pane->cursorRect(QTextCursor(block));
        return shown.pixelColor(x, at.center().y());
    };
    const int right = pane->viewport()->width() - 2;
    EXPECT_EQ(pixel(blockWith(LineRole::SceneElement, 0), 1), keptStrokeColour());
    EXPECT_EQ(pixel(blockWith(LineRole::SceneElement, 0), right), keptBandColour());
    EXPECT_EQ(pixel(blockWith(LineRole::SceneTitle, 0), right), keptBandColour());
    // A blank line right above a kept title, so a band painted one line too far up would be caught
    // here.
    const QTextBlock notKept =
        sceneLinesOf(blockWith(LineRole::SceneElement, 0)).title.previous(); // the heading's blank
    for (const QTextBlock& block : {notKept, blockWith(LineRole::SceneTitle, 1)}) {
        EXPECT_EQ(pixel(block, 1), paperColour());
        EXPECT_EQ(pixel(block, right), paperColour());
    }
}

TEST_F(Keep, TheMarksAreSavedWithTheListAndComeBackWhenItIsOpened)
{
    generate(streetscene::run, busyScenes());
    ASSERT_TRUE(toggleKeepScene(document(), blockWith(LineRole::SceneTitle, 0)));
    ASSERT_TRUE(toggleKeepLine(document(), blockWith(LineRole::SceneElement, -1)));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("kept.rtf"));
    saveRtf(document(), saved);
    // One entry for each block, kept or not, so that equal vectors mean the same lines are marked
    // and not merely the same number of them.
    const auto marks = [](const QTextDocument& list) {
        std::vector<bool> kept;
        for (QTextBlock block = list.begin(); block.isValid(); block = block.next())
            kept.push_back(isKept(block));
        return kept;
    };
    const std::unique_ptr<QTextDocument> opened = openList(saved, document().defaultFont()).document;
    ASSERT_NE(opened, nullptr);
    const std::vector<bool> before = marks(document());
    // Makes sure there are marks to lose: two lists without any would compare as equal.
    EXPECT_GT(std::count(before.begin(), before.end(), true), 1);
    EXPECT_EQ(marks(*opened), before);
    // Saved again, the same file; the players' copy has no trace of the marks.
    const QString again = dir.filePath(QStringLiteral("again.rtf"));
    saveRtf(*opened, again);
    // Saving the opened list must give the same bytes, so nothing of the marks or the text may be
    // lost or added in a round trip through the file.
    EXPECT_EQ(bytesOf(again), bytesOf(saved));
    const QString players = dir.filePath(QStringLiteral("players.rtf"));
    saveRtf(document(), players, Copy::Players);
    EXPECT_FALSE(bytesOf(players).contains("vmline"));
}

} // namespace
