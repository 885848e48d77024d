/*
 * Runs the pickpocket generator with scripted or seeded dice on an in-memory document and compares
 * the lines it leaves. A full run gives a heading, a blank line, one line of item counts, a second
 * blank line and then one line per item, so items start at index 4. The counts of all lists are
 * drawn before the first item, and the scripted draws have to be listed in that order.
 */
#include "pickpocket/PickpocketRun.h"

#include "app/core/Error.h"
#include "app/core/MemoryDocument.h"
#include "ScriptedDice.h"

#include "PrintLine.h"

#include <gtest/gtest.h>

namespace pickpocket {
namespace {

using core::Colour;
using core::Line;
using core::Ward;

// The count stays text because run() parses it, which lets a test pass something like "five" or an
// empty string.
core::Settings settingsFor(Ward ward, std::string count)
{
    core::Settings s;
    s.pickpocketWard = ward;
    s.pocketListsText = std::move(count);
    return s;
}

TEST(PickpocketRun, WritesHeadingCountsAndItemsLineByLine)
{
    // Castle Ward (no modifier), two lists of 1 and 3 items; the four items are a common
    // item, a purse, a special item and a common item again.
    ScriptedDice dice{d(6, 1),    d(6, 3),                                                // item counts
                      d(100, 1),  d(100, 1),                                              // common: Dagger
                      d(100, 81), d(100, 1), d(6, 3), d(6, 1), d(6, 1), d(6, 1), d(6, 1), // 3cp
                      d(100, 96),                                                         // Special Item*
                      d(100, 80), d(100, 25)};                                            // common: food
    core::MemoryDocument doc;
    // This line is missing from the expected ones below: run() must replace the document's
    // contents, not append to them.
    doc.appendLine("an earlier list");
    run(doc, settingsFor(Ward::Castle, "2"), dice);

    // In the scripted draws 80 still picks a common item, 81 a purse and 96 a special item. The
    // purse uses up five d6 although only the first, a 3, shows in its text. The common item after
    // the red line is black, not the default colour of the lines before it.
    const std::vector<Line> expected = {
        {"Picking Pockets - Castle Ward", 14, Colour::Default},
        {"", 10, Colour::Default},
        {"1   3   ", 12, Colour::Default},
        {"", 12, Colour::Default},
        {"Dagger", 10, Colour::Default},
        {"3cp", 10, Colour::Default},
        {"Special Item*", 10, Colour::Red},
        {"Small item of food - partly eaten", 10, Colour::Black},
    };
    EXPECT_EQ(doc.lines(), expected);
    EXPECT_TRUE(dice.finished());
    EXPECT_EQ(doc.currentSize(), 10);
    EXPECT_EQ(doc.currentColour(), Colour::Black);
}

TEST(PickpocketRun, HeadingAndItemsPerListFollowTheWard)
{
    struct Case {
        Ward ward;
        const char* heading;
        // Counts line for the faces 1 and 6 after the ward's modifier, with three spaces behind
        // each number.
        const char* countsForOneAndSix;
    };
    const Case cases[] = {
        {Ward::North, "Picking Pockets - North Ward", "2   7   "},
        {Ward::Sea, "Picking Pockets - Sea Ward", "2   7   "},
        {Ward::Dock, "Picking Pockets - Dock Ward", "0   5   "},
        {Ward::Trades, "Picking Pockets - Trades Ward", "1   6   "},
        {Ward::Southern, "Picking Pockets - Southern Ward", "1   6   "},
        {Ward::Castle, "Picking Pockets - Castle Ward", "1   6   "},
        {Ward::CityOfTheDead, "Picking Pockets - City of the Dead", "1   6   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        ScriptedDice dice{d(6, 1), d(6, 6)};
        // The faces 1 and 6 sum to 7 and the modifier counts once per list: Dock gives -1 * 2 + 7
        // = 5 items, North 1 * 2 + 7 = 9.
        const int items = itemModifier(c.ward) * 2 + 7;
        for (int i = 0; i < items; ++i)
            dice.add({d(100, 96)}); // special items draw nothing further
        core::MemoryDocument doc;
        run(doc, settingsFor(c.ward, "2"), dice);
        ASSERT_EQ(doc.lines().size(), 4u + static_cast<std::size_t>(items));
        EXPECT_EQ(doc.lines()[0].text, c.heading);
        EXPECT_EQ(doc.lines()[2].text, c.countsForOneAndSix);
        EXPECT_TRUE(dice.finished());
        EXPECT_EQ(wardOfHeading(c.heading), c.ward); // read back, as a list without its data is
    }
    // Near misses give no ward: the first lacks the final word, the second has a lower-case p.
    EXPECT_FALSE(wardOfHeading("Picking Pockets - Dock"));
    EXPECT_FALSE(wardOfHeading("Picking pockets - Dock Ward"));
}

TEST(PickpocketRun, DockWardListsCanHoldNothing)
{
    // Each 1 becomes 0 under Dock's modifier of -1, so no item draws follow these three.
    ScriptedDice dice{d(6, 1), d(6, 1), d(6, 1)};
    core::MemoryDocument doc;
    run(doc, settingsFor(Ward::Dock, "3"), dice);
    ASSERT_EQ(doc.lines().size(), 4u);
    EXPECT_EQ(doc.lines()[2], (Line{"0   0   0   ", 12, Colour::Default}));
    EXPECT_TRUE(dice.finished());
}

TEST(PickpocketRun, NoListsGiveAnEmptyCountsLineAndNoDraws)
{
    // Zero and negative counts are accepted and mean no lists, and leading spaces are allowed. The
    // counts line is still written, but empty.
    for (const char* count : {"0", "-3", "  -2147483648"}) {
        ScriptedDice dice; // any draw fails
        core::MemoryDocument doc;
        run(doc, settingsFor(Ward::North, count), dice);
        const std::vector<Line> expected = {
            {"Picking Pockets - North Ward", 14, Colour::Default},
            {"", 10, Colour::Default},
            {"", 12, Colour::Default},
            {"", 12, Colour::Default},
        };
        EXPECT_EQ(doc.lines(), expected) << count;
    }
}

TEST(PickpocketRun, ARefusedCountStopsAfterTheHeading)
{
    // A trailing space is refused although leading ones pass. The heading and its blank line are
    // written before the count is parsed, so they remain after the throw.
    for (const char* count : {"5 ", "five", ""}) {
        ScriptedDice dice;
        core::MemoryDocument doc;
        try {
            run(doc, settingsFor(Ward::Sea, count), dice);
            FAIL() << "accepted '" << count << "'";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.what(), "'" + std::string(count) + "' is not a valid integer value");
        }
        const std::vector<Line> expected = {
            {"Picking Pockets - Sea Ward", 14, Colour::Default},
            {"", 10, Colour::Default},
        };
        EXPECT_EQ(doc.lines(), expected);
    }
}

TEST(PickpocketRun, AHugeCountMeetsTheCapacityBeforeItsCountsLineIsBuilt)
{
    core::SeededDice dice(1);
    // At four characters per count, 2147483647 lists would need about 8.6 billion characters, far
    // beyond this capacity.
    core::MemoryDocument doc(5'000'000);
    EXPECT_THROW(run(doc, settingsFor(Ward::North, "2147483647"), dice), core::Error);
    ASSERT_EQ(doc.lines().size(), 2u);
    EXPECT_EQ(doc.lines()[0].text, "Picking Pockets - North Ward");
    EXPECT_EQ(doc.currentSize(), 12); // stopped inside the counts line: clear puts it back
    doc.clear();
    EXPECT_EQ(doc.currentSize(), 10);
}

TEST(PickpocketRun, ItemLinesMatchTheCounts)
{
    core::SeededDice dice(99);
    core::MemoryDocument doc;
    run(doc, settingsFor(Ward::Dock, "40"), dice);
    int total = 0;
    const std::string& counts = doc.lines()[2].text;
    // Dock counts run from 1 - 1 = 0 to 6 - 1 = 5, so each is a single digit plus three spaces.
    // The step of 4 depends on that, and 40 lists make 160 characters.
    for (std::size_t pos = 0; pos < counts.size(); pos += 4) {
        const int n = counts[pos] - '0';
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 5);
        EXPECT_EQ(counts.substr(pos + 1, 3), "   ");
        total += n;
    }
    EXPECT_EQ(counts.size(), 160u);
    EXPECT_EQ(doc.lines().size(), 4u + static_cast<std::size_t>(total));
}

} // namespace
} // namespace pickpocket
