// A saved list opened again: the same list, alive, as it was saved; and every file that is no
// such list refused with a message, nothing changed.

#include "app/pane/LineOrigin.h"
#include "app/pane/ListHistory.h"
#include "app/pane/OpenList.h"
#include "app/PaneView.h"
#include "app/pane/PaneDocument.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/RollAgain.h"
#include "app/pane/SaveList.h"
#include "app/CommandLine.h"
#include "app/core/BuiltInSecrets.h"
#include "app/core/Dice.h"
#include "app/core/Error.h"
#include "app/core/MemoryDocument.h"
#include "pickpocket/ItemTableFile.h"
#include "pickpocket/ItemTables.h"
#include "pickpocket/PickpocketRun.h"
#include "roll/Roll.h"
#include "streetscene/Rollers.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"

#include "LibreOffice.h"
#include "SecretScenes.h"
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A failed open is noted with EXPECT and the read still runs, so the caller gets an empty string
// and goes on. The bytes come back raw, with no text translation, which lets the tests compare two
// saves byte for byte.
std::string contentsOf(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll().toStdString();
}

// ASSERT needs a void function and returns from here alone: a test calling this goes on after a
// failed open. WriteOnly truncates, so a name can be written again with shorter contents. The
// bytes are flushed and the file closed when the QFile goes out of scope, before the caller opens
// the same path.
void writeFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes over whatever fileName held, then reads it back. The string returned is independent of
// the file, so a test may keep it and reuse the name, as the first test does with list.rtf on each
// pass.
std::string savedBytes(const QTextDocument& document, const QString& fileName, Copy copy = Copy::GameMaster)
{
    saveRtf(document, fileName, copy);
    return contentsOf(fileName);
}

// Filled by position in the tests' braces, so the order of the fields matters: {true, 13, Dock,
// Night, Summer, false} is a street scene list from seed 13 with no extra item. A new field
// belongs at the end, or each of those initialisers has to change.
struct ListRun {
    bool scenes;
    std::uint64_t seed;
    core::Ward ward;
    core::TimeOfDay time;
    core::Season season;
    bool addOne;
};

// A pane as the window has it, a list rolled into it.
struct Pane {
    // The table pointers count for one kind of list each: items is looked at when scenes is false,
    // tables when it is true. A null pointer takes the overload that is given no tables. The one
    // that does not match the kind is ignored without a word.
    explicit Pane(const ListRun& run, const streetscene::StreetTables* tables = nullptr,
                  const pickpocket::ItemTables* items = nullptr)
        : document(view)
    {
        // The same face and size that Opened hands to openList, so the font brings no difference
        // of its own when saves from the two are compared byte for byte.
        edit.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
        core::Settings settings;
        settings.pickpocketWard = settings.sceneWard = run.ward;
        settings.timeOfDay = run.time;
        settings.season = run.season;
        settings.addOneItem = run.addOne;
        // The counts are settings held as text, here six pocket lists and eight street scenes.
        // Both are set whichever kind is rolled, so one Settings serves the two branches below.
        settings.pocketListsText = std::string("6");
        settings.streetScenesText = std::string("8");
        core::SeededDice dice(run.seed);
        if (!run.scenes && items)
            pickpocket::runWith(document, settings, dice, *items);
        else if (!run.scenes)
            pickpocket::run(document, settings, dice);
        else if (tables)
            streetscene::run(document, settings, dice, *tables);
        else
            streetscene::run(document, settings, dice);
        // Comes after the run and before any test reads the text: the constructor leaves a
        // finished list behind it.
        document.flush();
    }
    // Members are built in the order declared, whatever the initialiser list says: the edit, then
    // the view that refers to it, then the document that writes through the view. They are
    // destroyed the other way round, so neither reference outlives its object.
    QTextEdit edit;
    PaneView view{edit};
    PaneDocument document;
};

// What the user adds: a line of their own at the top, and a note typed on a generated line.
void typeInto(QTextDocument& document, int line)
{
    // Lives to the end of the function, so both insertions below are made while it stands.
    const PublicInput input(document);
    QTextCursor(&document).insertText(QStringLiteral("Ask the party about the Ravel ring\n"));
    // The line inserted at the top ends in a newline and pushes the others down by one. What was
    // block 3 when the caller looked it up is block 4 here, hence line + 1; the caller has to add
    // the same one afterwards.
    QTextCursor at(document.findBlockByNumber(line + 1));
    at.movePosition(QTextCursor::EndOfBlock);
    at.insertText(QStringLiteral(" \u2014 she knows the captain"));
}

// Walks the whole document and keeps the latest match. Blocks without an origin, such as a line
// the user typed, are passed over but still counted in the block numbers. Gives -1 when no line
// has the role.
int lastLineOf(const QTextDocument& document, core::LineRole role)
{
    int last = -1;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const auto origin = originOf(block); origin && origin->role == role)
            last = block.blockNumber();
    return last;
}

// Stops at the first match, and gives -1 when there is none. The number is a position, not a
// handle: it goes stale as soon as a line is inserted above.
int firstLineOf(const QTextDocument& document, core::LineRole role)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const auto origin = originOf(block); origin && origin->role == role)
            return block.blockNumber();
    return -1;
}

// The list shown in a pane of its own, to roll its lines again.
struct Opened {
    // openList throws when it refuses a file, so a bad save ends the test here. Of its result just
    // the document is kept. The edit is given it because the tests roll lines through the edit's
    // document.
    explicit Opened(const QString& fileName)
        : document(openList(fileName, QFont(QStringLiteral("Comic Sans MS"), 10)).document)
    {
        edit.setDocument(document.get());
    }
    // Declared before the edit so that it is destroyed after it. QTextEdit does not take ownership
    // of a document set on it, and would otherwise be left showing a deleted one.
    std::unique_ptr<QTextDocument> document;
    QTextEdit edit;
};

// Each run is rolled, typed into, saved and opened, and the two documents are then put through the
// same steps side by side. Equal saves, and equal rolls from equal dice, show that the origins and
// secrets came back along with the text.
TEST(OpenList, ASavedListOpensAsItWasSavedAndRollsAgainAsItWould)
{
    QTemporaryDir folder;
    // Two pocket lists and six scene lists, which between them use seven wards, five times of day
    // and four seasons, with the extra item both on and off. The seeds are fixed, so a failure can
    // be repeated from the seed in the trace.
    const ListRun runs[] = {
        {false, 11, core::Ward::North, core::TimeOfDay::Morning, core::Season::Winter, false},
        {false, 12, core::Ward::Dock, core::TimeOfDay::Night, core::Season::Summer, true},
        {true, 13, core::Ward::Dock, core::TimeOfDay::Night, core::Season::Summer, false},
        {true, 14, core::Ward::CityOfTheDead, core::TimeOfDay::WitchingHour, core::Season::Autumn, true},
        {true, 15, core::Ward::Sea, core::TimeOfDay::Midday, core::Season::Spring, false},
        {true, 16, core::Ward::Trades, core::TimeOfDay::Evening, core::Season::Winter, true},
        {true, 17, core::Ward::Southern, core::TimeOfDay::Night, core::Season::Autumn, false},
        {true, 18, core::Ward::Castle, core::TimeOfDay::Morning, core::Season::Summer, false},
    };
    for (const ListRun& run : runs) {
        SCOPED_TRACE(testing::Message() << "seed " << run.seed);
        Pane pane(run);
        QTextDocument& rolled = *pane.edit.document();
        const core::LineRole role = run.scenes ? core::LineRole::SceneElement : core::LineRole::PocketItem;
        const int line = firstLineOf(rolled, role);
        // Above zero rather than not -1: this rules out a list with no such line and also one that
        // starts with it, since a heading is expected at block 0.
        ASSERT_GT(line, 0);
        typeInto(rolled, line);
        const QString file = folder.filePath(QStringLiteral("list.rtf"));
        const std::string saved = savedBytes(rolled, file);
        // Taken now, because the rolls further down change the pane's document. The copy saved
        // from the opened list is compared with this one before any line is rolled.
        const std::string players =
            savedBytes(rolled, folder.filePath(QStringLiteral("players.rtf")), Copy::Players);

        Opened opened(file);
        EXPECT_EQ(opened.document->toPlainText(), rolled.toPlainText());
        // Asks more than the line above: equal plain text would still pass if formatting or the
        // data behind the lines had been lost, while the bytes of a second save would differ.
        EXPECT_EQ(savedBytes(*opened.document, folder.filePath(QStringLiteral("again.rtf"))), saved);
        EXPECT_EQ(
            savedBytes(*opened.document, folder.filePath(QStringLiteral("players again.rtf")), Copy::Players),
            players);
        // The first block is the line typed at the top. It was saved next to generated lines, and
        // must not come back as one that can be rolled.
        EXPECT_FALSE(originOf(opened.document->begin())) << "the user's own line took an origin";

        // The noted line, and the one after it, rolled again with the same dice, before and after.
        for (const int k : {line + 1, lastLineOf(rolled, role)}) {
            // Two dice from one seed, one for each document. A single one shared by both would
            // have moved on after the first roll and given the second document another result. For
            // seed 11 both start from 111.
            core::SeededDice before(run.seed + 100), after(run.seed + 100);
            ASSERT_TRUE(rollLineAgain(*pane.edit.document(), rolled.findBlockByNumber(k), before));
            ASSERT_TRUE(rollLineAgain(*opened.edit.document(), opened.document->findBlockByNumber(k), after));
            EXPECT_EQ(opened.document->findBlockByNumber(k).text(), rolled.findBlockByNumber(k).text());
        }
        // The generated part of the line is replaced by the roll, while the words typed behind it
        // have to survive. Block line + 1 is the noted line, as the line typed at the top moved it
        // down by one.
        EXPECT_TRUE(opened.document->findBlockByNumber(line + 1).text().endsWith(u"she knows the captain"))
            << "the typed note went with the roll";
        // Compared once both lines have been rolled in both documents, so what the rolls wrote
        // behind the text is checked as well, not just the words.
        EXPECT_EQ(savedBytes(*opened.document, folder.filePath(QStringLiteral("rolled.rtf"))),
                  savedBytes(rolled, folder.filePath(QStringLiteral("rolled before.rtf"))));
    }
}

TEST(OpenList, ALineFromATableOfOnesOwnRollsAgainFromTheFilesTable)
{
    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("my dock.txt"));
    // Three rows under [any] and nothing else, so any text drawn from this table is known in
    // advance and can be compared whole.
    writeFile(table, "ward: dock\n[any]\nA heron on a bollard\nA gull on a mast\nA crab in a boot\n");
    streetscene::StreetTables tables;
    tables.load({QFile::encodeName(table).toStdString()}, core::ReadRule::RegularOnly);
    Pane pane({true, 21, core::Ward::Dock, core::TimeOfDay::Night, core::Season::Summer, false}, &tables);
    const QString file = folder.filePath(QStringLiteral("herons.rtf"));
    const std::string saved = savedBytes(*pane.edit.document(), file);
    // A precondition for the rest: with no heron in the save, seed 21 would have drawn nothing
    // recognisable from the table and the rolls below would prove little.
    ASSERT_NE(saved.find("A heron on a bollard"), std::string::npos);
    // Done before opening. With the table gone from the disk and the loaded set back to the
    // built-in one, the rows rolled below have to come out of the saved list itself.
    QFile::remove(table);
    tables.useBuiltIn();

    Opened opened(file);
    EXPECT_EQ(savedBytes(*opened.document, folder.filePath(QStringLiteral("again.rtf"))), saved);
    const int line = firstLineOf(*opened.document, core::LineRole::SceneElement);
    // One line is rolled five times over, so each roll also starts from the result of the one
    // before. The text must equal a row exactly, which would catch remains of the earlier draw.
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        core::SeededDice dice(seed);
        ASSERT_TRUE(rollLineAgain(*opened.edit.document(), opened.document->findBlockByNumber(line), dice));
        const QString text = opened.document->findBlockByNumber(line).text();
        EXPECT_TRUE(text == u"A heron on a bollard" || text == u"A gull on a mast" ||
                    text == u"A crab in a boot")
            << text.toStdString();
    }
}

// Pocket item tables of one's own, with few enough rows that every draw from them is known.
constexpr char kMyCommon[] =
    "# the common items of my pockets\ntable: common\n01-50 A heron feather\n51-100 A gull's egg\n";
// One row covers 01-100, so every draw of a valuable is a pearl. The part in braces is filled in
// when the row is rolled, which gives a text such as "A pearl worth 14 gp."
constexpr char kMyValuables[] = "table: valuables\n01-100 A pearl worth {amount 10-20} gp.\n";

// The pearl's amount differs from roll to roll, so just the two ends of that text are compared.
// "Special Item*" is in neither table and is accepted as a draw in its own right.
bool drawnFromMyItemTables(const QString& text)
{
    return text == u"A heron feather" || text == u"A gull's egg" || text == u"Special Item*" ||
           (text.startsWith(u"A pearl worth ") && text.endsWith(u" gp."));
}

TEST(OpenList, APocketItemFromItemTablesOfOnesOwnRollsAgainFromTheFilesTables)
{
    QTemporaryDir folder;
    pickpocket::ItemTables items;
    // Both kinds are loaded together, parsed from memory. The second argument of parseItemTable is
    // the name the table goes by, and the save is searched for that name below.
    items.load({pickpocket::parseItemTable(kMyCommon, "my common.txt"),
                pickpocket::parseItemTable(kMyValuables, "my valuables.txt")});
    Pane pane({false, 31, core::Ward::Dock, core::TimeOfDay::Night, core::Season::Summer, false}, nullptr,
              &items);
    const QString file = folder.filePath(QStringLiteral("herons.rtf"));
    const std::string saved = savedBytes(*pane.edit.document(), file);
    // The table travels as a group of its own, the name first and then the text, a newline written
    // as \'0a. The \* at its head marks the group as one that an RTF reader may skip when it does
    // not know it.
    for (const char* carried :
         {"{\\*\\vmtable0 my common.txt\\'0a# the common items", "my valuables.txt", " c0 v1}"})
        EXPECT_NE(saved.find(carried), std::string::npos) << carried;
    const std::string players =
        savedBytes(*pane.edit.document(), folder.filePath(QStringLiteral("p.rtf")), Copy::Players);
    // "table: " comes from the text of the tables and not from a pocket, so its absence shows that
    // the contents stayed out of the players' copy as well as the names.
    for (const char* data : {"vmtable", "my common.txt", "table: "})
        EXPECT_EQ(players.find(data), std::string::npos) << data;
    items.useBuiltIn(); // what the window's Use Built-in Tables does

    Opened opened(file);
    EXPECT_EQ(opened.document->toPlainText(), pane.edit.document()->toPlainText());
    EXPECT_EQ(savedBytes(*opened.document, folder.filePath(QStringLiteral("again.rtf"))), saved);
    const int first = firstLineOf(*opened.document, core::LineRole::PocketItem);
    const int last = lastLineOf(*opened.document, core::LineRole::PocketItem);
    // Two different lines are needed, as the loop goes from one to the other. This also stops the
    // test when no pocket item was found, since both numbers would then be -1.
    ASSERT_GT(last, first);
    int pearls = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Even seeds roll the first item and odd seeds the last, twenty rolls each, so two lines
        // far apart are both shown to reach the tables carried in the file.
        const int line = seed % 2 == 0 ? first : last;
        core::SeededDice dice(seed);
        ASSERT_TRUE(rollLineAgain(*opened.edit.document(), opened.document->findBlockByNumber(line), dice));
        const QString text = opened.document->findBlockByNumber(line).text();
        EXPECT_TRUE(drawnFromMyItemTables(text)) << text.toStdString();
        // Counted because the check above would also pass if each roll came from the common table.
        // At least one pearl in forty shows that the valuables were carried and are drawn from.
        pearls += text.startsWith(u"A pearl") ? 1 : 0;
    }
    EXPECT_GT(pearls, 0) << "no roll reached the valuables";
}

// Takes a good save and puts another text in the place of its table, leaving the lines that draw
// on it alone. The refusal then comes from the table and from nothing else in the file.
TEST(OpenList, AListWhoseItemTableDoesNotReadOrIsOfTheOtherKindIsRefusedNamingTheFile)
{
    QTemporaryDir folder;
    pickpocket::ItemTables items;
    items.load({pickpocket::parseItemTable(kMyCommon, "my common.txt")});
    Pane pane({false, 32, core::Ward::North, core::TimeOfDay::Night, core::Season::Summer, false}, nullptr,
              &items);
    const std::string saved = savedBytes(*pane.edit.document(), folder.filePath(QStringLiteral("good.rtf")));
    const std::string header = "{\\*\\vmtable0 my common.txt\\'0a";
    const std::size_t table = saved.find(header);
    ASSERT_NE(table, std::string::npos);
    // The table's text runs from just behind the newline that ends its name to the brace that
    // closes the group. Both offsets are into the untouched save, so they hold for each case.
    const std::size_t text = table + header.size();
    const std::size_t end = saved.find("}\n", text);
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"table: common\n01-50 A heron feather\n",
         "bad.rtf: the common items table 'my common.txt' it holds does not read (my common.txt:"},
        {"table: valuables\n01-100 A pearl\n",
         "bad.rtf: line 1 draws its common items from 'my common.txt', which is a table of valuables"},
        {"ward: dock\n[any]\nA heron\n",
         "bad.rtf: the common items table 'my common.txt' it holds does not read"},
    };
    for (const Case& c : cases) {
        // Newlines are the one thing escaped. That is enough for these three texts; one with a
        // backslash or a brace would need those escaped too, or the group would end in the wrong
        // place.
        std::string escaped; // as the writer writes a table's text
        for (const char ch : std::string_view(c.text))
            escaped += ch == '\n' ? std::string("\\'0a") : std::string(1, ch);
        // A fresh copy for each case: replace changes the length, and in a string already altered
        // the offsets would no longer fit.
        std::string bytes = saved;
        bytes.replace(text, end - text, escaped);
        const QString file = folder.filePath(QStringLiteral("bad.rtf"));
        writeFile(file, QByteArray::fromStdString(bytes));
        try {
            openList(file, QFont(QStringLiteral("Comic Sans MS"), 10));
            // Reached when openList returns instead of throwing, so a file wrongly taken in fails
            // the test rather than passing it silently.
            ADD_FAILURE() << "opened with " << c.text;
        } catch (const core::Error& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match at the very start alone, so this reads
            // "begins with". The end of the message is left free: the first case breaks off after
            // "my common.txt:", before the place in the table.
            EXPECT_EQ(message.rfind(folder.path().toStdString() + "/" + c.message, 0), 0u) << message;
        }
    }
}

TEST(OpenList, AFileWithoutTheProgramsDataOpensAsPlainLinesWithTheBuiltInTablesSecretsMarkedAgain)
{
    QTemporaryDir folder;
    const QFont font(QStringLiteral("Comic Sans MS"), 10);
    const QString file = folder.filePath(QStringLiteral("plain.rtf"));
    // The space behind a control word belongs to the word, not to the text. In "\b0  dead!" the
    // first space ends \b0 and the second is printed, which gives "actually dead!" with one space.
    // The secret thus runs across a change to bold and back, and must still be found as one.
    writeFile(file, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 First line\\par\n"
                    "\\b0 Beggar (Thief level 3)\\par\n"
                    "Sleeping adventurer (This NPC is \\b actually\\b0  dead!)\\par\n}");
    OpenedList opened = openList(file, font);
    EXPECT_TRUE(opened.plainLines);
    // The thief's level and the dead adventurer, one on each of two lines. The first line has
    // nothing in brackets and adds none.
    EXPECT_EQ(opened.secretsFound, 2u);
    EXPECT_EQ(opened.document->toPlainText(),
              QStringLiteral(
                  "First line\nBeggar (Thief level 3)\nSleeping adventurer (This NPC is actually dead!)\n"));
    for (QTextBlock block = opened.document->begin(); block.isValid(); block = block.next())
        EXPECT_FALSE(originOf(block));
    // The space before the bracket goes with the secret: "Beggar (Thief level 3)" comes out as
    // "Beggar", with nothing trailing.
    EXPECT_EQ(playersCopy(*opened.document)->toPlainText(),
              QStringLiteral("First line\nBeggar\nSleeping adventurer\n"));

    // Saved by the game master, the file carries the secrets as data of its own.
    const QString saved = folder.filePath(QStringLiteral("saved.rtf"));
    saveRtf(*opened.document, saved);
    OpenedList again = openList(saved, font);
    // The list began as plain lines, but its save carries data, so it no longer counts as plain.
    // No secret is looked for by its form this time, hence the zero, and the equal players' copies
    // show that the marks came in from the data.
    EXPECT_FALSE(again.plainLines);
    EXPECT_EQ(again.secretsFound, 0u);
    EXPECT_EQ(playersCopy(*again.document)->toPlainText(), playersCopy(*opened.document)->toPlainText());

    // Nothing to find: plain lines all the same.
    writeFile(file, "{\\rtf1\\ansi Cleric (Oghma - level 3)\\par\n}");
    // A cleric written "(Oghma - level 3)" is not one of the secret forms, unlike "(Cleric of
    // ...". plainLines is still true, so it tells how the file was read and does not depend on
    // what was found.
    opened = openList(file, font);
    EXPECT_TRUE(opened.plainLines);
    EXPECT_EQ(opened.secretsFound, 0u);
}

// Compares two separate sources: the spans the rollers marked while writing, and those
// builtInSecrets finds from the text alone. A new wording in a roller's secrets has to be matched
// there, or this test fails.
TEST(OpenList, TheBuiltInTablesSecretsAreFoundAgainExactlyAsTheRollersMarkedThem)
{
    // Every ward, by day and by night, long enough for every kind of secret to come up: the
    // forms looked for in plain lines give the spans the rollers gave, no more, no fewer.
    std::map<std::string, int> seen;
    int wrong = 0;
    // Seven wards, two times of day and twenty seeds make 280 runs of 40 scenes. The cast takes 0
    // to 6 as the values of Ward, so a ward added beyond those is not covered until the bound is
    // raised.
    for (int ward = 0; ward < 7; ++ward) {
        for (const core::TimeOfDay time : {core::TimeOfDay::Morning, core::TimeOfDay::Night}) {
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                core::Settings settings;
                settings.sceneWard = core::Ward(ward);
                settings.timeOfDay = time;
                settings.addOneItem = true;
                settings.streetScenesText = std::to_string(40); // not from a literal, of which GCC 12 warns falsely here
                core::MemoryDocument rolled;
                core::SeededDice dice(seed);
                streetscene::run(rolled, settings, dice);
                for (const core::Line& line : rolled.lines()) {
                    std::size_t found = 0;
                    // The count goes up on a mismatch alone, as && stops before it when the spans
                    // agree. Every mismatch is counted but just the first five are printed, so one
                    // changed wording does not flood the log.
                    if (core::builtInSecrets(line.text, found) != line.secrets && ++wrong <= 5)
                        ADD_FAILURE() << line.text;
                    EXPECT_EQ(found, line.secrets.size()) << line.text;
                    // Counts the lines in which each form turned up. Without it the comparison
                    // would pass just as well on lists that held no secrets.
                    for (const char* form :
                         {"(Thief level ", " and Thief level ", "(Cleric of ", "actually dead"})
                        if (line.text.find(form) != std::string::npos)
                            ++seen[form];
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // A form that was not met has no entry in the map; operator[] makes one with zero, so the
    // check fails with a message naming the form.
    for (const char* form : {"(Thief level ", " and Thief level ", "(Cleric of ", "actually dead"})
        EXPECT_GT(seen[form], 0) << "no line with " << form;
    // Every god the evil cleric's roller names, rolled or not.
    ASSERT_EQ(core::kEvilGods.size(), streetscene::kEvilClerics.size());
    // Compared by index, so both lists must name the gods in the same order, and the sizes are
    // asserted first to keep the index in range. A god reads " (Cleric of NAME - level " with the
    // roller, and as the bare name in kEvilGods.
    for (std::size_t i = 0; i < core::kEvilGods.size(); ++i)
        EXPECT_EQ(" (Cleric of " + std::string(core::kEvilGods[i]) + " - level ",
                  streetscene::kEvilClerics[i]);
}

// Each refused with a message naming the file, and the window's lists as they were.
class OpenListWindow : public MainWindowTest {
protected:
    // Opens the files as the window does, answering any error box; the messages shown.
    QStringList openAnswering(const QStringList& files)
    {
        // openFiles does not return while an error box is up. The timer ticks inside the box's own
        // event loop, every 20 ms, notes the text and closes the box, so files with an error each
        // leave one entry in order.
        QStringList errors;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text shown has zero-width spaces in it. They are taken out so that a path
                // can be found in the message as it was given.
                errors << box->text().remove(QChar(0x200b));
                box->accept();
            }
        });
        answer.start(20);
        form->openFiles(files);
        return errors;
    }

    // The fixture is built anew for each test, so each has an empty folder of its own, which is
    // deleted with its contents when the test ends.
    QTemporaryDir folder;
};

TEST_F(OpenListWindow, EveryFileThatIsNoListIsRefusedNamedAndNothingChanges)
{
    // Button2 rolls street scenes, which gives the save the "vmline element" group that one of the
    // cases below alters.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    const QString good = folder.filePath(QStringLiteral("good.rtf"));
    saveRtf(*pane->document(), good);
    const std::string whole = contentsOf(good);

    struct Case {
        // Becomes the trace message, so a failure inside the loop says which kind of file it was.
        const char* name;
        // A function rather than a path, so that a file is made when its turn comes, just before
        // it is opened.
        std::function<QString()> make;
        const char* why; // a part of the message
    };
    const auto named = [this](const char* name, const QByteArray& bytes) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        writeFile(path, bytes);
        return path;
    };
    const Case cases[] = {
        {"truncated",
         [&] { return named("cut.rtf", QByteArray::fromStdString(whole.substr(0, whole.size() / 2))); }, ""},
        {"data that does not fit the text",
         [&] {
             std::string bad = whole;
             const std::size_t at = bad.find("{\\*\\vmline element}");
             // 19 is the length of the group being replaced, braces included. The new group is
             // well formed, and a range up to 900 is more than the line's text has room for, so
             // the fault shows when the data is set against the text.
             bad.replace(at, 19, "{\\*\\vmline element s0-900}");
             return named("unfit.rtf", QByteArray::fromStdString(bad));
         },
         ""},
        {"binary",
         [&] {
             // The literal is split because a hex escape takes in every hex digit that follows:
             // "\x7fE" would be read as one number. The length is given since the bytes hold
             // zeros, at which a plain C string would end.
             return named("binary.rtf", QByteArray("\x7f"
                                                   "ELF\x02\x01\x01\0\0\0\0",
                                                   12));
         },
         ""},
        {"2 GB sparse",
         [&] {
             const QString path = folder.filePath(QStringLiteral("huge.rtf"));
             writeFile(path, "{\\rtf1");
             // Lengthens the file to 2,147,483,648 bytes without writing them, so it takes up next
             // to no disk. off_t is applied before the shift because 2 << 30 does not fit a 32-bit
             // int.
             EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(2) << 30), 0);
             return path;
         },
         "larger than"},
        {"FIFO",
         [&] {
             const QString path = folder.filePath(QStringLiteral("fifo.rtf"));
             // No one writes to this FIFO. An ordinary open for reading would wait for a writer
             // and hang the test, so the refusal has to come from the kind of file, before any
             // read.
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         },
         "FIFO"},
        {"device", [] { return QStringLiteral("/dev/zero"); }, "device"},
        {"word processor's picture",
         [&] {
             return named("picture.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 A map:\\par\n"
                                         "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}\\par\n}");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        // Taken after the file is made and before it is opened, so the comparisons below see what
        // the opening did and nothing more.
        const std::size_t lists = form->history().size();
        const QTextDocument* shown = pane->document();
        const QStringList errors = openAnswering({path});
        // Stops here unless there was exactly one message, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(path)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.why))) << errors[0].toStdString();
        EXPECT_EQ(form->history().size(), lists);
        // The same object and not merely equal text: a refused file must not swap the document
        // shown for a copy.
        EXPECT_EQ(pane->document(), shown);
        EXPECT_EQ(contentsOf(good), whole) << "the list shown changed";
    }
}

TEST_F(OpenListWindow, AFileWithoutReadPermissionIsRefused)
{
    // File permissions do not hold root back, so as root the open would succeed and there would be
    // no refusal to look at.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const QString path = folder.filePath(QStringLiteral("secret.rtf"));
    writeFile(path, "{\\rtf1 x\\par}");
    // Leaves the owner the right to write and no right to read. The file still exists and has the
    // right ending, so the refusal is about permission and nothing else.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const QStringList errors = openAnswering({path});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(path) && errors[0].contains(u"Permission denied"))
        << errors[0].toStdString();
}

TEST_F(OpenListWindow, OpenedListsComeInAtTheNewestEndNamedAndOneRefusedLeavesTheRest)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    const QString tonight = folder.filePath(QStringLiteral("tonight.rtf"));
    saveRtf(*pane->document(), tonight);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    const QString json = folder.filePath(QStringLiteral("docks.json"));
    roll::StringSink rolled;
    // The program's own JSON for two dock scenes from seed 5, written into memory, so the test
    // needs no sample file that could fall behind the format.
    roll::writeList(roll::parseArguments({"scenes", "--ward", "dock", "--count", "2", "--format", "json"}), 5,
                    rolled);
    writeFile(json, QByteArray::fromStdString(rolled.text()));
    form->history().showPrevious(); // opening goes at the newest end whichever list is shown

    // The absent file stands between the two good ones, so docks.json opening shows that a refusal
    // does not end the batch.
    const QStringList errors = openAnswering({tonight, folder.filePath(QStringLiteral("missing.rtf")), json});
    EXPECT_EQ(errors.size(), 1);
    ListHistory& history = form->history();
    // Two lists rolled and two opened; the refused one takes no place. Indexes run from the
    // oldest, so the last one opened is number 3, and it is the one shown.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history.shownIndex(), 3u);
    EXPECT_EQ(history.name(2), QStringLiteral("tonight.rtf"));
    EXPECT_EQ(history.name(3), QStringLiteral("docks.json"));
    // The list rolled second is still at index 1, although the first was being shown when the
    // files were opened: the new ones went behind it and did not take its place.
    EXPECT_TRUE(history.name(1).startsWith(QStringLiteral("Street scenes for North Ward \u2014 ")))
        << history.name(1).toStdString();
    EXPECT_TRUE(pane->toPlainText().startsWith(QStringLiteral("Street scenes for Dock Ward\n")));
    EXPECT_TRUE(rollChoicesAt(pane->document()->findBlockByNumber(4)).line)
        << "the JSON's lines came in dead";

    // The Lists submenu: Open List..., then the lists newest first, the shown one checked.
    std::unique_ptr<QMenu> menu(pane->createMenu(pane->textCursor()));
    QMenu* lists = nullptr;
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == u"Lists")
            lists = action->menu();
    ASSERT_NE(lists, nullptr);
    // value(0) gives null for an empty submenu where at(0) would stop the program, so the test
    // fails cleanly.
    EXPECT_EQ(lists->actions().value(0), form->openListAction());
    EXPECT_EQ(form->openListAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(form->loadTablesAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    QStringList names;
    QAction* second = nullptr;
    // The lists are the checkable entries; Open List... is not, and is passed over. The star marks
    // the checked one, so order and check are compared in a single string.
    for (QAction* action : lists->actions())
        if (action->isCheckable()) {
            names << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
            if (action->text() == u"tonight.rtf")
                second = action;
        }
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[0], QStringLiteral("docks.json *"));
    EXPECT_EQ(names[1], QStringLiteral("tonight.rtf"));
    ASSERT_NE(second, nullptr);
    // "tonight.rtf" is second in the menu and at index 2 in the history, as the menu runs newest
    // first and the history oldest first. The saved bytes then confirm that the right list came
    // up.
    second->trigger();
    EXPECT_EQ(history.shownIndex(), 2u);
    EXPECT_EQ(savedBytes(*pane->document(), folder.filePath(QStringLiteral("again.rtf"))),
              contentsOf(tonight));

    // Save offers the opened file's name; a JSON file's as Rich Text.
    EXPECT_EQ(saveNameFor(json), folder.filePath(QStringLiteral("docks.rtf")));
    QString offered;
    // Queued before the click: Button5Click waits in the dialog's event loop, and the call runs
    // there. Set up after the click it would come too late. Rejecting leaves nothing saved.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    form->Button5Click();
    EXPECT_EQ(offered, tonight);
}

TEST_F(OpenListWindow, EveryNameTypedIntoTheOpenListDialogOpensOrIsRefusedByName)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    const QStringList good{QStringLiteral("a.rtf"), QStringLiteral("b.rtf"), QStringLiteral("c.rtf"),
                           QStringLiteral("d.rtf"), QStringLiteral("e.rtf"), QStringLiteral("f.rtf")};
    for (const QString& name : good)
        saveRtf(*pane->document(), folder.filePath(name));
    const QString fifo = folder.filePath(QStringLiteral("fifo.rtf"));
    // Made directly and not through the dialog, as a name that the folder shows like the others
    // and that cannot be opened as a list.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::size_t lists = form->history().size();
    QFileDialog* dialog = form->OpenDialog2();
    dialog->setDirectory(folder.path());
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);

    // Given in the name box once the dialog shows the folder, in quotes, the FIFO among them,
    // as a user gives several names; the dialog then has the files it shows selected.
    // The names are set in one go rather than typed key by key: typed, they bring up the name
    // box's completion list, which under load can take the Enter meant for the dialog. Should
    // the dialog still be open twenty seconds on, the test says so and closes it rather than hang.
    QStringList errors;
    bool asked = false;
    // Counts the ticks on which the dialog is up and there is nothing to do. At 20 ms a tick, a
    // thousand of them are the twenty seconds.
    int ticks = 0;
    bool stillOpen = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Asked before the file dialog, so an error box is answered whenever one is the active
        // window.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            errors << box->text().remove(QChar(0x200b));
            box->accept();
        } else if (modal == dialog && !asked && model->rowCount(model->index(folder.path())) >= 6) {
            asked = true;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Returns from the lambda and not from the test. The dialog stays open in that case,
            // and the tick limit below closes it.
            ASSERT_NE(name, nullptr);
            name->setFocus();
            name->setText(QStringLiteral("\"a.rtf\" \"b.rtf\" \"fifo.rtf\" \"c.rtf\" \"d.rtf\" "
                                         "\"e.rtf\" \"f.rtf\""));
            QTest::keyClick(name, Qt::Key_Return);
        } else if (modal == dialog && ++ticks > 1000) {
            stillOpen = true;
            dialog->reject();
        }
    });
    answer.start(20);
    // Comes back when the dialog has closed and the files have been dealt with, error box
    // included, so the results can be read at once.
    form->openListAction()->trigger();
    answer.stop();
    ASSERT_FALSE(stillOpen) << (asked ? "the dialog took no Enter on the names given"
                                      : "the dialog never showed the folder's files");
    ASSERT_TRUE(asked) << "Open List... showed no file dialog";
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].contains(fifo) && errors[0].contains(u"FIFO")) << errors[0].toStdString();
    // The FIFO was third of seven, and the four names behind it opened all the same, in the order
    // typed. The names then sit one after another from the old size upwards.
    ASSERT_EQ(form->history().size(), lists + good.size());
    for (qsizetype i = 0; i < good.size(); ++i)
        EXPECT_EQ(form->history().name(lists + std::size_t(i)), good[i]);
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("6 lists opened."));
}

TEST_F(OpenListWindow, SavePlayersCopyOffersTheShownListsOwnNameAndAsksBeforeReplacingAListWithSecrets)
{
    // Answers the save dialog with a name, or Cancel without one, noting what it offered and
    // every other window that came up; the question before replacing is answered as asked.
    struct Answered {
        QString offered;
        QStringList others;
    };
    // Set replace to answer the question with BitBtn1; by default BitBtn2 is clicked, which
    // cancels. An empty name rejects the dialog, which shows what it offers without writing
    // anything.
    const auto savePlayers = [this](const QString& name, bool replace = false) {
        Answered answered;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog may still be the active modal one before it is shown or as it closes; such
            // a tick is let go, so no window is noted or answered twice.
            if (!modal || !modal->isVisible())
                return;
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                answered.offered = dialog->selectedFiles().value(0);
                if (name.isEmpty()) {
                    dialog->reject();
                } else { // typed into the name box, as a user gives it
                    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
                    // QFileDialog makes accept() protected while QDialog has it public. The call
                    // is virtual, so through the base pointer the file dialog's own version still
                    // runs, with its checks on the name.
                    static_cast<QDialog*>(dialog)->accept();
                }
            } else {
                answered.others << modal->objectName();
                modal
                    ->findChild<QPushButton*>(replace ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2"))
                    ->click();
            }
        });
        answer.start(20);
        form->SavePlayersCopy();
        return answered;
    };

    // A seed and settings kept for lists with secrets in them. Without a secret in the list, the
    // question before replacing would have no cause to come up.
    core::SeededDice dice(kSecretScenesSeed);
    form->document().clear();
    streetscene::run(form->document(), secretScenes("20"), dice);
    form->document().flush();
    // The game master's list saved under another name first: the players' copy of the list
    // shown is offered beside it, not beside that one.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("rr")));
    const QString r8 = folder.filePath(QStringLiteral("rr/r8.rtf"));
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(r8);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    form->Button5Click();
    ASSERT_TRUE(QFile::exists(r8));
    // The players' name is the game master's with " (players)" put before the ending, in the same
    // folder. Called without a name, this looks at the offer and cancels.
    EXPECT_EQ(savePlayers({}).offered, folder.filePath(QStringLiteral("rr/r8 (players).rtf")));

    const QString tonight = folder.filePath(QStringLiteral("tonight.rtf"));
    // Written past the window, which learns of this file when it is opened below. The bytes are
    // kept to tell later whether Cancel left it alone.
    saveRtf(*pane->document(), tonight);
    const std::string gm = contentsOf(tonight);
    // Named as on a command line, relative to the folder the program started in: offered in
    // that folder, wherever the dialog was left.
    const QString started = QDir::currentPath();
    // The current folder belongs to the whole process, so it is changed for the opening alone and
    // put back at once. By the time the name is offered, "tonight.rtf" no longer leads there from
    // the current folder, so the full path must have been settled on opening.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    form->openFiles({QStringLiteral("tonight.rtf")});
    ASSERT_TRUE(QDir::setCurrent(started));
    // Leaves the dialog in another folder on purpose: an offer taken from where the dialog stood
    // would come out under rr and fail the check.
    form->SaveDialog1()->setDirectory(folder.filePath(QStringLiteral("rr")));
    EXPECT_EQ(savePlayers({}).offered, folder.filePath(QStringLiteral("tonight (players).rtf")));

    // A new file, and the players' copy saved over again: no question.
    const QString players = folder.filePath(QStringLiteral("tonight (players).rtf"));
    EXPECT_TRUE(savePlayers(players).others.isEmpty());
    // The second time the file exists, but what it holds is a players' copy with no secrets to
    // lose, so it is replaced unasked.
    EXPECT_TRUE(savePlayers(players).others.isEmpty());
    const std::string playersBytes = contentsOf(players);
    EXPECT_EQ(playersBytes.find("(Thief level"), std::string::npos);

    // Over the game master's list: asked, Cancel keeps it, OK replaces it.
    EXPECT_EQ(savePlayers(tonight).others, QStringList{"frmReplaceSecrets"});
    // Cancel has to leave the file as it was, byte for byte. After OK it equals the players' copy
    // saved before, since the same list is still shown.
    EXPECT_EQ(contentsOf(tonight), gm);
    EXPECT_EQ(savePlayers(tonight, true).others, QStringList{"frmReplaceSecrets"});
    EXPECT_EQ(contentsOf(tonight), playersBytes);

    // The game master's own save over a file asks nothing, as ever.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(r8);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    form->Button5Click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The marker is part of the game master's save. Finding it shows that r8 was written whole,
    // with its data, and not as a copy for the players.
    EXPECT_NE(contentsOf(r8).find("vellmarchlist"), std::string::npos);
}

TEST_F(OpenListWindow, ListsOfOneNameAreNumberedAndTheStatusBarSaysWhatOpenedAndWhichListIsShown)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    const QString tonight = folder.filePath(QStringLiteral("tonight.rtf"));
    saveRtf(*pane->document(), tonight);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("old")));
    const QString older = folder.filePath(QStringLiteral("old/tonight.rtf"));
    saveRtf(*pane->document(), older);
    ListHistory& history = form->history();
    const std::size_t rolled = history.size();

    // The first file twice and then another of the same name from a different folder: the number
    // goes by the name alone, so the same file and a different one are treated alike.
    const struct {
        QString file;
        const char* name;
    } opened[] = {{tonight, "tonight.rtf"}, {tonight, "tonight.rtf (2)"}, {older, "tonight.rtf (3)"}};
    for (const auto& open : opened) {
        EXPECT_TRUE(openAnswering({open.file}).isEmpty());
        EXPECT_EQ(history.name(history.shownIndex()).toStdString(), open.name);
        EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), std::string(open.name) + " opened.");
    }
    // Opening a file that is already open adds a list again; it does not go back to the one opened
    // before.
    ASSERT_EQ(history.size(), rolled + 3);
    // Several at once are numbered in turn, each after the highest kept.
    EXPECT_TRUE(openAnswering({tonight, tonight}).isEmpty());
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("2 lists opened."));
    // The highest kept was (3), so the two became (4) and (5), and the message gives their number
    // in place of their names.
    EXPECT_EQ(history.name(history.size() - 1), QStringLiteral("tonight.rtf (5)"));

    // Going back and forth says which list is shown, by shortcut, button or menu alike.
    const QString total = QString::number(history.size());
    // From the newest list, one step back. With one list rolled and five opened, this reads "List
    // 5 of 6": places are counted from one, while the history's indexes start at zero.
    form->previousListAction()->trigger();
    EXPECT_EQ(form->statusBar()->currentMessage(),
              QStringLiteral("List %1 of %2: tonight.rtf (4)").arg(history.size() - 1).arg(total));
    form->previousListAction()->trigger();
    // Back to (3) and forward to (4) again, so the same message as before now comes from the
    // action for the next list.
    form->nextListAction()->trigger();
    EXPECT_EQ(form->statusBar()->currentMessage(),
              QStringLiteral("List %1 of %2: tonight.rtf (4)").arg(history.size() - 1).arg(total));
    form->showList(0);
    EXPECT_EQ(form->statusBar()->currentMessage(),
              QStringLiteral("List 1 of %1: ").arg(total) + history.name(0));
}

TEST_F(OpenListWindow, TheOldestListGoingForANewOneIsSaidInTheStatusBar)
{
    auto* button = form->findChild<QPushButton*>(QStringLiteral("Button1"));
    // Fills the history to its limit exactly, so nothing has been dropped yet and the next roll is
    // the first that costs a list.
    for (std::size_t i = 0; i < ListHistory::kMaxLists; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
    // Read before the click, because afterwards index 0 is the list that followed it.
    const QString oldest = form->history().name(0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(form->statusBar()->currentMessage(),
              QStringLiteral("The oldest list of the session, %1, is no longer kept.").arg(oldest));

    // A list opened says so, and still that the oldest went for it.
    const QString file = folder.filePath(QStringLiteral("tonight.rtf"));
    saveRtf(*pane->document(), file);
    // Asked again, since the earlier oldest list is gone and another stands at index 0. The saving
    // above went past the history and moved nothing.
    const QString next = form->history().name(0);
    EXPECT_TRUE(openAnswering({file}).isEmpty());
    EXPECT_EQ(form->statusBar()->currentMessage(),
              QStringLiteral("tonight.rtf opened. The oldest list of the session, %1, is no longer kept.")
                  .arg(next));
}

TEST_F(OpenListWindow, DroppedFilesOpenAndDroppedTextIsWrittenIn)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    const QString file = folder.filePath(QStringLiteral("dropped.rtf"));
    saveRtf(*pane->document(), file);
    const std::size_t lists = form->history().size();
    // Plays a drop by hand: first the entry, then the drop, both sent to the viewport, which is
    // where a scrolling widget gets its mouse and drag events. Gives back whether the drop was
    // accepted.
    const auto drop = [this](QMimeData& data) {
        const QPoint at = pane->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &dropped);
        return dropped.isAccepted();
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    EXPECT_TRUE(drop(files));
    EXPECT_EQ(form->history().size(), lists + 1);
    EXPECT_EQ(form->history().name(form->history().shownIndex()), QStringLiteral("dropped.rtf"));

    QMimeData text;
    text.setText(QStringLiteral("A note dropped in"));
    drop(text);
    // Text without a file goes into the list that is shown and adds none of its own, so the count
    // stays where the dropped file left it.
    EXPECT_EQ(form->history().size(), lists + 1);
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("A note dropped in")));
}

TEST(CommandLine, FilesInOrderHelpVersionAndUsageErrors)
{
    // After "--" a leading dash no longer makes an option, so "-b.rtf" is a file. Without it the
    // name would be read as an option.
    EXPECT_EQ(parseCommandLine({"a.rtf", "--", "-b.rtf"}).files,
              (std::vector<std::string>{"a.rtf", "-b.rtf"}));
    // Qt's own -platform is let through together with its value: "offscreen" must not be taken for
    // a file to open.
    EXPECT_EQ(parseCommandLine({"-platform", "offscreen", "a.rtf"}).files, std::vector<std::string>{"a.rtf"});
    EXPECT_EQ(parseCommandLine({"a.rtf", "--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parseCommandLine({"--version"}).action, CommandLine::Action::Version);
    const CommandLine wrong = parseCommandLine({"--open", "a.rtf"});
    EXPECT_EQ(wrong.action, CommandLine::Action::UsageError);
    EXPECT_NE(wrong.error.find("--open"), std::string::npos);
    EXPECT_EQ(commandLineVersion(), "vellmarch " VELLMARCH_PROJECT_VERSION "\n");
}

TEST_F(OpenListWindow, LibreOfficeReadsTheSaveWithItsDataAsTheVisibleText)
{
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    const QString withData = folder.filePath(QStringLiteral("scenes.rtf"));
    saveRtf(*pane->document(), withData);
    const auto read = readBackWithLibreOffice(withData);
    // There is no result to compare when LibreOffice cannot be run, so the test is skipped with a
    // hint on installing it and does not fail.
    if (!read)
        GTEST_SKIP() << kInstallLibreOffice;
    // Trimmed on both sides, so blank lines at the ends do not count. Any of the program's data
    // turning up as visible text would make the two differ.
    EXPECT_EQ(read->trimmed(), pane->toPlainText().trimmed());
}

} // namespace

namespace {

TEST_F(OpenListWindow, ANoteTypedOnALineStaysThroughRollingAgainAfterTheListWasKeptCompactly)
{
    form->history().setMemoryBounds(1, 0); // every list not shown compact at once
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    const int line = firstLineOf(*pane->document(), core::LineRole::PocketItem);
    {
        // Ends with the inner block, before the next list is rolled, so it covers the typing and
        // nothing after it.
        const PublicInput input(*pane->document());
        QTextCursor at(pane->document()->findBlockByNumber(line));
        at.movePosition(QTextCursor::EndOfBlock);
        at.insertText(QStringLiteral(" (for Mirela)"));
    }
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    // A precondition: the first list has really been packed, or going back to it would show the
    // document as it was and the note would prove nothing.
    ASSERT_TRUE(form->history().isCompact(0));
    form->history().showPrevious();
    core::SeededDice dice(3);
    // The list has been rebuilt by showPrevious, so the line is looked up afresh by its number.
    // The old document's blocks and cursors are not to be relied on after the packing.
    ASSERT_TRUE(rollLineAgain(*pane->document(), pane->document()->findBlockByNumber(line), dice));
    EXPECT_TRUE(pane->document()->findBlockByNumber(line).text().endsWith(u" (for Mirela)"))
        << pane->document()->findBlockByNumber(line).text().toStdString();
}

} // namespace
