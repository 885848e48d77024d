// The shape of the seven ward tables: sizes, windows, how often the recurring texts stand, and
// every decorated row at its number with its exact composition.

#include "streetscene/WardTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace streetscene {
namespace {

// A decorated row written out in one line, e.g. "Beggar" + thief(10,1,4).
std::string notation(const Row& r)
{
    // Every piece of text is put in quotes, so a blank at the end of a row text, as in "Sleeping
    // adventurer ", shows up in the comparison and in a failure message.
    std::string s = "\"" + std::string(r.first) + "\"";
    // The separator goes before each step without exception, the secret brackets included. That is
    // why a secret section reads secret[ + ... + ] in the expected strings, with a plus just
    // inside both brackets.
    for (const Step& step : r.further()) {
        s += " + ";
        switch (step.kind) {
        case StepKind::Text:
            s += "\"" + std::string(step.text) + "\"";
            break;
        case StepKind::Guild:
            s += "guild";
            break;
        // The three numbers are the percent chance and the lowest and highest level. With
        // thief(20,1,4) a percent roll of 20 still makes a thief, and a die of 4 then picks the
        // level.
        case StepKind::Thief:
            s += "thief(" + std::to_string(step.a) + "," + std::to_string(step.b) + "," +
                 std::to_string(step.c) + ")";
            break;
        case StepKind::Level:
            s += "level(" + std::to_string(step.a) + "," + std::to_string(step.b) + ")";
            break;
        case StepKind::Good:
            s += "good";
            break;
        case StepKind::Dead:
            s += "dead(" + std::to_string(step.a) + ")";
            break;
        case StepKind::Evil:
            s += "evil";
            break;
        case StepKind::Secret:
            s += "secret[";
            break;
        case StepKind::EndSecret:
            s += "]";
            break;
        }
    }
    return s;
}

// These shared strings are compared whole with what notation() returns, so spacing, quotes and the
// missing blank after the commas in thief(10,2,8) must match it exactly.
const std::string kBystanderEvil = R"x("Innocent bystander" + evil)x";
const std::string kBystanderThief = R"x("Innocent bystander" + thief(10,2,8))x";
// The x in the raw string delimiter is needed here: the text itself holds a closing parenthesis
// followed by a quote, which would end an undelimited raw string early.
const std::string kMagicUser = R"x("Magic-User (level " + level(1,6) + ")")x";
const std::string kFighter = R"x("Fighter (level " + level(1,8) + ")")x";
const std::string kCleric16 = R"x("Cleric (" + good + level(1,6) + ")")x";
const std::string kApprentice = R"x("Apprentice in the livery of a guild" + guild)x";
const std::string kJourneyman = R"x("Journeyman in the livery of a guild" + guild)x";
const std::string kMessengerLivery = R"x("Messenger in the livery of a guild" + guild)x";
const std::string kMessengerWearingLivery = R"x("Messenger wearing the livery of a guild" + guild)x";
const std::string kMessengerWearingDevice = R"x("Messenger wearing the device of a guild" + guild)x";
const std::string kRunner = R"x("Runner for a guild" + guild)x";
const std::string kRaggedCleric =
    R"x("Ragged cleric (" + good + level(2,8) + ") looking to convert others")x";

// What one table must look like. All counts cover the whole table, that is the dieSize rows plus
// the night shift, not just the rows one time of day can reach.
struct Shape {
    const WardTable* table;
    std::string_view operation;
    int dieSize;
    int plainRows;
    // Plain rows counted once per text. The Castle table has 104 plain rows but 79 different
    // texts, so 25 of them repeat a text already seen.
    int distinctPlain;
    // "City Watch, patrol of 4", "Street vendor", "Concerned citizen", "Foreign merchant",
    // "Lamplighters", "Monster encounter"
    std::array<int, 6> recurring;
    // Keyed by row number from 1, so the entries may be listed in any order; the Castle list puts
    // row 92 before row 12. Give each number once, because a map keeps a single entry per key.
    std::map<int, std::string> decorated;
};

// Paired by index with Shape::recurring, so both must change in the same order. For the Castle
// table, index 1 demands 6 rows reading "Street vendor".
const std::array<std::string_view, 6> kRecurringTexts = {
    "City Watch, patrol of 4", "Street vendor", "Concerned citizen",
    "Foreign merchant",        "Lamplighters",  "Monster encounter"};

// In each entry the plain rows and the decorated rows add up to the die size plus 20. For Castle
// that is 104 + 16 = 120 = 100 + 20. Turning a plain row into a decorated one therefore changes
// plainRows and the map together, and perhaps the distinct and recurring counts as well.
std::vector<Shape> shapes()
{
    return {
        {&kCastleTable,
         "SSCastle",
         100,
         104,
         79,
         {5, 6, 3, 2, 4, 2},
         {{8, kBystanderEvil},
          {13, kBystanderEvil},
          {26, kBystanderEvil},
          {92, kBystanderEvil},
          {12, R"x("Beggar" + thief(10,1,4))x"},
          {51, R"x("Beggar" + thief(10,1,4))x"},
          {21, kMagicUser},
          {24, R"x("Two guildsmen in discussion" + guild + guild)x"},
          {25, kApprentice},
          {46, kJourneyman},
          {55, kBystanderThief},
          {59, kCleric16},
          {63, kFighter},
          {77, kMessengerWearingDevice},
          {82, kMessengerWearingDevice},
          {105, kRunner}}},
        {&kDockTable,
         "SSDock",
         93,
         98,
         88,
         {2, 4, 3, 2, 1, 4},
         {{2, kMessengerLivery},
          {6, R"x("Beggar" + thief(10,1,6))x"},
          {12, R"x("Beggar" + thief(10,1,6))x"},
          {8, kBystanderEvil},
          {13, kBystanderEvil},
          {26, kBystanderEvil},
          {86, kBystanderEvil},
          {21, kMagicUser},
          {46, R"x("Journeymen in the livery of a guild" + guild)x"},
          {51, R"x("Beggar" + thief(20,1,4))x"},
          {55, kBystanderThief},
          {59, R"x("Cleric (" + good + level(4,8) + ")")x"},
          {77, kMessengerWearingLivery},
          {78,
           R"x("Young couple oblivious to the world" + secret[ + " (Thief level " + level(1,4) + " and Thief level " + level(1,3) + ")" + ])x"},
          {100, kCleric16}}},
        {&kCityTable,
         "SSCity",
         93,
         93,
         73,
         {9, 3, 3, 2, 0, 4},
         {{3, R"x("Cleric (" + good + level(4,7) + ") with class of students")x"},
          {6, R"x("Beggar" + thief(10,1,6))x"},
          {12, R"x("Beggar" + thief(10,1,6))x"},
          {8, kBystanderEvil},
          {13, kBystanderEvil},
          {26, kBystanderEvil},
          {86, kBystanderEvil},
          {11, R"x("Sleeping adventurer " + dead(10))x"},
          {21, R"x("Magic-User (level " + level(1,6) + ") studying his books")x"},
          {29, R"x("Funeral procession led by Cleric (" + good + level(1,4) + ")")x"},
          {42, R"x("Noble funeral procession led by cleric (" + good + level(4,7) + ")")x"},
          {46, R"x("Journeyman in the livery of a guild, taking a nap" + guild)x"},
          {51, R"x("Beggar" + thief(20,1,4))x"},
          {55, kBystanderThief},
          {59, kCleric16},
          {100, kCleric16},
          {77, kMessengerWearingLivery},
          {80, R"x("Funeral procession led by cleric (" + good + level(1,3) + ")")x"},
          {102, R"x("Magic-User (level " + level(1,8) + ") rushing to make an appointment")x"},
          {107, R"x("Lone adventurer " + dead(20))x"}}},
        {&kNorthTable,
         "SSNorth",
         94,
         100,
         86,
         {4, 4, 3, 1, 3, 2},
         {{8, kBystanderEvil},
          {13, kBystanderEvil},
          {26, kBystanderEvil},
          {86, kBystanderEvil},
          {12, R"x("Beggar" + thief(20,1,4))x"},
          {21, kMagicUser},
          {24, R"x("Two guildsmen in casual discussion" + guild + guild)x"},
          {25, kApprentice},
          {46, kJourneyman},
          {51, R"x("Beggar" + thief(10,1,4))x"},
          {55, kBystanderThief},
          {59, kCleric16},
          {63, kFighter},
          {77, kMessengerWearingLivery}}},
        {&kSeaTable,
         "SSSea",
         100,
         104,
         81,
         {6, 4, 4, 3, 3, 2},
         {{2, kMessengerLivery},
          {11, R"x("Beggar" + thief(10,1,4))x"},
          {12, kBystanderEvil},
          {25, kBystanderEvil},
          {85, kBystanderEvil},
          {93, kBystanderEvil},
          {20, kMagicUser},
          {23, R"x("Two guildsmen in discussion" + guild + guild)x"},
          {45, kJourneyman},
          {49, kRaggedCleric},
          {50, R"x("Beggar" + thief(5,1,4))x"},
          {54, kBystanderThief},
          {58, R"x("Cleric (" + good + level(2,8) + ") with a group of followers")x"},
          {62, kFighter},
          {76, kMessengerWearingLivery},
          {107, R"x("Cleric (" + good + level(9,15) + ")")x"}}},
        {&kSouthTable,
         "SSSouth",
         93,
         100,
         84,
         {3, 5, 3, 2, 2, 2},
         {{2, R"x("Messenger in guild livery" + guild)x"},
          {8, kBystanderEvil},
          {13, kBystanderEvil},
          {12, R"x("Beggar" + thief(20,1,4))x"},
          {25, kApprentice},
          {46, kJourneyman},
          {51, R"x("Beggar" + thief(10,1,4))x"},
          {55, kBystanderThief},
          {59, kCleric16},
          {63, kFighter},
          {77, kMessengerWearingDevice},
          {91, R"x("Young drunk sleeping at side of the building " + dead(10))x"},
          {99, kRunner}}},
        {&kTradesTable,
         "SSTrades",
         93,
         94,
         79,
         {6, 4, 3, 3, 2, 2},
         {{2, kMessengerLivery},
          {8, kBystanderEvil},
          {13, kBystanderEvil},
          {26, kBystanderEvil},
          {86, kBystanderEvil},
          {9, R"x("Guildsman with 4 apprentices" + guild)x"},
          {12, R"x("Beggar" + thief(10,1,4))x"},
          {21, kMagicUser},
          {24, R"x("Two guildsmen in discussion with a merchant" + guild + guild)x"},
          {32, R"x("Messenger in guild garb" + guild)x"},
          {46, kJourneyman},
          {50, kRaggedCleric},
          {51, R"x("Beggar" + thief(5,1,4))x"},
          {55, kBystanderThief},
          {59, R"x("Cleric (level " + level(1,6) + ") with group of followers")x"},
          {63, kFighter},
          {88, kFighter},
          {77, kMessengerWearingLivery},
          {100, R"x("Cleric (" + good + level(2,8) + ")")x"}}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Shape. Without it a parameter would be printed as raw bytes.
void PrintTo(const Shape& shape, std::ostream* os)
{
    *os << shape.operation;
}

class WardTableShape : public ::testing::TestWithParam<Shape> {};

TEST_P(WardTableShape, SizesCountsAndDecoratedRowsAreExact)
{
    const Shape& shape = GetParam();
    const WardTable& table = *shape.table;

    EXPECT_EQ(table.operation, shape.operation);
    EXPECT_EQ(table.dieSize, shape.dieSize);
    // An ASSERT, because the loop and the last-row check below index by rowCount(); with a wrong
    // size the later counts would only add noise.
    ASSERT_EQ(table.rowCount(), shape.dieSize + kNightShift);

    int plainRows = 0;
    std::set<std::string_view> distinct;
    std::map<std::string_view, int> occurrences;
    std::map<int, std::string> decorated;
    for (int number = 1; number <= table.rowCount(); ++number) {
        const Row& r = table.at(number);
        SCOPED_TRACE("row " + std::to_string(number));
        // Must stop the test here: calling front() or back() on an empty text further down would
        // be undefined behaviour.
        ASSERT_FALSE(r.first.empty());
        // Printable ASCII only, from blank to tilde, which rules out tabs, line breaks and
        // typographic quotes or dashes.
        EXPECT_TRUE(std::all_of(r.first.begin(), r.first.end(), [](char c) { return c >= ' ' && c <= '~'; }));
        if (r.isPlain()) {
            ++plainRows;
            distinct.insert(r.first);
            ++occurrences[r.first];
            // Only plain rows are held to these edge rules. A decorated row may end its first text
            // in a blank, as "Sleeping adventurer " does, because a step adds more text after it.
            EXPECT_NE(r.first.back(), '.');
            EXPECT_NE(r.first.back(), ' ');
            EXPECT_NE(r.first.front(), ' ');
        } else {
            decorated[number] = notation(r);
        }
    }
    EXPECT_EQ(plainRows, shape.plainRows);
    EXPECT_EQ(static_cast<int>(distinct.size()), shape.distinctPlain);
    // Indexing the map with a text no plain row carries yields 0, which is what the City table
    // expects for "Lamplighters".
    for (std::size_t i = 0; i < kRecurringTexts.size(); ++i)
        EXPECT_EQ(occurrences[kRecurringTexts[i]], shape.recurring[i]) << kRecurringTexts[i];
    // Comparing whole maps catches a decorated row at a number not listed as well as one that is
    // missing or composed differently.
    EXPECT_EQ(decorated, shape.decorated);

    // Monster encounters wait for the night: only in night-only rows, always in the last one.
    EXPECT_EQ(table.at(table.rowCount()).first, "Monster encounter");
    // By day a roll goes straight to its row, so rows 1 to dieSize are all that a day roll can
    // reach.
    for (int number = 1; number <= table.dieSize; ++number)
        EXPECT_NE(table.at(number).first, "Monster encounter") << "row " << number;
}

// The operation name becomes part of the test name, so it must be unique among the wards and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllWards, WardTableShape, ::testing::ValuesIn(shapes()),
                         [](const auto& test) { return std::string(test.param.operation); });

TEST(WardTableShape, CityOfTheDeadPatrolsWeighDifferentlyByDayAndNight)
{
    const WardTable& city = kCityTable;
    // Counts over an inclusive range; the comparison adds 1 or 0 to n.
    auto patrolsIn = [&](int from, int to) {
        int n = 0;
        for (int number = from; number <= to; ++number)
            n += city.at(number).first == "City Watch, patrol of 4" && city.at(number).isPlain();
        return n;
    };
    // The day window is rows 1 to 93 and the night window 21 to 113. With 9 patrols in the whole
    // table, 8 by day leaves 1 in rows 94 to 113, and 7 by night leaves 2 in rows 1 to 20; the
    // other 6 are reachable at both times.
    EXPECT_EQ(patrolsIn(1, city.dieSize), 8);
    EXPECT_EQ(patrolsIn(1 + kNightShift, city.dieSize + kNightShift), 7);
}

} // namespace
} // namespace streetscene

#include "streetscene/WardTables.h"
#include "ScriptedDice.h"

namespace streetscene {
namespace {

// The draws a row's rollers make when every chance fails and every number is its lowest,
// and the text the row then reads.
void scriptLowest(const Row& row, ScriptedDice& dice, std::string& expected)
{
    // Draws are added in step order, since the dice are scripted as a sequence. The caller has
    // already scripted the draw that picks the row.
    expected.assign(row.first);
    for (const Step& step : row.further()) {
        switch (step.kind) {
        case StepKind::Text:
            expected += step.text;
            break;
        case StepKind::Guild:
            dice.add(d(42, 1));
            expected += " (1)";
            break;
        // All three start with a percent roll, and 100 makes it fail. A failed chance adds no text
        // and asks for no further draw, so one entry is enough.
        case StepKind::Thief:
        case StepKind::Dead:
        case StepKind::Evil:
            dice.add(d(100, 100));
            break;
        // The markers draw nothing and add no text; the steps between them are scripted like the
        // others.
        case StepKind::Secret:
        case StepKind::EndSecret:
            break;
        case StepKind::Level:
            // The die has as many sides as the range has levels, and the raw draw counts from 0
            // where d() counts from 1. For level(4,8) this is a die of 5 drawing 0, which reads as
            // level 4.
            dice.add({step.b - step.a + 1, 0});
            expected += std::to_string(step.a);
            break;
        case StepKind::Good:
            // The deity is one draw out of 11, and its text stops before the number, which the
            // Level step after it supplies. "Cleric (" + good + level(1,6) + ")" thus becomes
            // "Cleric (Oghma - level 1)".
            dice.add(d(11, 1));
            expected += "Oghma - level ";
            break;
        }
    }
}

TEST(WardWindows, EveryRollNamesItsRowByDayAndAtNight)
{
    using core::Ward;
    const core::TimeOfDay times[] = {core::TimeOfDay::Morning, core::TimeOfDay::Midday,
                                     core::TimeOfDay::Evening, core::TimeOfDay::Night,
                                     core::TimeOfDay::WitchingHour};
    for (Ward ward : {Ward::North, Ward::Sea, Ward::Dock, Ward::Trades, Ward::Southern, Ward::Castle,
                      Ward::CityOfTheDead}) {
        const WardTable& table = wardTable(ward);
        core::Settings settings;
        settings.sceneWard = ward;
        for (core::TimeOfDay time : times) {
            settings.timeOfDay = time;
            // Written as a number, so it has to be changed along with kNightShift. At night in the
            // North table rolls 1 to 94 read rows 21 to 114.
            const int shift = isNight(time) ? 20 : 0;
            for (int roll = 1; roll <= table.dieSize; ++roll) {
                SCOPED_TRACE(std::string(table.operation) + " roll " + std::to_string(roll));
                ScriptedDice dice{d(table.dieSize, roll)}; // also pins the die: Random(D)
                std::string expected;
                scriptLowest(table.at(roll + shift), dice, expected);
                Element element;
                // The element starts out filled, so an operation that appended to the old text
                // instead of replacing it would fail the comparison below.
                element.assign("whatever came before");
                element.secrets.push_back({0, 4});
                wardOperation(ward)(element, settings, dice);
                EXPECT_EQ(element.text, expected);
                // Fails if the operation made fewer draws than the row's steps call for.
                EXPECT_TRUE(dice.finished());
            }
        }
    }
}

struct Decorated {
    core::Ward ward;
    core::TimeOfDay time;
    // In the order they are made: first the roll on the ward's die, then whatever the row's steps
    // ask for.
    std::vector<Draw> draws;
    const char* element;
    // Spans are offsets into the text with the end excluded. They stay empty in cases where
    // nothing secret is added, such as a failed chance.
    std::vector<core::Span> secrets{};
};

TEST(WardWindows, DecoratedRowsComposeThroughTheirRollers)
{
    using core::TimeOfDay;
    using core::Ward;
    // Rolls at Night and WitchingHour are moved up by 20, so Dock roll 80 reads row 100 and North
    // roll 31 reads row 51, while Evening still uses the day rows. In the first case the public
    // text is 35 characters long and the secret part begins with its own blank, giving 35 to 69.
    // The dead note starts at 20 instead, after the blank that belongs to the row.
    const Decorated cases[] = {
        // Both thief levels, the first before the second.
        {Ward::Dock,
         TimeOfDay::Morning,
         {d(93, 78), d(4, 3), d(3, 1)},
         "Young couple oblivious to the world (Thief level 3 and Thief level 1)",
         {{35, 69}}},
        // The dead note straight after the trailing blank, or the blank alone.
        {Ward::CityOfTheDead,
         TimeOfDay::Midday,
         {d(93, 11), d(100, 10)},
         "Sleeping adventurer (This NPC is actually dead!)",
         {{20, 48}}},
        {Ward::CityOfTheDead, TimeOfDay::Midday, {d(93, 11), d(100, 11)}, "Sleeping adventurer "},
        {Ward::CityOfTheDead,
         TimeOfDay::Night,
         {d(93, 87), d(100, 20)},
         "Lone adventurer (This NPC is actually dead!)",
         {{16, 44}}},
        // The deity before the level, and a two-digit level at night in the Sea Ward.
        {Ward::Sea, TimeOfDay::WitchingHour, {d(100, 87), d(11, 2), d(7, 7)}, "Cleric (Tyr - level 15)"},
        {Ward::CityOfTheDead,
         TimeOfDay::Evening,
         {d(93, 3), d(11, 11), d(4, 4)},
         "Cleric (Tymora - level 7) with class of students"},
        {Ward::Trades, TimeOfDay::Morning, {d(93, 59), d(6, 3)}, "Cleric (level 3) with group of followers"},
        // Two guild numbers drawn one by one, which may be equal.
        {Ward::Castle,
         TimeOfDay::Morning,
         {d(100, 24), d(42, 7), d(42, 7)},
         "Two guildsmen in discussion (7) (7)"},
        {Ward::Trades,
         TimeOfDay::Midday,
         {d(93, 24), d(42, 1), d(42, 42)},
         "Two guildsmen in discussion with a merchant (1) (42)"},
        // An innocent bystander who is not.
        {Ward::North,
         TimeOfDay::Morning,
         {d(94, 8), d(100, 5), d(10, 2), d(7, 3)},
         "Innocent bystander (Cleric of Bane - level 4)",
         {{18, 45}}},
        {Ward::North,
         TimeOfDay::Morning,
         {d(94, 12), d(100, 20), d(4, 4)},
         "Beggar (Thief level 4)",
         {{6, 22}}},
        {Ward::North, TimeOfDay::Night, {d(94, 31), d(100, 11)}, "Beggar"}, // row 51: chance 10
        {Ward::Dock, TimeOfDay::Night, {d(93, 80), d(11, 1), d(6, 6)}, "Cleric (Oghma - level 6)"},
    };
    for (const Decorated& c : cases) {
        SCOPED_TRACE(c.element);
        ScriptedDice dice;
        for (const Draw& draw : c.draws)
            dice.add(draw);
        // sceneWard is left at its default here, so the table has to follow from the ward given to
        // wardOperation().
        core::Settings settings;
        settings.timeOfDay = c.time;
        Element element;
        wardOperation(c.ward)(element, settings, dice);
        EXPECT_EQ(element.text, c.element);
        // Compares the full list, so a span left behind by a failed chance would show up here even
        // though the text is right.
        EXPECT_EQ(element.secrets, c.secrets);
        EXPECT_TRUE(dice.finished());
    }
}

} // namespace
} // namespace streetscene
