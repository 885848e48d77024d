/*
 * Checks both item tables by feeding each d100 roll from 1 to 100 through scripted dice and
 * comparing the resulting text. The expectations sit in two local tables of roll bands: plain
 * strings for subTableA, and functions that rebuild the text from the drawn amounts for subTableB.
 * Both sweeps start each call with leftover text and a leftover secret span, since the table
 * functions must overwrite the one and empty the other.
 */
#include "pickpocket/PocketTables.h"

#include "ScriptedDice.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace pickpocket {
namespace {

// The bands of the common item table and its quoted rows ("" for the rows of our own).
struct Band {
    int low;
    int high;
    const char* text;
};
// The bands include both ends and follow each other without a gap from 1 to 100. The sweep visits
// just the rolls listed here, so a changed band must keep its neighbours adjoining.
const Band kCommonBands[] = {
    {1, 5, "Dagger"},
    {6, 8, "Single key - door unknown"},
    {9, 11, "Comb"},
    {12, 13, ""},
    {14, 15, ""},
    {16, 18, ""},
    {19, 24, ""},
    {25, 35, "Small item of food - partly eaten"},
    {36, 39, ""},
    {40, 41, ""},
    {42, 48, ""},
    {49, 52, ""},
    {53, 56, ""},
    {57, 58, ""},
    {59, 60, ""},
    {61, 62, ""},
    {63, 64, ""},
    {65, 66, ""},
    {67, 67, ""},
    {68, 68, ""},
    {69, 72, ""},
    {73, 80, "Small pocket knife"},
    {81, 85, ""},
    {86, 88, "2 Darts"},
    {89, 91, ""},
    {92, 94, ""},
    {95, 96, "Handwritten note - use as redherring or clue"},
    {97, 100, "Thieftrap - 1 point of damage + immediate detection"},
};

TEST(CommonItems, EveryRollGivesItsBandsTextInOneDraw)
{
    // Collected before the sweep so that a row without expected text is also compared with quoted
    // rows that come later in the table.
    std::set<std::string> quoted;
    for (const Band& band : kCommonBands)
        if (*band.text)
            quoted.insert(band.text);

    std::set<std::string> seen;
    for (const Band& band : kCommonBands) {
        std::string first;
        for (int roll = band.low; roll <= band.high; ++roll) {
            ScriptedDice dice{d(100, roll)};
            std::string item = "left over from before";
            std::vector<core::Span> secrets{{0, 4}};
            subTableA(item, secrets, dice);
            EXPECT_TRUE(dice.finished());
            EXPECT_TRUE(secrets.empty()) << "roll " << roll << ": the last item's secret stayed";
            // The lowest roll sets the reference for its band: rolls 26 to 35 must repeat the text
            // that 25 gave.
            if (roll == band.low)
                first = item;
            EXPECT_EQ(item, first) << "roll " << roll << " left its band";
        }
        if (*band.text) {
            EXPECT_EQ(first, band.text);
        } else {
            // A row of our own: a capitalised article, no full stop, none of the quoted rows.
            EXPECT_FALSE(quoted.contains(first)) << first;
            EXPECT_TRUE(first[0] >= 'A' && first[0] <= 'Z') << first;
            EXPECT_NE(first.back(), '.') << first;
        }
        // insert() reports false for a text already in the set, which catches two bands giving the
        // same item even where no wording is listed.
        EXPECT_TRUE(seen.insert(first).second) << "twice in the table: " << first;
    }
    EXPECT_EQ(seen.size(), 28u);
}

// What one valuables row composes from the purse amounts and its extra draw, if any.
struct ValuableCase {
    int low;
    int high;
    int extraSides; // 0: no seventh draw
    // Added to a draw that starts at 0: with 501 sides and a low of 100, draws 0 to 500 give 100
    // to 600.
    int extraLow;   // the lowest amount the seventh draw gives
    // The parameters follow the draw order, ep before gp, whereas the composed texts name gp
    // before ep. Each row receives all six values and uses only those it prints.
    std::function<std::string(int cp, int sp, int ep, int gp, int pp, int extra)> text;
};

std::string n(int v)
{
    return std::to_string(v);
}

const std::vector<ValuableCase>& valuableCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ValuableCase> cases = {
        {1, 8, 0, 0, [](int cp, int, int, int, int, int) { return n(cp) + "cp"; }},
        {9, 16, 0, 0, [](int cp, int sp, int, int, int, int) { return n(cp) + "cp and " + n(sp) + "sp."; }},
        {17, 23, 0, 0,
         [](int cp, int sp, int, int gp, int, int) {
             return n(cp) + "cp, " + n(sp) + "sp and " + n(gp) + "gp.";
         }},
        {24, 29, 0, 0,
         [](int cp, int sp, int ep, int gp, int, int) {
             return n(cp) + "cp, " + n(sp) + "sp, " + n(gp) + "gp and " + n(ep) + "ep.";
         }},
        {30, 34, 0, 0,
         [](int cp, int sp, int ep, int gp, int pp, int) {
             return n(cp) + "cp, " + n(sp) + "sp, " + n(gp) + "gp, " + n(ep) + "ep and " + n(pp) + "pp.";
         }},
        {35, 37, 501, 100, [](int, int, int, int, int, int x) { return "Gem worth " + n(x) + " gp."; }},
        {38, 39, 601, 200, [](int, int, int, int, int, int x) { return "Jewelry worth " + n(x) + " gp."; }},
        {40, 41, 19, 2,
         [](int, int, int, int, int, int x) {
             return "Key ring with " + n(x) +
                    " keys - one is a skeleton key (10% chance to open a locked door)";
         }},
        {42, 50, 0, 0,
         [](int, int, int, int, int, int) { return std::string("Small sack containing 50gp"); }},
        {51, 52, 0, 0,
         [](int, int, int, int, int, int) { return std::string("Small sack containing 50pp"); }},
        {53, 63, 4, 1, [](int, int, int, int, int, int x) { return n(x) + " 10gp trade bars"; }},
        {64, 70, 6, 1, [](int, int, int, int, int, int x) { return n(x) + " 25gp trade bars"; }},
        {71, 74, 3, 1, [](int, int, int, int, int, int x) { return n(x) + " 50gp trade bars"; }},
        {75, 86, 10, 1,
         [](int, int, int, int, int, int x) { return n(x) + " Toals (2gp coin of Vellmarch)"; }},
        {87, 90, 6, 1,
         [](int, int, int, int, int, int x) { return n(x) + " Harbour Moons (50gp coin of Vellmarch)"; }},
        {91, 94, 4, 1,
         [](int, int, int, int, int, int x) { return n(x) + " Iron Trade Bars (5gp trade bar of Mirabar)"; }},
        {95, 96, 6, 1,
         [](int, int, int, int, int, int x) { return n(x) + " Electron Moons (1ep coin of Silverymoon)"; }},
        {97, 98, 0, 0, [](int, int, int, int, int, int) { return std::string("Valuable message"); }},
        {99, 100, 0, 0, [](int, int, int, int, int, int) { return std::string("Small, non-magical book"); }},
    };
    return cases;
}

TEST(Valuables, EveryRollComposesItsRowFromSixOrSevenDraws)
{
    // Amounts drawn in the order cp, sp, ep, gp, pp; distinct so a swap shows.
    const int cp = 1, sp = 2, ep = 3, gp = 4, pp = 5;
    // Counts rolls, not calls, so a roll tried with two extra amounts adds one. A band that is
    // dropped or widened by mistake moves the total away from 100.
    int covered = 0;
    for (const ValuableCase& row : valuableCases()) {
        for (int roll = row.low; roll <= row.high; ++roll, ++covered) {
            for (int extra : {0, row.extraSides - 1}) { // lowest and highest amount
                // The five d6 are drawn for every row, even one with fixed text such as roll 42.
                // With these amounts roll 30 must give "1cp, 2sp, 4gp, 3ep and 5pp."
                ScriptedDice dice{d(100, roll), d(6, cp), d(6, sp), d(6, ep), d(6, gp), d(6, pp)};
                // The seventh draw comes after the purse amounts. It is given as a raw amount
                // counted from 0, whereas the values passed to d() here count from 1.
                if (row.extraSides > 0)
                    dice.add({row.extraSides, extra});
                std::string item = "stale";
                std::vector<core::Span> secrets{{0, 4}};
                subTableB(item, secrets, dice);
                EXPECT_TRUE(dice.finished()) << "roll " << roll;
                EXPECT_TRUE(secrets.empty()) << "roll " << roll << ": the last item's secret stayed";
                EXPECT_EQ(item, row.text(cp, sp, ep, gp, pp, row.extraLow + extra)) << "roll " << roll;
                // With no seventh draw the second pass would only repeat the first, with a
                // meaningless extra of -1.
                if (row.extraSides == 0)
                    break;
            }
        }
    }
    EXPECT_EQ(covered, 100);
}

TEST(Valuables, EdgeAmountsAndPurses)
{
    // The purse lists its amounts in draw order: cp, sp, ep, gp, pp. An extra with no sides means
    // that the row makes no seventh draw.
    auto compose = [](int roll, std::initializer_list<int> purse, Draw extra) {
        ScriptedDice dice{d(100, roll)};
        for (int amount : purse)
            dice.add(d(6, amount));
        if (extra.n > 0)
            dice.add(extra);
        std::string item;
        std::vector<core::Span> secrets;
        subTableB(item, secrets, dice);
        EXPECT_TRUE(dice.finished());
        return item;
    };
    // The two ends of the gem range: 100 + 0 and 100 + 500.
    EXPECT_EQ(compose(35, {1, 1, 1, 1, 1}, {501, 0}), "Gem worth 100 gp.");
    EXPECT_EQ(compose(37, {1, 1, 1, 1, 1}, {501, 500}), "Gem worth 600 gp.");
    EXPECT_EQ(compose(39, {1, 1, 1, 1, 1}, {601, 600}), "Jewelry worth 800 gp.");
    EXPECT_EQ(compose(53, {1, 1, 1, 1, 1}, {4, 0}), "1 10gp trade bars"); // the plural stays
    // Last roll of its band with the highest draw: 1 + 9 = 10 coins.
    EXPECT_EQ(compose(86, {1, 1, 1, 1, 1}, {10, 9}), "10 Toals (2gp coin of Vellmarch)");
    EXPECT_EQ(compose(34, {6, 6, 6, 6, 6}, {}), "6cp, 6sp, 6gp, 6ep and 6pp.");
    // Last roll of the copper row. The other four amounts are drawn but not shown, and unlike the
    // longer purse texts this one has no full stop.
    EXPECT_EQ(compose(8, {6, 1, 1, 1, 1}, {}), "6cp");
}

} // namespace
} // namespace pickpocket
