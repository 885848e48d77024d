// Street tables as text files: the built-in tables written out and read back draw exactly as
// they do; a table with other day and night counts draws every row it should, as often as it
// should; bad files are refused with their place and a clear message, and random damage to a
// good file is refused or read, never worse.

#include "streetscene/TableFile.h"

#include "ScriptedDice.h"
#include "app/core/Dice.h"
#include "app/core/LineCharacters.h"
#include "app/core/MemoryDocument.h"
#include "app/core/Utf.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"
#include "streetscene/WardTables.h"

#include "Damage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

namespace streetscene {
namespace {

// The tests that go through every ward rely on this list, and on kTimes for the hours. A ward
// added to the enumeration has to be added here by hand, or its table goes untested without any
// failure.
constexpr core::Ward kWards[] = {core::Ward::North,        core::Ward::Sea,      core::Ward::Dock,
                                 core::Ward::Trades,       core::Ward::Southern, core::Ward::Castle,
                                 core::Ward::CityOfTheDead};
constexpr core::TimeOfDay kTimes[] = {core::TimeOfDay::Morning, core::TimeOfDay::Midday,
                                      core::TimeOfDay::Evening, core::TimeOfDay::Night,
                                      core::TimeOfDay::WitchingHour};

// Compares field by field. A field added to Step needs its own comparison here, or a table file
// that loses it would still count as equal.
bool sameStep(const Step& a, const Step& b)
{
    return a.kind == b.kind && a.text == b.text && a.a == b.a && a.b == b.b && a.c == b.c;
}

// Two checks complement each other: the rows are compared as data, step by step, and then both
// tables are drawn from with equal dice. The first names the row that differs, the second shows
// that the table's sizes and its day and night ranges lead to the same rows.
TEST(TableFile, EveryBuiltInTableWrittenAndReadAgainHasTheSameRowsAndDrawsTheSameElements)
{
    for (const core::Ward ward : kWards) {
        const WardTable& builtIn = wardTable(ward);
        SCOPED_TRACE(std::string(builtIn.operation));
        // The second argument is only the name that error messages use; the text comes straight
        // from writeTable, and no file is touched.
        const auto loaded = parseTable(writeTable(builtIn, ward), tableFileName(ward));
        EXPECT_EQ(loaded->ward(), ward);
        const WardTable& table = loaded->table();
        // An ASSERT, because the loop below asks both tables for each number up to this count.
        ASSERT_EQ(table.rowCount(), builtIn.rowCount());
        EXPECT_EQ(table.dieSize, builtIn.dieSize);
        // A loaded table has its own shift, worked out from its rows, and for a built-in table it
        // must come to the shared constant. By day and by night these tables have dice of the same
        // size, which a file need not have, as the uneven table below shows.
        EXPECT_EQ(table.nightShift, kNightShift);
        EXPECT_EQ(table.nightDieSize(), builtIn.dieSize);
        for (int number = 1; number <= table.rowCount(); ++number) {
            const Row& a = table.at(number);
            const Row& b = builtIn.at(number);
            EXPECT_EQ(a.first, b.first) << "row " << number;
            // The step lists must be equally long before they are compared by index; otherwise the
            // shorter one would be read past its end.
            ASSERT_EQ(a.further().size(), b.further().size()) << "row " << number;
            for (std::size_t i = 0; i < a.further().size(); ++i)
                EXPECT_TRUE(sameStep(a.further()[i], b.further()[i])) << "row " << number << " step " << i;
        }
        for (const core::TimeOfDay time : kTimes) {
            // Both dice start from the same seed, so they give the same rolls for as long as both
            // tables ask for the same dice. They are made anew for each time of day, so each hour
            // is compared from a common start.
            core::SeededDice left(91), right(91);
            // Each element is used again for all 3000 draws, so a rest of the draw before, left in
            // its text or its secrets, would show as a difference if only one side kept it.
            Element fromBuiltIn, fromFile;
            for (int i = 0; i < 3000; ++i) {
                drawElement(builtIn, fromBuiltIn, time, left);
                drawElement(table, fromFile, time, right);
                ASSERT_EQ(fromFile.text, fromBuiltIn.text) << "element " << i;
                ASSERT_EQ(fromFile.secrets, fromBuiltIn.secrets) << "element " << i;
            }
            // One more roll from each side. Had one table used an extra die without any change in
            // the text, the two sequences would be shifted against each other, and two numbers out
            // of a million would hardly agree.
            EXPECT_EQ(left.Random(1000000), right.Random(1000000)) << "the dice went apart";
        }
    }
}

// 3 rows by day only, 2 at any hour, 5 by night only.
constexpr std::string_view kUneven = "ward: sea\n"
                                     "[day]\nD1\nD2\nD3\n"
                                     "[any]\nA1\nA2\n"
                                     "[night]\nN1\nN2\nN3\nN4\nN5\n";

// The rows are numbered day, any, night: D1 to D3 are 1 to 3, A1 and A2 are 4 and 5, N1 to N5 are
// 6 to 10. By day the die has 3 + 2 = 5 sides and the roll is the row's number. At night it has 2
// + 5 = 7 sides and the 3 day rows are skipped, so a roll of 1 reaches row 4 (A1) and a 7 reaches
// row 10 (N5).
TEST(TableFile, EachRollReachesItsRowInFileOrderWithTheTablesOwnDayAndNightCounts)
{
    const auto loaded = parseTable(kUneven, "uneven.txt");
    EXPECT_EQ(loaded->dayRows(), 3);
    EXPECT_EQ(loaded->anyRows(), 2);
    EXPECT_EQ(loaded->nightRows(), 5);
    const struct {
        core::TimeOfDay time;
        std::vector<std::string> rows; // what rolls 1, 2, ... give
    } cases[] = {
        {core::TimeOfDay::Midday, {"D1", "D2", "D3", "A1", "A2"}},
        {core::TimeOfDay::Night, {"A1", "A2", "N1", "N2", "N3", "N4", "N5"}},
        {core::TimeOfDay::WitchingHour, {"A1", "A2", "N1", "N2", "N3", "N4", "N5"}},
    };
    for (const auto& c : cases) {
        // The number of expected rows is also the die's size, so a wrong size fails just as a
        // wrong row does.
        const int die = static_cast<int>(c.rows.size());
        for (int roll = 1; roll <= die; ++roll) {
            ScriptedDice dice{d(die, roll)}; // pins the die as well: Random(5) by day, Random(7) by night
            Element element;
            // drawElement has to replace what the element held; if it appended, this text would
            // stand in front of the row's.
            element.assign("left over");
            drawElement(loaded->table(), element, c.time, dice);
            EXPECT_EQ(element.text, c.rows[static_cast<std::size_t>(roll - 1)]) << "roll " << roll;
            EXPECT_TRUE(dice.finished());
        }
    }
}

// The test before pins single rolls; this one looks at the spread with real dice. A wrong die size
// or shift would leave a row out, bring in one from the wrong section or make some rows more
// frequent than others.
TEST(TableFile, OverManyDrawsEveryReachableRowComesUpEquallyOften)
{
    const auto loaded = parseTable(kUneven, "uneven.txt");
    for (const auto& [time, reachable] :
         {std::pair{core::TimeOfDay::Morning, 5}, std::pair{core::TimeOfDay::Night, 7}}) {
        // With a fixed seed the counts are the same in every run, so the statistical limit below
        // cannot fail now and then by chance.
        core::SeededDice dice(2024);
        std::map<std::string, int> counts;
        constexpr int kDraws = 70000;
        Element element;
        for (int i = 0; i < kDraws; ++i) {
            drawElement(loaded->table(), element, time, dice);
            ++counts[element.text];
        }
        // Shows that no reachable row is missing and none too many came up. It is also the
        // precondition of the sum below, which adds one term for each row that was seen.
        ASSERT_EQ(static_cast<int>(counts.size()), reachable);
        // Chi-square against equal shares; 99.9th percentiles for 4 and 6 degrees of freedom.
        const double expected = static_cast<double>(kDraws) / reachable;
        // By day each row is expected 70000 / 5 = 14000 times, at night 70000 / 7 = 10000 times.
        // As an example, 10340 and 9660 draws for two night rows, with the other five at exactly
        // 10000, give 2 x 340 x 340 / 10000 = 23.12, which is over the limit of 22.46.
        double chiSquare = 0;
        for (const auto& [text, count] : counts)
            chiSquare += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chiSquare, reachable == 5 ? 18.47 : 22.46);
        // The first letter of a row names its section: no N may come up by day and no D at night,
        // while the A rows belong to both.
        for (const auto& [text, count] : counts)
            EXPECT_NE(text[0], time == core::TimeOfDay::Morning ? 'N' : 'D') << text;
    }
}

TEST(TableFile, CommentsBlankLinesBracesSectionsAndLineEndsReadAsAGameMasterWritesThem)
{
    // The text mixes what the reader has to cope with: a byte order mark before the first comment,
    // both kinds of line end, capitals and blanks around the ward's name and the section's, a
    // section that is opened twice, and a last line without a line end.
    const std::string text = "\xEF\xBB\xBF# my own Dock Ward\r\n"
                             "  # an indented comment\r\n"
                             "\r\n"
                             "WARD :  Dock \r\n"
                             "[night]\r\n"
                             "Lamplighter at work\r\n"
                             "[ Day ]\n"
                             "Sleeping adventurer {dead 100%}\n"
                             "A sign reading {{closed}} and a brace }}\n"
                             "  Indented row with a trailing blank \n"
                             "[any]\n"
                             "Smuggler with a limp{secret  (works for guild{guild})} and a limp\n"
                             "[night]\n"
                             "Caf\xC3\xA9 owner closing up";
    const auto loaded = parseTable(text, "dock.txt");
    EXPECT_EQ(loaded->ward(), core::Ward::Dock);
    // Lines are counted as an editor shows them, with the two comments and the blank line before
    // the ward's line included.
    EXPECT_EQ(loaded->wardLine(), 4);
    const WardTable& table = loaded->table();
    // Day rows, then any, then night, each in file order, wherever their sections stand.
    ASSERT_EQ(table.rowCount(), 6);
    // The blank before the step belongs to the row's text and is kept. It is what separates the
    // name from the words that the step adds.
    EXPECT_EQ(table.at(1).first, "Sleeping adventurer ");
    EXPECT_EQ(table.at(2).first, "A sign reading {closed} and a brace }");
    // Doubled braces become single ones in the text and make no step, so this row is plain
    // although it shows braces.
    EXPECT_TRUE(table.at(2).isPlain());
    // Unlike the blanks around the ward's name, those at either end of a row are part of it.
    EXPECT_EQ(table.at(3).first, "  Indented row with a trailing blank ");
    // The smuggler from [any] is row 4, so the night rows start at 5. The two [night] sections are
    // joined in file order, the lamplighter before the owner.
    EXPECT_EQ(table.at(5).first, "Lamplighter at work");
    EXPECT_EQ(table.at(6).first, "Caf\xC3\xA9 owner closing up");

    // The die by day has 3 day rows + 1 row for any hour = 4 sides, and a 4 reaches the smuggler.
    // The second roll belongs to the {guild} step, which works inside a secret as it does outside
    // one.
    ScriptedDice dice{d(4, 4), d(42, 7)}; // by day: the smuggler, then his guild
    Element element;
    drawElement(table, element, core::TimeOfDay::Morning, dice);
    EXPECT_EQ(element.text, "Smuggler with a limp (works for guild (7)) and a limp");
    ASSERT_EQ(element.secrets.size(), 1u);
    // A secret is the range from begin up to but not including end, counted in the element's text.
    // Here it runs from 20, right after "limp", to 42, and it covers the rolled guild. Of the two
    // blanks after the word secret in the file, one ends the word and the other opens the text.
    EXPECT_EQ(
        element.text.substr(element.secrets[0].begin, element.secrets[0].end - element.secrets[0].begin),
        " (works for guild (7))");
    // A roll of 100 against 100% is the edge case: the highest roll must still count as a hit, or
    // a certain chance would fail once in a hundred.
    ScriptedDice dead{d(4, 1), d(100, 100)};
    drawElement(table, element, core::TimeOfDay::Evening, dead);
    EXPECT_EQ(element.text, "Sleeping adventurer (This NPC is actually dead!)");
}

// Runs the same scenes twice, once for each kind of copy, and compares them line by line. Equal
// seeds make both runs roll the same elements, so line i of one list belongs to line i of the
// other.
TEST(TableFile, TheGameMastersSecretAndTheRollersSecretsAreLeftOutOfThePlayersCopy)
{
    // Each row can give only one text: the chances are 100% and the range 2-2 holds a single
    // level. So the expected lines can be written out in full, whatever the dice say.
    const auto loaded = parseTable("ward: north\n[any]\n"
                                   "Smuggler{secret  (works for the Harbourmaster)}\n"
                                   "Beggar{thief 100% 2-2}\n"
                                   "Sleeping adventurer {dead 100%}\n",
                                   "north.txt");
    StreetTables tables;
    tables.load(loaded);
    core::Settings settings;
    settings.streetScenesText = "40";
    core::MemoryDocument master, players;
    // Set before run, so that the secrets are left out while the lines are being written.
    players.setPlayersCopy(true);
    core::SeededDice a(5), b(5);
    run(master, settings, a, tables);
    run(players, settings, b, tables);
    ASSERT_EQ(master.lines().size(), players.lines().size());
    std::map<std::string, std::string> seen; // the game master's line, the players'
    for (std::size_t i = 0; i < master.lines().size(); ++i) {
        // The ranges must be gone along with the words, since a range left behind would tell the
        // players that something was cut there.
        EXPECT_TRUE(players.lines()[i].secrets.empty());
        if (master.origins()[i].role == core::LineRole::SceneElement) {
            EXPECT_EQ(master.origins()[i].table, loaded) << "the line does not name its table";
            // Rows that come up again fall on the same key, so 40 scenes shrink to one entry for
            // each different line.
            seen[master.lines()[i].text] = players.lines()[i].text;
        }
    }
    // The blank before a secret goes with it: the sleeping adventurer's row has one before {dead
    // 100%}, yet the players' line ends in the r. The comparison also demands that each of the
    // three rows came up at least once.
    const std::map<std::string, std::string> expected = {
        {"Smuggler (works for the Harbourmaster)", "Smuggler"},
        {"Beggar (Thief level 2)", "Beggar"},
        {"Sleeping adventurer (This NPC is actually dead!)", "Sleeping adventurer"},
    };
    EXPECT_EQ(seen, expected);
}

// A text that must be refused, with the place and the message of its TableError. Lines and columns
// count from 1.
struct Bad {
    std::string text;
    int line, column;
    std::string message;
};

TEST(TableFile, BadFilesAreRefusedAtTheirPlaceWithAClearMessage)
{
    const std::string head = "ward: dock\n[any]\n";
    // A place points at the smallest piece that is wrong. In "Beggar{thief 10% 6-1}" the brace is
    // column 7, the chance 14 and the range 18, and the range is named. For an unknown step it is
    // the opening brace, and for a missing argument the closing one. What the file as a whole
    // lacks, such as a ward or rows for the night, is reported on its last line.
    const Bad cases[] = {
        {"", 1, 1, "no 'ward:' line: name the ward, such as 'ward: dock'"},
        {"# only a comment\n\n", 2, 1, "no 'ward:' line: name the ward, such as 'ward: dock'"},
        {"[day]\nRow\n", 1, 1,
         "no 'ward:' line before the first section: name the ward, such as 'ward: dock'"},
        {"ward: harbour\n", 1, 7,
         "unknown ward 'harbour' (accepted: north, sea, dock, trades, southern, castle, dead)"},
        {"ward:\n", 1, 6,
         "no ward after 'ward:' (accepted: north, sea, dock, trades, southern, castle, dead)"},
        {"ward: dock\nward: sea\n", 2, 1, "a second 'ward:' line (the first is on line 1)"},
        {"ward: dock\nRow before any section\n", 2, 1,
         "expected 'ward: NAME' or a section ([day], [any] or [night]) before the rows"},
        {"ward: dock\n [dusk]\n", 2, 2, "unknown section '[dusk]' (accepted: [day], [any], [night])"},
        {"ward: dock\n[night]\nLamplighter\n", 3, 1, "no rows by day: give rows under [day] or [any]"},
        {"ward: dock\n[day]\nPorter\n\n", 4, 1, "no rows by night: give rows under [any] or [night]"},
        {head + "Beggar{thif 10% 1-6}\n", 3, 7,
         "unknown step '{thif 10% 1-6}' (accepted: {guild}, {thief P% L-H}, {level L-H}, {good}, {dead P%}, "
         "{evil}, {secret TEXT}; write {{ for a brace)"},
        {head + "Empty {}\n", 3, 7,
         "unknown step '{}' (accepted: {guild}, {thief P% L-H}, {level L-H}, {good}, {dead P%}, {evil}, "
         "{secret TEXT}; write {{ for a brace)"},
        {head + "Beggar{thief 10% 6-1}\n", 3, 18, "bad range '6-1': the lowest level is above the highest"},
        {head + "Beggar{thief 101% 1-6}\n", 3, 14, "bad chance '101%': a chance is 0% to 100%"},
        {head + "Beggar{thief 10 1-6}\n", 3, 14, "bad chance '10': write a chance such as 10%"},
        {head + "Beggar{thief 10%}\n", 3, 17,
         "'thief' needs a chance and a range of levels, as in {thief 10% 1-6}"},
        {head + "Mage (level {level 1-6 7})\n", 3, 24, "'level' needs a range of levels, as in {level 1-6}"},
        {head + "Mage (level {level 1to6})\n", 3, 20,
         "bad range '1to6': write a range of levels such as 1-6"},
        {head + "Mage (level {level -1-6})\n", 3, 20,
         "bad range '-1-6': write a range of levels such as 1-6"},
        {head + "Mage (level {level 1-1000000})\n", 3, 20, "bad range '1-1000000': levels go up to 999999"},
        {head + "Sleeper {dead 200%}\n", 3, 15, "bad chance '200%': a chance is 0% to 100%"},
        {head + "Guildsman{guild 7}\n", 3, 17, "'guild' takes nothing more, as in {guild}"},
        {head + "Brace { left open\n", 3, 7,
         "unbalanced '{': no '}' closes it on this line (write {{ for a brace)"},
        {head + "Brace } alone\n", 3, 7, "unbalanced '}': no '{' opens it (write }} for a brace)"},
        {head + "Smuggler{secret  (for the Harbourmaster)\n", 3, 9,
         "unbalanced '{secret': no '}' closes it on this line"},
        {head + "Smuggler{secret (a brace}}\n", 3, 9, "unbalanced '{secret': no '}' closes it on this line"},
        {head + "Smuggler{secret}\n", 3, 9,
         "'secret' needs its text, as in {secret  (works for the Harbourmaster)}"},
        // Columns count characters: the e with an accent is two bytes and one column.
        {head + "Caf\xC3\xA9{evl}\n", 3, 5,
         "unknown step '{evl}' (accepted: {guild}, {thief P% L-H}, {level L-H}, {good}, {dead P%}, {evil}, "
         "{secret TEXT}; write {{ for a brace)"},
        {head + "Caf\xE9 in Latin-1\n", 3, 4, "not UTF-8 text (byte 0xE9): save the file as UTF-8"},
        {head + "Overlong \xC0\xAF slash\n", 3, 10, "not UTF-8 text (byte 0xC0): save the file as UTF-8"},
        {head + "Surrogate \xED\xA0\x80\n", 3, 11, "not UTF-8 text (byte 0xED): save the file as UTF-8"},
        {head + "Cut short \xE2\x82", 3, 11, "not UTF-8 text (byte 0xE2): save the file as UTF-8"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseTable(c.text, "bad.txt");
            // Records the failure and goes on, so that one text wrongly accepted does not hide the
            // results of the cases after it.
            ADD_FAILURE() << "read without an error";
        } catch (const TableError& error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.column(), c.column);
            // what() is made of file, line, column and message, parted by colons, while the other
            // methods give the parts one by one.
            EXPECT_EQ(std::string(error.what()), "bad.txt:" + std::to_string(c.line) + ":" +
                                                     std::to_string(c.column) + ": " + c.message);
        }
    }
}

TEST(TableFile, AnyLineWithAControlCharacterButTheTabIsRefusedAtItsPlace)
{
    const std::string message = ": a table file holds text and tabs only";
    // The zero byte is added as a string of length 1, because a literal with one inside would end
    // there on its way into a std::string. The literal after \x9B is split, because a hex escape
    // takes in every hex digit that follows and the 2 would become part of it. In "Beggar\r\r\n"
    // the second carriage return belongs to the line end and the first, in column 7, is refused.
    const Bad cases[] = {
        {"ward: dock\n[any]\nBeggar" + std::string(1, '\0') + "\n", 3, 7,
         "control character \\x00" + message},
        {"ward: dock\n[any]\nBeggar\x01\n", 3, 7, "control character \\x01" + message},
        {"ward: dock\n[any]\nBeggar\x1b[2J\n", 3, 7, "control character \\x1b" + message},
        {"ward: dock\n[any]\nBeggar\x0b tab\n", 3, 7, "control character \\x0b" + message},
        {"ward: dock\n[any]\n\x0c\n", 3, 1, "control character \\x0c" + message},
        {"ward: dock\n[any]\nBeggar\rThief\n", 3, 7, "control character \\x0d" + message},
        {"ward: dock\n[any]\nBeggar\r\r\n", 3, 7, "control character \\x0d" + message},
        {"ward: dock\n[any]\nBeggar\x7f\n", 3, 7, "control character \\x7f" + message},
        {"ward: dock\n[any]\nCaf\xC3\xA9\xC2\x85\n", 3, 5, "control character \\u0085" + message},
        {"ward: dock\n[any]\nBeggar\xC2\x9B"
         "2J\n",
         3, 7, "control character \\u009b" + message},
        // In a comment, the ward's line or a section's too: no line of the file may hold one.
        {"# mine\x1b[2J\nward: dock\n[any]\nBeggar\n", 1, 7, "control character \\x1b" + message},
        {"ward: dock\x1b[2J\n[any]\nBeggar\n", 1, 11, "control character \\x1b" + message},
        {"ward: dock\n[any\x1b]\nBeggar\n", 2, 5, "control character \\x1b" + message},
        // After a byte order mark, columns count from the first character of the line.
        {"\xEF\xBB\xBF\x01ward: dock\n", 1, 1, "control character \\x01" + message},
        {"\xEF\xBB\xBFward: dock\xFF\n", 1, 11, "not UTF-8 text (byte 0xFF): save the file as UTF-8"},
        {"\xEF\xBB\xBF\xFF", 1, 1, "not UTF-8 text (byte 0xFF): save the file as UTF-8"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.message + " in line " + std::to_string(c.line));
        try {
            parseTable(c.text, "bad.txt");
            ADD_FAILURE() << "read without an error";
        } catch (const TableError& error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.column(), c.column);
        }
    }
    // Tabs are text; Windows line ends and a last line's carriage return are line ends.
    const auto loaded = parseTable("ward: dock\r\n[any]\r\nBeggar\twith a bowl\r\nPorter\r", "good.txt");
    ASSERT_EQ(loaded->table().rowCount(), 2);
    EXPECT_EQ(loaded->table().at(1).first, "Beggar\twith a bowl");
    EXPECT_EQ(loaded->table().at(2).first, "Porter");
}

TEST(TableFile, ACharacterThatWouldSplitARolledLineIsRefusedAtItsPlace)
{
    const std::string message = " would split the line it is rolled into: a row is one line of the list";
    // The bytes E2 80 A9 are U+2029, the paragraph separator; EF B7 90 and EF B7 91 are U+FDD0 and
    // U+FDD1. The check reaches into a secret's text as well: there the brace is column 7, the
    // word secret ends in 13, the blank is 14 and the character 15.
    const Bad cases[] = {
        {"ward: dock\n[any]\nBeggar\xE2\x80\xA9(Thief level 4)\n", 3, 7, "character U+2029" + message},
        {"ward: dock\n[any]\nCaf\xC3\xA9 \xEF\xB7\x90\n", 3, 6, "character U+FDD0" + message},
        {"ward: dock\n[any]\nBeggar{secret \xEF\xB7\x91}\n", 3, 15, "character U+FDD1" + message},
        // An editor may show one as a line end, so a comment may not hold one either.
        {"# mine\xE2\x80\xA9ward: dock\nward: dock\n[any]\nBeggar\n", 1, 7, "character U+2029" + message},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.message + " in line " + std::to_string(c.line));
        try {
            parseTable(c.text, "bad.txt");
            ADD_FAILURE() << "read without an error";
        } catch (const TableError& error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.column(), c.column);
        }
    }
    // The line separator is a break inside the line, which a list's line may hold, and the
    // noncharacters beside the pane's two are text like any other.
    const auto loaded =
        parseTable("ward: dock\n[any]\nBeggar\xE2\x80\xA8with a bowl \xEF\xB7\x92\n", "good.txt");
    EXPECT_EQ(loaded->table().at(1).first, "Beggar\xE2\x80\xA8with a bowl \xEF\xB7\x92");
}

TEST(TableFile, AFileNameIsQuotedWithItsControlCharactersShownNotAsTheyAre)
{
    try {
        // Printed as it is, the sequence ESC [2J in the name would clear the screen of many
        // terminals. what() therefore shows the escape character as the four visible characters
        // \x1b, and only file() keeps the real byte.
        parseTable("ward: harbour\n", "dock\x1b[2J.txt");
        ADD_FAILURE() << "read without an error";
    } catch (const TableError& error) {
        EXPECT_EQ(error.file(), "dock\x1b[2J.txt"); // as given, to be opened again
        EXPECT_EQ(
            std::string(error.what()),
            "dock\\x1b[2J.txt:1:7: unknown ward 'harbour' (accepted: north, sea, dock, trades, southern, "
            "castle, dead)");
    }
}

// A valid table of count equal rows. Two lines stand before them, so row n is on line n + 2.
std::string rows(int count)
{
    std::string text = "ward: castle\n[any]\n";
    for (int i = 0; i < count; ++i)
        text += "Row\n";
    return text;
}

TEST(TableFile, AFileOfMoreThanOneMegabyteOrTenThousandRowsIsRefused)
{
    EXPECT_EQ(parseTable(rows(kMaxTableRows), "many.txt")->table().rowCount(), kMaxTableRows);
    try {
        parseTable(rows(kMaxTableRows + 1), "many.txt");
        ADD_FAILURE() << "10001 rows read";
    } catch (const TableError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "many.txt:10003:1: more than 10000 rows: a table file may hold no more");
    }

    // The two head lines take 13 + 6 = 19 bytes and the last line end takes 1, so the row is
    // filled with 1048576 - 20 = 1048556 letters and the text is exactly as large as allowed. One
    // more byte has it refused as a whole, at 1:1.
    std::string big = "ward: castle\n[any]\n" + std::string(kMaxTableBytes - 19 - 1, 'x') + "\n";
    ASSERT_EQ(big.size(), kMaxTableBytes);
    EXPECT_EQ(parseTable(big, "big.txt")->table().rowCount(), 1);
    big += "y";
    try {
        parseTable(big, "big.txt");
        ADD_FAILURE() << "a file over 1 MB read";
    } catch (const TableError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "big.txt:1:1: larger than 1 MB (1048576 bytes): a table file may hold no more");
    }
    // A file without end is not read to its end.
    EXPECT_THROW(readTable("/dev/zero", core::ReadRule::AnyReadable), TableError);
    try {
        readTable("/nonexistent/dock.txt", core::ReadRule::RegularOnly);
        ADD_FAILURE() << "a missing file read";
    } catch (const TableError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "/nonexistent/dock.txt: cannot be read (No such file or directory)");
        EXPECT_EQ(error.line(), 0);
    }
}

TEST(TableFile, LoadingSeveralFilesIsAllOrNothing)
{
    // The process number in the name keeps test programs that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vellmarch-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary and is closed at the end of its statement, so the file is complete
    // on disk before its path is returned.
    const auto write = [&](const char* name, std::string_view text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    const std::string dock = write("dock.txt", "ward: dock\n[any]\nMy smuggler\n");
    const std::string sea = write("sea.txt", "ward: sea\n[any]\nMy sailor\n");
    const std::string bad = write("bad.txt", "ward: north\n[any]\nBeggar{thief}\n");
    const std::string dock2 = write("dock2.txt", "# another\nward: dock\n[any]\nOther smuggler\n");

    StreetTables tables;
    tables.load({dock}, core::ReadRule::RegularOnly);
    ASSERT_TRUE(tables.loaded(core::Ward::Dock));
    EXPECT_EQ(tables.table(core::Ward::Dock).at(1).first, "My smuggler");
    // Compares addresses: a ward without a loaded file gives the built-in table itself, not a copy
    // of it.
    EXPECT_EQ(&tables.table(core::Ward::Sea), &kSeaTable);

    // The good file comes first, so a load that took over each table as soon as it was read would
    // have brought in Sea Ward by the time the bad one is refused.
    EXPECT_THROW(tables.load({sea, bad}, core::ReadRule::RegularOnly), TableError);
    try {
        // Only tables within one call compete. My smuggler's table is already loaded, but dock2 is
        // not refused for that; the error falls on the later of the two in the list, and it names
        // the earlier one.
        tables.load({dock2, sea, dock}, core::ReadRule::RegularOnly);
        ADD_FAILURE() << "two tables for one ward loaded";
    } catch (const TableError& error) {
        EXPECT_EQ(std::string(error.what()),
                  dock + ":1:1: a second table for 'ward: dock' (the first is " + dock2 + ")");
    }
    // Nothing of the refused loads came in.
    EXPECT_EQ(tables.table(core::Ward::Dock).at(1).first, "My smuggler");
    EXPECT_FALSE(tables.loaded(core::Ward::Sea));

    // A load that succeeds does replace the ward's earlier table, here My smuggler by Other
    // smuggler.
    tables.load({sea, dock2}, core::ReadRule::AnyReadable);
    EXPECT_EQ(tables.table(core::Ward::Dock).at(1).first, "Other smuggler");
    EXPECT_EQ(tables.table(core::Ward::Sea).at(1).first, "My sailor");
    tables.useBuiltIn();
    EXPECT_FALSE(tables.anyLoaded());
    EXPECT_EQ(&tables.table(core::Ward::Dock), &kDockTable);
    std::filesystem::remove_all(folder);
}

// Damage of the kinds an editor or a careless hand does to a file: bytes changed, lost or
// doubled, braces and section marks where they do not belong, the file cut short.
std::string mutated(const std::string& good, std::mt19937& random)
{
    // Apart from whole pieces of the format there are single bytes of a UTF-8 sequence (C3, A9), a
    // byte that UTF-8 never uses (FF), a number too large for a level, and the three characters
    // that would split a rolled line. So the damage strikes the decoding, the numbers and the
    // braces alike.
    static const std::string pieces[] = {
        "{",           "}",         "{{",          "}}",      "{secret ",     "{thief ",
        "{level ",     "%",         "-",           "[day]\n", "[night]\n",    "[any]\n",
        "ward: sea\n", "\n",        "\r",          "#",       "\xC3",         "\xA9",
        "\xFF",        "999999999", "{dead 100%}", "{guild}", "\xE2\x80\xA9", "\xEF\xB7\x90",
        "\xEF\xB7\x91"};
    return damaged(good, random, pieces, 6);
}

// Whether a drawn line's text holds no character that would start a new line in the pane.
bool staysOneLine(std::string_view text)
{
    // The loop has no step of its own: decodeUtf8 moves i past the character it has read.
    for (std::size_t i = 0; i < text.size();)
        if (core::changesInLine(core::decodeUtf8(text, i)))
            return false;
    return true;
}

TEST(TableFile, RandomlyDamagedFilesAreReadOrRefusedNeverWorse)
{
    // Nine good texts, the seven built-in tables and two small ones, are used in turn, so each is
    // damaged 888 or 889 times in the 8000 rounds.
    std::vector<std::string> seeds;
    for (const core::Ward ward : kWards)
        seeds.push_back(writeTable(wardTable(ward), ward));
    seeds.push_back(std::string(kUneven));
    // Steps and doubled braces inside nested secrets, so that a brace lost or added shifts which
    // one closes which.
    seeds.push_back(
        "ward: dock\n[any]\nSmuggler{secret  (works for {guild} and {secret {{x}} {level 1-3}})}\n");

    std::mt19937 random(14); // the same damage every run
    int read = 0, refused = 0;
    for (int i = 0; i < 8000; ++i) {
        const std::string text = mutated(seeds[static_cast<std::size_t>(i) % seeds.size()], random);
        try {
            const auto loaded = parseTable(text, "damaged.txt");
            ++read;
            // What was read draws within the table by day and by night.
            core::SeededDice dice(static_cast<std::uint64_t>(i));
            Element element;
            // One hour by day and one by night are enough to use both dice and both ranges of
            // rows.
            for (const core::TimeOfDay time : {core::TimeOfDay::Morning, core::TimeOfDay::Night}) {
                for (int n = 0; n < 20; ++n) {
                    drawElement(loaded->table(), element, time, dice);
                    // A range that ended behind the text would make whoever cuts out the secret
                    // read or erase past its end.
                    for (const core::Span& secret : element.secrets)
                        ASSERT_LE(secret.end, element.text.size());
                    ASSERT_TRUE(staysOneLine(element.text)) << text;
                }
            }
        } catch (const TableError& error) {
            ++refused;
            EXPECT_GE(error.line(), 1) << text;
            EXPECT_GE(error.column(), 1) << text;
            EXPECT_FALSE(error.message().empty());
        }
    }
    // Both roads were taken often, or the damage tells nothing.
    EXPECT_GT(read, 800);
    // Each outcome must make up more than a tenth of the 8000 rounds. Changes to the pieces or to
    // the seeds can shift that balance.
    EXPECT_GT(refused, 800);
}

} // namespace
} // namespace streetscene
