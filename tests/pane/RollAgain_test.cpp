// Rolling one line or one scene of a list again, in place, in the real pane.

#include "app/Application.h"
#include "app/pane/GeneratedList.h"
#include "app/pane/KeepLines.h"
#include "app/pane/LineOrigin.h"
#include "app/PaneEdit.h"
#include "app/PaneView.h"
#include "app/pane/PaneReader.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/RollAgain.h"
#include "app/pane/SaveList.h"
#include "app/Unit1.h"
#include "app/core/MemoryDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "ListSettings.h"
#include "ScriptedDice.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "MainWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

using core::Colour;
using core::LineRole;
using core::Paragraph;

// The one set of settings behind the pickpocket lists of these tests, so that the expected lines
// and the list in the pane start from the same choices.
core::Settings pockets()
{
    return dockPockets("6");
}

// The helpers are public because the tables of cases call them through a RollAgain&. Each TEST_F
// body belongs to a class derived from this one, and C++ does not let such a class reach protected
// members through a reference to its base.
class RollAgain : public GeneratedListTest {
public:
    // Finds the line by its text, not its place, so it still works after edits above have moved
    // the line. If two lines read the same, the first one decides; no such line gives false.
    bool offersToRollLine(const QString& text)
    {
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next())
            if (block.text() == text)
                return rollChoicesAt(block).line;
        return false;
    }

    // The nth block of the list whose origin has the role (and, if given, this text).
    QTextBlock blockWith(LineRole role, int nth = 0, const char* text = nullptr)
    {
        // The count goes down on matching lines alone, as && stops before it on any other. With
        // nth 2 the first match lowers it to 1, the second to 0, and the third is returned.
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next()) {
            const auto origin = originOf(block);
            if (origin && origin->role == role && (!text || block.text() == QString::fromLatin1(text)) &&
                nth-- == 0)
                return block;
        }
        // Reports the failure but lets the test go on, so a caller that uses the block at once
        // checks isValid() first.
        ADD_FAILURE() << "no such line";
        return {};
    }

    // The window's own entries of the pane's menu at the block, above Qt's own: texts, and
    // whether enabled.
    std::vector<std::pair<std::string, bool>> entriesAt(const QTextBlock& block)
    {
        // A plain menu of Qt's own, made to learn the text of its first entry and its number of
        // entries. The tests can then tell the window's entries from Qt's without naming Qt's,
        // whose texts can vary.
        const std::unique_ptr<QMenu> standard(pane->createStandardContextMenu());
        const QString qtFirst = standard->actions().value(0)->text();
        const std::unique_ptr<QMenu> menu(pane->createMenu(QTextCursor(block)));
        std::vector<std::pair<std::string, bool>> entries;
        const QList<QAction*> actions = menu->actions();
        // The line's entries, then a submenu for the lists, then Qt's own.
        qsizetype i = 0;
        // Stops at the first submenu or at Qt's first entry, whichever comes first, so `i` ends
        // just behind the line's own entries and their separator.
        for (; i < actions.size() && !actions[i]->menu() && actions[i]->text() != qtFirst; ++i)
            if (!actions[i]->isSeparator())
                entries.emplace_back(actions[i]->text().toStdString(), actions[i]->isEnabled());
        // With an entry found, `i` is at least 1, so the action before it can be read. On a line
        // without entries no separator is asked for.
        if (!entries.empty()) { // and a separator between
            EXPECT_TRUE(actions[i - 1]->isSeparator());
        }
        EXPECT_TRUE(i < actions.size() && actions[i]->menu() && actions[i]->text() == u"Lists");
        qsizetype qt = i;
        while (qt < actions.size() && actions[qt]->text() != qtFirst)
            ++qt;
        // Counts from Qt's first entry to the end of the menu: if the plain menu has 9 actions and
        // this one 14, Qt's first must be at index 5. Anything lost from Qt's part, or added
        // behind it, changes the number.
        EXPECT_EQ(actions.size() - qt, standard->actions().size())
            << "Qt's own edit entries are not all there";
        return entries;
    }
};

TEST_F(RollAgain, TheMenuOffersWhatAppliesToTheLineUnderThePointer)
{
    using Entries = std::vector<std::pair<std::string, bool>>;
    // For lines that offer nothing of their own: headings, counts, blanks and whatever the user
    // typed.
    const Entries none;
    const Entries item{
        {"Roll This Item Again", true}, {"Keep This Item", true}, {"Roll the Rest Again", true}};
    const Entries element{{"Roll This Element Again", true},
                          {"Roll This Scene Again", true},
                          {"Keep This Element", true},
                          {"Keep This Scene", true},
                          {"Roll the Rest Again", true}};
    // A deserted scene has no element to roll, so that entry is there but disabled, and there is
    // no entry to keep an element; its scene can still be rolled and kept.
    const Entries deserted{{"Roll This Element Again", false},
                           {"Roll This Scene Again", true},
                           {"Keep This Scene", true},
                           {"Roll the Rest Again", true}};
    const Entries scene{
        {"Roll This Scene Again", true}, {"Keep This Scene", true}, {"Roll the Rest Again", true}};
    const struct {
        const char* name;
        core::Settings settings;
        // Chooses the run below: a street scene list from the case's settings, or a pickpocket
        // list with a special item in it.
        bool scenes;
        // Runs once the list is in the pane. Some cases edit the list here first and return the
        // line that the edit made.
        std::function<QTextBlock(RollAgain&)> line;
        Entries expected;
    } cases[] = {
        {"pickpocket heading", pockets(), false, [](RollAgain& t) { return t.blockWith(LineRole::Heading); },
         none},
        {"counts line", pockets(), false, [](RollAgain& t) { return t.blockWith(LineRole::Counts); }, none},
        {"blank line", pockets(), false, [](RollAgain& t) { return t.blockWith(LineRole::Blank); }, none},
        {"pocket item", pockets(), false, [](RollAgain& t) { return t.blockWith(LineRole::PocketItem, 3); },
         item},
        {"special item", pockets(), false,
         [](RollAgain& t) { return t.blockWith(LineRole::PocketItem, 0, "Special Item*"); }, item},
        {"scene heading", busyScenes(), true, [](RollAgain& t) { return t.blockWith(LineRole::Heading, 1); },
         none},
        {"scene title", busyScenes(), true, [](RollAgain& t) { return t.blockWith(LineRole::SceneTitle, 1); },
         scene},
        {"scene element", busyScenes(), true,
         [](RollAgain& t) { return t.blockWith(LineRole::SceneElement, 2); }, element},
        {"blank after a scene", busyScenes(), true,
         [](RollAgain& t) { return t.blockWith(LineRole::Blank, 2); }, none},
        {"deserted line", desertedScenes(), true,
         [](RollAgain& t) { return t.blockWith(LineRole::Deserted, 1); }, deserted},
        {"a line the user typed", pockets(), false,
         [](RollAgain& t) {
             // The text ends in a line break, so the item moves down whole and keeps its origin.
             // Looking it up again and taking the block before it gives the typed line, which must
             // offer nothing.
             QTextCursor(t.blockWith(LineRole::PocketItem, 2))
                 .insertText(QStringLiteral("the mark notices\n"));
             return t.blockWith(LineRole::PocketItem, 2).previous();
         },
         none},
        {"a line made by Enter at the end of an item", pockets(), false,
         [](RollAgain& t) {
             // Typing Enter at the end splits the item's block. The new line must not inherit the
             // item's origin, or the menu would offer to roll the user's note.
             QTextCursor cursor(t.blockWith(LineRole::PocketItem, 1));
             cursor.movePosition(QTextCursor::EndOfBlock);
             cursor.insertText(QStringLiteral("\nand a note"));
             return cursor.block();
         },
         none},
        {"an item moved down by Enter at its start", pockets(), false,
         [](RollAgain& t) {
             const QTextBlock moved = t.blockWith(LineRole::PocketItem, 4);
             // Kept so that the item can be found again by its text once the break has pushed it
             // down a line. The origin has to go down with the text and not stay on the empty line
             // above it.
             const QString text = moved.text();
             QTextCursor(moved).insertText(QStringLiteral("\n"));
             EXPECT_TRUE(t.offersToRollLine(text)) << "the item lost its origin";
             return t.document().findBlock(moved.position()); // the empty line left above it
         },
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scenes)
            generate(streetscene::run, c.settings);
        else
            generatePocketsWithASpecialItem(pockets());
        const QTextBlock line = c.line(*this);
        ASSERT_TRUE(line.isValid());
        // Compares texts, order and enabled state together; an entry that is present but wrongly
        // enabled fails as well.
        EXPECT_EQ(entriesAt(line), c.expected) << line.text().toStdString();
    }
}

// The paragraphs of a list in memory, as the pane shows them.
std::vector<Paragraph> paragraphsOfLines(const core::MemoryDocument& drawn)
{
    // Goes through the same Paragraph form that paragraphsOf gives for the pane, so that lines
    // drawn in memory and lines in the pane can be compared directly.
    std::vector<Paragraph> paragraphs;
    for (const core::Line& line : drawn.lines())
        paragraphs.push_back(core::paragraphOf(line));
    return paragraphs;
}

TEST_F(RollAgain, OneLineOrOneSceneIsReplacedInPlaceAsOneStepOfUndo)
{
    const struct {
        const char* name;
        std::function<void(RollAgain&)> list;
        std::function<QTextBlock(RollAgain&)> line;
        // False rolls the one line; true rolls the whole scene the line stands in, title excepted.
        bool scene;
        // A factory, not a set of dice, because dice are used up as they are thrown and each case
        // needs them fresh from the start.
        std::function<std::unique_ptr<core::Dice>()> dice;
        // What the run would draw there, from dice like those given.
        std::function<core::MemoryDocument()> expected;
    } cases[] = {
        {"an item that comes up special", [](RollAgain& t) { t.generatePocketsWithASpecialItem(pockets()); },
         [](RollAgain& t) { return t.blockWith(LineRole::PocketItem, 2); }, false,
         [] { return std::make_unique<ScriptedDice>(ScriptedDice{d(100, 96)}); },
         [] {
             core::MemoryDocument m; // red, and black after it
             // The colour has to be set before the line is written, since it applies to the lines
             // that follow.
             m.setColour(Colour::Red);
             m.appendLine("Special Item*");
             return m;
         }},
        {"a special item that comes up a common article",
         [](RollAgain& t) { t.generatePocketsWithASpecialItem(pockets()); },
         [](RollAgain& t) { return t.blockWith(LineRole::PocketItem, 0, "Special Item*"); }, false,
         [] {
             return std::make_unique<ScriptedDice>(ScriptedDice{d(100, 1), d(100, 1)});
         },
         [] {
             // The first special item of the list comes after lines in the pane's own colour.
             core::MemoryDocument m;
             // The same script as the dice given to the roll, fed to the run's own function for an
             // item. The expected article is therefore whatever the run would draw, and the test
             // does not spell it out.
             ScriptedDice dice{d(100, 1), d(100, 1)};
             std::string scratch;
             pickpocket::item(m, dice, scratch);
             return m;
         }},
        {"a street element", [](RollAgain& t) { t.generate(streetscene::run, busyScenes()); },
         [](RollAgain& t) { return t.blockWith(LineRole::SceneElement, 3); }, false,
         [] { return std::make_unique<core::SeededDice>(77); },
         [] {
             core::MemoryDocument m;
             // The same seed as the roll's dice: equal throws through the run's own function must
             // give the same text and the same secret parts.
             core::SeededDice dice(77);
             streetscene::Element element;
             streetscene::element(element, busyScenes(), dice);
             m.appendLine(element.text, element.secrets);
             return m;
         }},
        {"a busy scene", [](RollAgain& t) { t.generate(streetscene::run, busyScenes()); },
         [](RollAgain& t) { return t.blockWith(LineRole::SceneElement, 4); }, true,
         [] { return std::make_unique<core::SeededDice>(78); },
         [] {
             core::MemoryDocument m;
             core::SeededDice dice(78);
             streetscene::Element element;
             streetscene::scene(m, busyScenes(), dice, element);
             // The roll of a scene replaces the blank line after it too, and streetscene::scene
             // does not write that line, so it is added here.
             m.appendLine("");
             return m;
         }},
        {"a deserted scene", [](RollAgain& t) { t.generate(streetscene::run, desertedScenes()); },
         [](RollAgain& t) { return t.blockWith(LineRole::Deserted, 1); }, true,
         [] { return std::make_unique<ScriptedDice>(ScriptedDice{d(4, 4)}); },
         [] {
             core::MemoryDocument m; // blue, and the blank line after it black
             // Blue for the deserted line, then back to black before the blank, because the colour
             // of a blank line is compared too.
             m.setColour(Colour::Blue);
             m.appendLine("The streets are deserted");
             m.setColour(Colour::Black);
             m.appendLine("");
             return m;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.list(*this);
        const QTextBlock line = c.line(*this);
        ASSERT_TRUE(line.isValid());
        // The lines that go: the one, or the scene's below its title and the blank after it.
        int first = line.blockNumber(), last = first;
        if (c.scene) {
            // Walks up to the line just below the title and down to the blank. With a title at 5,
            // elements at 6 to 8 and the blank at 9, starting from 7 gives first 6 and last 9.
            // Each line passed has an origin, as nothing has been typed into this list.
            while (originOf(document().findBlockByNumber(first - 1))->role != LineRole::SceneTitle)
                --first;
            while (originOf(document().findBlockByNumber(last))->role != LineRole::Blank)
                ++last;
        }
        const std::vector<Paragraph> before = paragraphsOf(document());
        // The expected list is built in three parts: the old lines before the first one replaced,
        // the newly drawn ones, and the old lines after the last. Comparing it whole shows that
        // nothing outside the rolled lines has changed.
        std::vector<Paragraph> expected(before.begin(), before.begin() + first);
        for (const Paragraph& p : paragraphsOfLines(c.expected()))
            expected.push_back(p);
        expected.insert(expected.end(), before.begin() + last + 1, before.end());

        const std::unique_ptr<core::Dice> dice = c.dice();
        // Both functions return a text cursor in the rolled lines, or nothing when the line offers
        // no such roll.
        const std::optional<QTextCursor> at =
            c.scene ? rollSceneAgain(document(), line, *dice) : rollLineAgain(document(), line, *dice);
        ASSERT_TRUE(at);
        // The cast is null for seeded dice, so only scripted ones are asked whether they are used
        // up. Throws left over would mean that the roll took another path than the run does.
        if (auto* scripted = dynamic_cast<ScriptedDice*>(dice.get())) {
            EXPECT_TRUE(scripted->finished()) << "drew less than the run draws";
        }
        const std::vector<Paragraph> after = paragraphsOf(document());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(at->blockNumber(), first) << "the text cursor would leave the rolled lines";
        // The number of new lines comes from the expected ones, since a scene can come out longer
        // or shorter. Without origins these lines could not be rolled a second time.
        for (int n = first; n < first + int(c.expected().lines().size()); ++n)
            EXPECT_TRUE(originOf(document().findBlockByNumber(n))) << "a rolled line has no origin";

        // A single undo must bring back the whole list, however many lines the roll replaced, and
        // the origins with it.
        document().undo();
        EXPECT_EQ(paragraphsOf(document()), before) << "undo";
        EXPECT_TRUE(rollChoicesAt(document().findBlockByNumber(line.blockNumber())).line)
            << "the line brought back has lost its origin";
        document().redo();
        EXPECT_EQ(paragraphsOf(document()), after) << "redo";
        EXPECT_TRUE(rollChoicesAt(document().findBlockByNumber(first)).line);
    }
}

TEST_F(RollAgain, WhatTheUserTypedOnALineStaysWhenItIsRolledAgain)
{
    const struct {
        const char* name;
        bool atStart;
        const char* typed;
    } cases[] = {
        {"a note at the end", false, " - keep for later"},
        {"a mark at the start", true, "!! "},
    };
    // The notes are typed as real keystrokes, for which the window has to be active and the pane
    // has to have the focus.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        generate(pickpocket::run, pockets());
        // The line is held by its number and not as a block, as rolls and undos change the text
        // under it while its place in the list stays the same.
        const int n = blockWith(LineRole::PocketItem, 2).blockNumber();
        const QString item = document().findBlockByNumber(n).text();
        QTextCursor at(document().findBlockByNumber(n));
        if (!c.atStart)
            at.movePosition(QTextCursor::EndOfBlock);
        pane->setTextCursor(at);
        QTest::keyClicks(pane, QString::fromLatin1(c.typed));
        const QString typed = QString::fromLatin1(c.typed);
        const QString noted = c.atStart ? typed + item : item + typed;
        ASSERT_EQ(document().findBlockByNumber(n).text(), noted);
        // Typing several letters on one line must count as one changed line, so that a save goes
        // on using what it already has for the others.
        EXPECT_EQ(GeneratedList::of(document())->changedLines(), 1u) << "the save reads more lines afresh";

        ScriptedDice dice{d(100, 96)};
        ASSERT_TRUE(rollLineAgain(document(), document().findBlockByNumber(n), dice));
        // The generated part is replaced and the typed part stays on its side: an item with " -
        // keep for later" behind it becomes "Special Item* - keep for later", and one marked in
        // front becomes "!! Special Item*".
        EXPECT_EQ(document().findBlockByNumber(n).text(),
                  c.atStart ? typed + "Special Item*" : "Special Item*" + typed);
        // The new text is the run's again: rolled once more, the note still stays.
        ScriptedDice again{d(100, 96)};
        ASSERT_TRUE(rollLineAgain(document(), document().findBlockByNumber(n), again));
        EXPECT_EQ(document().findBlockByNumber(n).text(),
                  c.atStart ? typed + "Special Item*" : "Special Item*" + typed);
        // One undo for each of the two rolls; the note must still be there after both.
        document().undo();
        document().undo();
        EXPECT_EQ(document().findBlockByNumber(n).text(), noted);
        // What was typed is one step of undo of its own.
        document().undo();
        EXPECT_EQ(document().findBlockByNumber(n).text(), item);
    }
}

TEST_F(RollAgain, TheUsersMarkReachesNoOutput)
{
    generate(pickpocket::run, pockets());
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    QTextCursor at(blockWith(LineRole::PocketItem, 1));
    at.movePosition(QTextCursor::EndOfBlock);
    pane->setTextCursor(at);
    QTest::keyClicks(pane, QStringLiteral(" - noted"));
    // The same text and formats without the mark: what every way out writes is the same.
    QTextDocument unmarked;
    // The HTML of a document states its default font, so without the same font here the two HTML
    // texts would differ for a reason that has nothing to do with the mark.
    unmarked.setDefaultFont(document().defaultFont());
    QTextCursor(&unmarked).insertFragment(QTextDocumentFragment(&document()));
    int marked = 0;
    for (QTextBlock block = unmarked.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (!isUserText(format))
                continue;
            // Counted so that the test cannot pass merely because there was no mark to take away;
            // exactly one is required after the loop.
            ++marked;
            format.clearProperty(kUserTextProperty);
            QTextCursor cursor(&unmarked);
            cursor.setPosition(it.fragment().position());
            cursor.setPosition(it.fragment().position() + it.fragment().length(), QTextCursor::KeepAnchor);
            // Sets the format outright. Merging would not do, since a merge adds and overrides
            // properties but leaves in place one that the new format lacks, and the mark would
            // survive.
            cursor.setCharFormat(format);
            // With the mark gone the fragment can join its neighbour, so the walk over this
            // block's fragments is not continued with the old iterator.
            break; // one fragment a line: the note
        }
    }
    ASSERT_EQ(marked, 1) << "the note is not marked the user's";
    EXPECT_EQ(paragraphsOf(document()), paragraphsOf(unmarked));
    EXPECT_EQ(document().toHtml(), unmarked.toHtml()); // the clipboard's rich text
    QTextCursor selection(&document());
    selection.select(QTextCursor::Document);
    // A fragment of a selection is what a copy is made from, so it is compared as well as the
    // whole document.
    EXPECT_EQ(QTextDocumentFragment(selection).toHtml(), QTextDocumentFragment(&unmarked).toHtml());
}

TEST_F(RollAgain, LinesTypedInsideASceneStayAndTheSceneRollsWhole)
{
    generate(streetscene::run, busyScenes());
    // A scene of 7 or 8 elements, which may come out longer or shorter (6 to 9 are rolled).
    QTextBlock title;
    std::vector<int> elements;
    // Looks through the first four scenes and stops at one with 7 or 8 elements; the assertion
    // below fails if none has that many. A scene of 6 could not come out shorter, nor one of 9
    // longer.
    for (int nth = 0; nth < 4 && (elements.size() < 7 || elements.size() > 8); ++nth) {
        title = blockWith(LineRole::SceneTitle, nth);
        elements.clear();
        // Ends at the blank line after the scene, which has an origin of its own, so the origin
        // can be read without a test here.
        for (QTextBlock block = title.next(); originOf(block)->role == LineRole::SceneElement;
             block = block.next())
            elements.push_back(block.blockNumber());
    }
    const std::size_t count = elements.size();
    ASSERT_TRUE(count == 7 || count == 8) << count;
    // Lines of the user's own after the scene's second element and after its last.
    pane->setFocus();
    // The note after the last element goes in first, so that the numbers in `elements` still hold
    // for the second one. With elements at 4 to 10, the notes end up at 12 and 6, the elements
    // from the third on move to 7 to 11, and the blank line is at 13.
    for (const auto& [after, note] : {std::pair{elements.back(), QStringLiteral("the last one")},
                                      std::pair{elements[1], QStringLiteral("watch the second")}}) {
        QTextCursor end(document().findBlockByNumber(after));
        end.movePosition(QTextCursor::EndOfBlock);
        pane->setTextCursor(end);
        QTest::keyClick(pane, Qt::Key_Return);
        QTest::keyClicks(pane, note);
    }
    // Below the note the lines still offer their scene, and so does its title.
    for (int n : {elements[2] + 1, elements.back() + 1, title.blockNumber()})
        EXPECT_TRUE(rollChoicesAt(document().findBlockByNumber(n)).scene) << n;

    // Scenes that come out longer and shorter than this one.
    std::optional<std::uint64_t> longer, shorter;
    // Tries seeds with the run's own scene function until one gives more lines than the scene has
    // and one gives fewer. The blank line is not among the lines counted, so the numbers compare
    // directly.
    for (std::uint64_t seed = 1; seed < 200 && (!longer || !shorter); ++seed) {
        core::MemoryDocument m;
        core::SeededDice dice(seed);
        streetscene::Element element;
        streetscene::scene(m, busyScenes(), dice, element);
        if (m.lines().size() > count && !longer)
            longer = seed;
        if (m.lines().size() < count && !shorter)
            shorter = seed;
    }
    ASSERT_TRUE(longer && shorter);
    // Includes both notes. The two rounds below each start from this state, which the undo at the
    // end of a round brings back.
    const std::vector<Paragraph> before = paragraphsOf(document());
    for (const std::uint64_t seed : {*longer, *shorter}) {
        core::MemoryDocument drawn;
        {
            core::SeededDice dice(seed);
            streetscene::Element element;
            streetscene::scene(drawn, busyScenes(), dice, element);
        }
        const std::vector<Paragraph> lines = paragraphsOfLines(drawn);
        SCOPED_TRACE(lines.size() > count ? "longer" : "shorter");
        // The new lines in the old ones' places, the notes where they were: one after the
        // second line, one after the last line of the old scene (or the new one's last).
        const int first = title.blockNumber() + 1;
        std::vector<Paragraph> expected(before.begin(), before.begin() + first);
        expected.insert(expected.end(), lines.begin(), lines.begin() + 2);
        expected.push_back(before[std::size_t(elements[1] + 1)]);
        // The number of new lines that have an old one to replace. For an old scene of 7, a new
        // one of 9 gives two lines, a note, five lines, a note and two more; a new one of 6 gives
        // two, a note, four and a note.
        const std::size_t paired = std::min(lines.size(), count);
        expected.insert(expected.end(), lines.begin() + 2, lines.begin() + std::ptrdiff_t(paired));
        // Two further than the last element's old number: one for the note typed higher up, one to
        // step from the element to its own note.
        expected.push_back(before[std::size_t(elements.back() + 2)]);
        expected.insert(expected.end(), lines.begin() + std::ptrdiff_t(paired), lines.end());
        // Goes on from the blank line after the scene, which stands three past the last element's
        // old number, behind both notes.
        expected.insert(expected.end(), before.begin() + elements.back() + 3, before.end());

        core::SeededDice dice(seed);
        const std::optional<QTextCursor> at =
            rollSceneAgain(document(), document().findBlockByNumber(elements[2] + 1), dice);
        ASSERT_TRUE(at);
        const std::vector<Paragraph> after = paragraphsOf(document());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(at->blockNumber(), first);
        // Every generated line of the scene has its origin, the notes have none.
        int notes = 0;
        // The notes have no origin, so its presence is tested before the role is read. The walk
        // ends at the generated blank line after the scene.
        for (QTextBlock block = title.next(); !originOf(block) || originOf(block)->role != LineRole::Blank;
             block = block.next()) {
            notes += originOf(block) ? 0 : 1;
            if (originOf(block)) {
                EXPECT_EQ(originOf(block)->role, LineRole::SceneElement);
            }
        }
        EXPECT_EQ(notes, 2);

        document().undo();
        EXPECT_EQ(paragraphsOf(document()), before) << "undo";
        // Elements from the third on stand one line lower than their recorded number, because of
        // the note typed above them.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(rollChoicesAt(document().findBlockByNumber(elements[i] + (i >= 2 ? 1 : 0))).line)
                << i;
        document().redo();
        EXPECT_EQ(paragraphsOf(document()), after) << "redo";
        // Takes the redone roll back, so that the next seed finds the list as `before` describes
        // it.
        document().undo();
    }
}

TEST_F(RollAgain, TheShortcutsActOnTheLineAtTheTextCursorAndOnlyThere)
{
    generate(streetscene::run, busyScenes());
    const std::vector<Paragraph> list = paragraphsOf(document());
    QApplication::setActiveWindow(form); // the shortcuts are the window's
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    // On a scene title Ctrl+R does nothing, and Ctrl+Shift+R rolls the scene below it.
    const QTextBlock title = blockWith(LineRole::SceneTitle, 2);
    pane->setTextCursor(QTextCursor(title));
    QTest::keyClick(pane, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(paragraphsOf(document()), list);
    QTest::keyClick(pane, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(paragraphsOf(document()), list);
    // After the roll the text cursor is on the first line below the title, so a further shortcut
    // would act on an element of the new scene.
    EXPECT_EQ(pane->textCursor().blockNumber(), title.blockNumber() + 1);
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(paragraphsOf(document()), list);

    // On an element, Ctrl+R rolls that element: the lines around it stay as they were.
    const QTextBlock element = blockWith(LineRole::SceneElement, 5);
    const int n = element.blockNumber();
    pane->setTextCursor(QTextCursor(element));
    std::vector<Paragraph> rolled = list;
    // The dice here are the window's own, and a roll can bring up the text that was there. Up to
    // twenty tries make it very unlikely that no change is seen.
    for (int attempt = 0; attempt < 20 && rolled == list; ++attempt) { // the same text may come up
        QTest::keyClick(pane, Qt::Key_R, Qt::ControlModifier);
        rolled = paragraphsOf(document());
    }
    ASSERT_NE(rolled, list);
    ASSERT_EQ(rolled.size(), list.size());
    // Compares the lines one by one, leaving out the rolled one, so that a change in a
    // neighbouring line is reported with its place.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (int(i) != n) {
            EXPECT_EQ(rolled[i], list[i]) << "line " << i;
        }
    }

    // Ctrl+Shift+R rolls its scene; Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
    QTest::keyClick(pane, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    const std::vector<Paragraph> scene = paragraphsOf(document());
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(paragraphsOf(document()), rolled);
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(paragraphsOf(document()), scene);
    // Undone once more, because the redo just before has already put the scene back and Ctrl+Y
    // needs a step to redo.
    QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(paragraphsOf(document()), scene);
}

// Undoing a roll, a keep or Roll the Rest Again gives the reader back the text cursor (its
// selection too) and the scroll position they had, far from the top and the end of a long list,
// whichever line the command changed; redo then does it again.
TEST_F(RollAgain, UndoPutsTheCursorAndTheViewBackWhereTheyWere)
{
    core::Settings settings = busyScenes();
    // Long enough for the elements numbered 600 and 1200 to exist and to lie far from both ends of
    // the list.
    settings.streetScenesText = "400";
    // The commands are handed this view of the pane so that they can note the reader's place; the
    // test reads the place from it too.
    PaneView view(*pane);
    const struct {
        const char* name;
        // Returns whether the command did anything. It takes the view as a parameter because the
        // commands accept a list without one.
        std::function<bool(RollAgain&, const QTextBlock&, ListView&)> command;
    } cases[] = {
        {"roll a line",
         [this](RollAgain& t, const QTextBlock& at, ListView& v) {
             // The dice are not seeded by the test, so what comes up is not known beforehand. The
             // test therefore compares with the lists it records before and after the command, not
             // with a fixed text.
             const auto cursor = rollLineAgain(t.document(), at, core::processDice(), &v);
             if (cursor)
                 pane->setTextCursor(*cursor); // where the window puts it
             return cursor.has_value();
         }},
        {"roll a scene",
         [this](RollAgain& t, const QTextBlock& at, ListView& v) {
             const auto cursor = rollSceneAgain(t.document(), at, core::processDice(), &v);
             if (cursor)
                 pane->setTextCursor(*cursor);
             return cursor.has_value();
         }},
        {"keep a line", [](RollAgain& t, const QTextBlock& at,
                           ListView& v) { return toggleKeepLine(t.document(), at, &v); }},
        {"keep a scene", [](RollAgain& t, const QTextBlock& at,
                            ListView& v) { return toggleKeepScene(t.document(), at, &v); }},
        {"roll the rest",
         [](RollAgain& t, const QTextBlock&, ListView& v) {
             return rollTheRestAgain(t.document(), core::processDice(), &v).rolled > 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        generate(streetscene::run, settings);
        QApplication::processEvents();
        // The reader is a third of the way down, a few letters into an element, with a word
        // selected, scrolled a little past it; the command acts on a line further down.
        const QTextBlock reading = blockWith(LineRole::SceneElement, 600);
        QTextCursor cursor(reading);
        cursor.setPosition(reading.position() + 3);
        // Anchor 3 and position 7 select four letters. The two differ, so an undo that gave back
        // only the position and lost the selection would be noticed.
        cursor.setPosition(reading.position() + 7, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
        pane->ensureCursorVisible();
        // Moves on from where ensureCursorVisible() left the view. Otherwise an undo that only
        // brought the cursor into sight could land on the same value without having restored the
        // scroll position.
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->value() + 40);
        pane->horizontalScrollBar()->setValue(5);
        QApplication::processEvents();
        const ListView::Place before = view.place();
        ASSERT_GT(before.vertical, 0);
        const std::vector<Paragraph> list = paragraphsOf(document());
        // Keep marks are gathered apart from the text, since a keep can leave the paragraphs
        // equal; the check that the command did something accepts a change in either.
        const auto keptLines = [this] {
            std::vector<bool> kept;
            for (QTextBlock block = document().begin(); block.isValid(); block = block.next())
                kept.push_back(isKept(block));
            return kept;
        };
        const std::vector<bool> kept = keptLines();

        // Element 1200 lies well below the reader's element 600, so the changed line is not the
        // one being read.
        ASSERT_TRUE(c.command(*this, blockWith(LineRole::SceneElement, 1200), view));
        QApplication::processEvents();
        const std::vector<Paragraph> done = paragraphsOf(document());
        const std::vector<bool> keptDone = keptLines();
        ASSERT_TRUE(done != list || keptDone != kept) << "the command changed nothing";
        // These commands leave the text cursor where it is, so the view must not move even before
        // the undo. The two rolls put the cursor on the rolled lines, so they are left out here.
        if (std::string_view(c.name).starts_with("keep") || std::string_view(c.name) == "roll the rest") {
            EXPECT_EQ(view.place().vertical, before.vertical) << "the view moved";
            EXPECT_EQ(view.place().horizontal, before.horizontal) << "the view moved";
        }

        // Through the pane and not the document, unlike the tests above: the document's own undo
        // knows nothing of the scroll position or the selection.
        pane->undo();
        QApplication::processEvents();
        EXPECT_EQ(paragraphsOf(document()), list);
        EXPECT_EQ(keptLines(), kept);
        const ListView::Place after = view.place();
        EXPECT_EQ(after.anchor, before.anchor);
        EXPECT_EQ(after.position, before.position);
        EXPECT_EQ(after.vertical, before.vertical);
        EXPECT_EQ(after.horizontal, before.horizontal);

        pane->redo();
        QApplication::processEvents();
        EXPECT_EQ(paragraphsOf(document()), done);
        EXPECT_EQ(keptLines(), keptDone);
    }
}

// Ctrl+Z and Ctrl+Shift+Z undo and redo the pane's commands wherever the focus is in the
// window, and the undo gives the reader back their place there too.
TEST_F(RollAgain, UndoAndRedoKeysWorkFromAnywhereInTheWindow)
{
    core::Settings settings = busyScenes();
    settings.streetScenesText = "300";
    generate(streetscene::run, settings);
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    PaneView view(*pane);
    const QTextBlock reading = blockWith(LineRole::SceneElement, 500);
    pane->setTextCursor(QTextCursor(reading));
    pane->ensureCursorVisible();
    QApplication::processEvents();
    const ListView::Place before = view.place();
    const std::vector<Paragraph> list = paragraphsOf(document());

    auto* button = form->findChild<QWidget*>(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    // The focus leaves the pane, but the pane's text cursor stays on the element, and that is the
    // line the shortcut has to act on.
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // its scene
    const std::vector<Paragraph> rolled = paragraphsOf(document());
    ASSERT_NE(rolled, list);
    // Without this the view might still be near its old place, and the undo would not have to
    // bring it back.
    pane->verticalScrollBar()->setValue(0); // the reader looks elsewhere meanwhile
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(paragraphsOf(document()), list);
    EXPECT_EQ(view.place().position, before.position);
    EXPECT_EQ(view.place().vertical, before.vertical);
    // The undo restores the place in the pane but must not take the focus away from where the user
    // is working.
    EXPECT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(paragraphsOf(document()), rolled);
}

// Rolled in the window, where the list is laid out anew for the command, Roll the Rest Again
// draws and writes what it does without a view: the same text, origins and marks, and the same
// save, the mirror the save reads included; and the lines keep their origins for the next roll.
TEST_F(RollAgain, RollTheRestInTheViewMakesTheSameListAndSave)
{
    core::Settings settings = busyScenes();
    settings.streetScenesText = "200";
    PaneView view(*pane);
    QTemporaryDir folder;
    // Makes the list from the same settings, keeps the same scene and rolls with the same seed
    // each time, so that the only difference between two calls is the view. Null stands for no
    // view.
    const auto rolled = [&](ListView* in) {
        generate(streetscene::run, settings);
        QApplication::processEvents();
        // One scene is kept so that the roll has lines to leave alone and the result carries keep
        // marks to compare.
        EXPECT_TRUE(toggleKeepScene(document(), blockWith(LineRole::SceneTitle, 3)));
        core::SeededDice dice(11);
        EXPECT_GT(rollTheRestAgain(document(), dice, in).rolled, 0);
        QApplication::processEvents();
        const QString name = folder.filePath(in ? QStringLiteral("view.rtf") : QStringLiteral("none.rtf"));
        saveRtf(document(), name);
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Three results: the paragraphs as shown, the lines with their origins and marks, and the
        // bytes of the saved file.
        return std::tuple{paragraphsOf(document()), linesOf(document(), 0, document().blockCount()),
                          file.readAll()};
    };
    // The call with the view comes second, so its list is the one left in the pane for the last
    // roll of this test.
    const auto withoutView = rolled(nullptr);
    const auto withView = rolled(&view);
    EXPECT_EQ(std::get<0>(withView), std::get<0>(withoutView));
    EXPECT_TRUE(std::get<1>(withView) == std::get<1>(withoutView)) << "origins or marks differ";
    EXPECT_EQ(std::get<2>(withView), std::get<2>(withoutView));
    core::SeededDice dice(3);
    EXPECT_TRUE(rollSceneAgain(document(), blockWith(LineRole::SceneElement, 40), dice, &view));
}

TEST_F(RollAgain, OriginsFollowTheirLinesThroughEditsAboveAndEndWithTheList)
{
    generatePocketsWithASpecialItem(pockets());
    const QTextBlock item = blockWith(LineRole::PocketItem, 3);
    // Remembered so that the item can be recognised after the edits above it have changed its
    // place.
    const QString text = item.text();
    // Lines typed and pasted above, and one deleted above.
    QTextCursor(document().begin()).insertText(QStringLiteral("Notes for tonight\n\n"));
    // Goes in front of the counts line, which is pushed down by two lines, while the items below
    // move with it.
    QTextCursor(blockWith(LineRole::Counts)).insertText(QStringLiteral("first\nsecond\n"));
    QTextCursor remove(document().findBlockByNumber(0));
    // Takes the first typed line out again, so the origins have to follow a removal above them as
    // well as insertions.
    remove.select(QTextCursor::BlockUnderCursor);
    remove.removeSelectedText();
    EXPECT_TRUE(offersToRollLine(text));
    // An edit inside the line keeps its origin; rolling again replaces the whole line.
    QTextBlock edited = blockWith(LineRole::PocketItem, 3);
    // The fourth item by role must still be the one with the remembered text: no origin has
    // slipped to a neighbouring line.
    ASSERT_EQ(edited.text(), text);
    QTextCursor inside(edited);
    inside.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    // Put into the middle of the item by a text cursor and not by keys, this goes with the roll,
    // unlike the notes typed at the ends of an item in an earlier test.
    inside.insertText(QStringLiteral(" (stolen twice) "));
    ScriptedDice dice{d(100, 96)};
    ASSERT_TRUE(rollLineAgain(document(), blockWith(LineRole::PocketItem, 3), dice));
    EXPECT_EQ(blockWith(LineRole::PocketItem, 3).text(), "Special Item*");

    // A new run and Clear leave no origin from before.
    generate(streetscene::run, busyScenes());
    // Asks only that no line still names the pickpocket run; the new list's own origins are
    // expected to be there.
    for (QTextBlock block = document().begin(); block.isValid(); block = block.next())
        EXPECT_FALSE(originOf(block) && originOf(block)->run == core::RunKind::PickingPockets);
    form->document().clear();
    form->document().flush();
    // Even an empty document has a first block, and that block must not keep the origin of the
    // line that stood there.
    EXPECT_FALSE(originOf(document().begin()));
}

TEST_F(RollAgain, TheMenuKeyAndShiftF10OpenTheMenuForTheLineAtTheTextCursor)
{
    generatePocketsWithASpecialItem(pockets());
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    pane->setTextCursor(QTextCursor(blockWith(LineRole::PocketItem, 1)));
    // The modifiers are wrapped in KeyboardModifiers so that both pairs have one type, which the
    // braced list needs.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QString first;
        // Set before the key is sent: the menu runs its own event loop while open, and the timer's
        // call reads and closes it from inside that loop. Without the close the menu would stay
        // open and hold up the test.
        QTimer::singleShot(0, [&first] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                first = menu->actions().value(0)->text();
                menu->close();
            }
        });
        QTest::keyClick(pane, key, modifiers);
        // The text is still empty if no menu opened, so a key that does nothing fails here.
        EXPECT_EQ(first, "Roll This Item Again") << "key " << key;
    }
}

} // namespace
