/*
 * Checks what run writes into a MemoryDocument: three heading lines, then for each scene a title,
 * its elements or the one line for deserted streets, and a blank line. sceneSettings builds the
 * input and the document holds the output. The dice decide how closely a test can look:
 * ScriptedDice fixes each roll, so whole lists can be compared, while SeededDice feeds longer runs
 * of which counts and limits are checked. A script has to follow the order in which run draws, the
 * element count of a scene first. The heading is also read back through settingsOfHeader.
 */
#include "streetscene/StreetSceneRun.h"

#include "app/core/Error.h"
#include "app/core/MemoryDocument.h"
#include "streetscene/WardTables.h"
#include "PrintLine.h"
#include "ScriptedDice.h"

#include <gtest/gtest.h>

namespace streetscene {
namespace {

using core::Colour;
using core::Line;
using core::Season;
using core::TimeOfDay;
using core::Ward;

// The count stays text because run parses it itself, so a test can hand over a malformed one such
// as "7 " as easily as a number.
core::Settings sceneSettings(Ward ward, TimeOfDay time, Season season, bool addOne, std::string count)
{
    core::Settings s;
    s.sceneWard = ward;
    s.timeOfDay = time;
    s.season = season;
    s.addOneItem = addOne;
    s.streetScenesText = std::move(count);
    return s;
}

TEST(StreetSceneRun, WritesHeadingAndScenesLineByLine)
{
    // Trades Ward, Night, Spring: no modifier. Scene 1 holds two elements, scene 2 one.
    const core::Settings settings = sceneSettings(Ward::Trades, TimeOfDay::Night, Season::Spring, false, "2");
    // Each entry is a die and the roll it gives, in the order run asks: the scene's count, then an
    // element's row and at once that row's own rolls. At night 20 is added to the row's roll, so
    // 93 reaches row 113, 80 row 100 and 30 row 50. Row 113 rolls nothing further. On the level's
    // die of 7, a 1 gives level 2 and a 7 gives level 8.
    ScriptedDice dice{d(4, 2),  d(93, 93), d(93, 80), // scene 1: rows 113 and 100 at night
                      d(11, 4), d(7, 1),              // row 100's cleric: Gond, level 2
                      d(4, 1),  d(93, 30),            // scene 2: row 50 at night,
                      d(11, 3), d(7, 7)};             // a ragged cleric of Tempus, level 8
    core::MemoryDocument doc;
    // This line is absent from the expected list below: run replaces what the document held and
    // does not add to it.
    doc.appendLine("an earlier list");
    run(doc, settings, dice);

    const std::vector<Line> expected = {
        {"Street scenes for Trades Ward", 14, Colour::Default},
        {"Season: Spring\t\tTime: Night (Dusk to Midnight)", 12, Colour::Default},
        {"", 10, Colour::Default},
        {"Scene: 1", 12, Colour::Default},
        {"Monster encounter", 10, Colour::Default},
        {"Cleric (Gond - level 2)", 10, Colour::Default},
        {"", 10, Colour::Default},
        {"Scene: 2", 12, Colour::Default},
        {"Ragged cleric (Tempus - level 8) looking to convert others", 10, Colour::Default},
        {"", 10, Colour::Default},
    };
    EXPECT_EQ(doc.lines(), expected);
    // A roll left over would mean that run asked for fewer dice than the script foresees.
    EXPECT_TRUE(dice.finished());
}

TEST(StreetSceneRun, DesertedScenesAreBlueAndLaterLinesBlack)
{
    // City of the Dead at the Witching Hour in Winter: -5 on Random(4) + 1, so at most 0 even
    // with the option on; the deserted scenes draw nothing more.
    for (bool addOne : {false, true}) {
        SCOPED_TRACE(addOne);
        // One roll for each of the three scenes, its count. Even the 4 comes to 4 - 5 = -1, or to
        // 0 with the option on.
        ScriptedDice dice{d(4, 4), d(4, 1), d(4, 3)};
        core::MemoryDocument doc;
        run(doc, sceneSettings(Ward::CityOfTheDead, TimeOfDay::WitchingHour, Season::Winter, addOne, "3"),
            dice);
        ASSERT_EQ(doc.lines().size(), 3u + 3u * 3u);
        for (int scene = 0; scene < 3; ++scene) {
            const std::size_t at = 3 + static_cast<std::size_t>(scene) * 3;
            // The first title comes before any coloured line and has the default colour. After a
            // blue line the text goes on in black, not in the default, and that holds for the
            // blank line and the next title.
            EXPECT_EQ(doc.lines()[at], (Line{"Scene: " + std::to_string(scene + 1), 12,
                                             scene == 0 ? Colour::Default : Colour::Black}));
            EXPECT_EQ(doc.lines()[at + 1], (Line{"The streets are deserted", 10, Colour::Blue}));
            EXPECT_EQ(doc.lines()[at + 2], (Line{"", 10, Colour::Black}));
        }
        EXPECT_TRUE(dice.finished());
    }

    // A count of exactly 0 is deserted too: Castle Ward, Witching Hour, Winter, lowest draw.
    ScriptedDice dice{d(4, 2)};
    core::MemoryDocument doc;
    run(doc, sceneSettings(Ward::Castle, TimeOfDay::WitchingHour, Season::Winter, false, "1"), dice);
    EXPECT_EQ(doc.lines()[4].text, "The streets are deserted");
}

TEST(StreetSceneRun, ElementCountsFollowWardTimeSeasonAndOption)
{
    // lowest and highest are what rolls of 1 and 4 come to with the modifier. Dock Ward on a
    // summer morning with the option on has +6, hence 7 to 10. The modifier is not cut off at
    // zero: -5 gives -4 to -1.
    struct Case {
        Ward ward;
        TimeOfDay time;
        Season season;
        bool addOne;
        int lowest;
        int highest;
    };
    const Case cases[] = {
        {Ward::North, TimeOfDay::Morning, Season::Winter, false, 1, 4}, // the start-up settings
        {Ward::Dock, TimeOfDay::Morning, Season::Summer, true, 7, 10},  // the busiest streets
        {Ward::Dock, TimeOfDay::Evening, Season::Summer, true, 7, 10},
        {Ward::Sea, TimeOfDay::Midday, Season::Spring, false, 2, 5},
        {Ward::Southern, TimeOfDay::Night, Season::Autumn, true, 2, 5},
        {Ward::CityOfTheDead, TimeOfDay::WitchingHour, Season::Winter, false, -4, -1},
    };
    for (const Case& c : cases) {
        core::Settings s = sceneSettings(c.ward, c.time, c.season, c.addOne, "1");
        EXPECT_EQ(1 + elementModifier(s), c.lowest);
        EXPECT_EQ(4 + elementModifier(s), c.highest);
    }

    // Seeded: every busiest scene really holds 7 to 10 elements.
    core::SeededDice dice(11);
    core::MemoryDocument doc;
    run(doc, sceneSettings(Ward::Dock, TimeOfDay::Morning, Season::Summer, true, "200"), dice);
    std::size_t elements = 0;
    int scenes = 0;
    // Starts behind the heading, whose third line is blank and would be taken for the end of a
    // scene with 0 elements. A title resets the counter, the blank line closes the scene and
    // checks it, and any other text counts as one element.
    for (std::size_t i = 3; i < doc.lines().size(); ++i) {
        if (doc.lines()[i].text.rfind("Scene: ", 0) == 0) {
            EXPECT_EQ(doc.lines()[i].text, "Scene: " + std::to_string(++scenes));
            elements = 0;
        } else if (doc.lines()[i].text.empty()) {
            EXPECT_GE(elements, 7u);
            EXPECT_LE(elements, 10u);
        } else {
            ++elements;
        }
    }
    // Without this, a list in which no scene was found would pass the checks in the loop unseen.
    EXPECT_EQ(scenes, 200);
}

// Goes through all 7 x 4 x 5 = 140 headings. The wards' wording is not uniform: "Castle ward" has
// a small letter and "The City of the Dead" has no "Ward" after it, and settingsOfHeader must know
// each as run writes it.
TEST(StreetSceneRun, HeadingNamesWardSeasonAndTime)
{
    const std::pair<Ward, const char*> wards[] = {
        {Ward::North, "Street scenes for North Ward"},
        {Ward::Sea, "Street scenes for Sea Ward"},
        {Ward::Dock, "Street scenes for Dock Ward"},
        {Ward::Trades, "Street scenes for Trades Ward"},
        {Ward::Southern, "Street scenes for Southern Ward"},
        {Ward::Castle, "Street scenes for Castle ward"},
        {Ward::CityOfTheDead, "Street scenes for The City of the Dead"},
    };
    const std::pair<Season, const char*> seasons[] = {{Season::Winter, "Winter"},
                                                      {Season::Spring, "Spring"},
                                                      {Season::Summer, "Summer"},
                                                      {Season::Autumn, "Autumn"}};
    const std::pair<TimeOfDay, const char*> times[] = {
        {TimeOfDay::Morning, "Morning (Dawn to 10:00 AM)"},
        {TimeOfDay::Midday, "Midday (10:00 AM to 4:00 PM)"},
        {TimeOfDay::Evening, "Evening (4:00 PM to Dusk)"},
        {TimeOfDay::Night, "Night (Dusk to Midnight)"},
        {TimeOfDay::WitchingHour, "Witching Hour (Midnight to Dawn)"},
    };
    for (const auto& [ward, first] : wards)
        for (const auto& [season, word] : seasons)
            for (const auto& [time, text] : times) {
                core::MemoryDocument doc;
                ScriptedDice none;
                run(doc, sceneSettings(ward, time, season, false, "0"), none);
                const std::vector<Line> expected = {
                    {first, 14, Colour::Default},
                    {std::string("Season: ") + word + "\t\tTime: " + text, 12, Colour::Default},
                    {"", 10, Colour::Default},
                };
                EXPECT_EQ(doc.lines(), expected);
                // Read back from the two lines, as a list without its data is.
                const auto read = settingsOfHeader(expected[0].text, expected[1].text);
                // Ends the test if nothing was read, since the lines below dereference the result.
                ASSERT_TRUE(read) << expected[1].text;
                EXPECT_EQ(read->sceneWard, ward);
                EXPECT_EQ(read->season, season);
                EXPECT_EQ(read->timeOfDay, time);
            }
    // Near misses are refused, not guessed at: here one tab stands between season and time instead
    // of two, and in the next check the ward's name lacks its last word.
    EXPECT_FALSE(
        settingsOfHeader("Street scenes for Dock Ward", "Season: Summer\tTime: Night (Dusk to Midnight)"));
    EXPECT_FALSE(
        settingsOfHeader("Street scenes for Dock", "Season: Summer\t\tTime: Night (Dusk to Midnight)"));
}

TEST(StreetSceneRun, NoScenesOrARefusedCountLeaveTheHeadingOnly)
{
    for (const char* count : {"0", "-3", "7 ", "seven", ""}) {
        SCOPED_TRACE(count);
        ScriptedDice none;
        core::MemoryDocument doc;
        const core::Settings s =
            sceneSettings(Ward::Castle, TimeOfDay::Morning, Season::Winter, false, count);
        // parseCount decides which branch a text takes, and the line count at the end checks that
        // decision: were "7 " accepted, its seven scenes would break the limit of 3 lines.
        const bool refused = !core::parseCount(count).has_value();
        if (refused) {
            try {
                run(doc, s, none);
                FAIL() << "accepted";
            } catch (const core::Error& e) {
                std::string message = "'";
                message.append(count).append("' is not a valid integer value");
                EXPECT_EQ(e.what(), message);
            }
        } else {
            run(doc, s, none);
        }
        // Holds for refused counts too: the heading is written before the count is refused, and it
        // stays in the document.
        EXPECT_EQ(doc.lines().size(), 3u);
    }
    core::SeededDice dice(5);
    core::MemoryDocument doc;
    // A leading blank is accepted, although the trailing one above is not.
    run(doc, sceneSettings(Ward::North, TimeOfDay::Morning, Season::Spring, false, " 7"), dice);
    EXPECT_EQ(std::count_if(doc.lines().begin(), doc.lines().end(),
                            [](const Line& l) { return l.text.rfind("Scene: ", 0) == 0; }),
              7);
    EXPECT_EQ(doc.lines().back().text, "");
}

// The count is the largest 32-bit int, far more scenes than could be kept. What ends the run is
// the document's limit of 200,000 characters, through an exception that leaves run. Nothing is
// rolled back: the list is cut short but begins as usual.
TEST(StreetSceneRun, AHugeCountEndsAtTheCapacityKeepingWhatWasWritten)
{
    core::SeededDice dice(8);
    core::MemoryDocument doc(200'000);
    EXPECT_THROW(
        run(doc, sceneSettings(Ward::Dock, TimeOfDay::Morning, Season::Summer, true, "2147483647"), dice),
        core::Error);
    EXPECT_GT(doc.lines().size(), 1000u);
    EXPECT_LE(doc.characterCount(), 200'000u);
    EXPECT_EQ(doc.lines()[3].text, "Scene: 1");
}

} // namespace
} // namespace streetscene
