/*
 * Checks the functions that append rolled details to a street element, by fixing the dice
 * beforehand and comparing what comes out. The first two tests script each draw and compare the
 * text; the first also compares the secret spans, pairs of offsets into that text. The last test
 * goes through whole ward tables with dice that make every chance come true, and builds the
 * players' line from the text and its spans to see how it ends.
 */
#include "streetscene/Rollers.h"

#include "app/core/Secrets.h"
#include "streetscene/WardTables.h"
#include "ScriptedDice.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace streetscene {
namespace {

// One call, the draws it must make in this order, and the text it must add after "Someone ".
struct RollerCase {
    const char* name;
    std::function<void(Element&, core::Dice&)> call;
    std::vector<Draw> draws;
    const char* appended;
};

// What a person really is stays with the game master: the thief, the dead and the evil cleric
// mark exactly what they append, leading blank and all; the other details are for everyone.
bool revealsWhoTheyAre(const std::string& name)
{
    // The case's name decides, so a new case for one of these three must begin with its word, or
    // the test expects no secret from it.
    return name.starts_with("thief") || name.starts_with("dead") || name.starts_with("evil");
}

TEST(Rollers, AppendExactlyTheirTextWithExactlyTheirDraws)
{
    // Chances are tried on both sides of their limit: at 20 percent a 20 passes and a 21 fails. A
    // range rolls a die with as many faces as it has values and counts from its lowest, so 2-8
    // uses seven faces and a 7 gives 2 + 7 - 1 = 8.
    const RollerCase cases[] = {
        {"guild", [](Element& t, core::Dice& d) { guild(t, d); }, {d(42, 7)}, " (7)"},
        {"guild top", [](Element& t, core::Dice& d) { guild(t, d); }, {d(42, 42)}, " (42)"},
        {"thief fails", [](Element& t, core::Dice& d) { thief(t, d, 20, 1, 4); }, {d(100, 21)}, ""},
        {"thief passes",
         [](Element& t, core::Dice& d) { thief(t, d, 20, 1, 4); },
         {d(100, 20), d(4, 3)},
         " (Thief level 3)"},
        {"thief levels 2-8",
         [](Element& t, core::Dice& d) { thief(t, d, 10, 2, 8); },
         {d(100, 1), d(7, 7)},
         " (Thief level 8)"},
        {"level", [](Element& t, core::Dice& d) { level(t, d, 9, 15); }, {d(7, 7)}, "15"},
        {"level of one value", [](Element& t, core::Dice& d) { level(t, d, 4, 4); }, {d(1, 1)}, "4"},
        {"good", [](Element& t, core::Dice& d) { good(t, d); }, {d(11, 2)}, "Tyr - level "},
        {"dead fails", [](Element& t, core::Dice& d) { dead(t, d, 10); }, {d(100, 11)}, ""},
        {"dead passes",
         [](Element& t, core::Dice& d) { dead(t, d, 10); },
         {d(100, 10)},
         "(This NPC is actually dead!)"},
        {"evil fails", [](Element& t, core::Dice& d) { evil(t, d); }, {d(100, 6)}, ""},
        {"evil passes",
         [](Element& t, core::Dice& d) { evil(t, d); },
         {d(100, 5), d(10, 2), d(7, 3)},
         " (Cleric of Bane - level 4)"},
    };
    for (const RollerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDice dice;
        for (const Draw& draw : c.draws)
            dice.add(draw);
        Element element;
        element.assign("Someone ");
        element.secrets.push_back({0, 3}); // a secret before it stays as it is
        c.call(element, dice);
        EXPECT_EQ(element.text, std::string("Someone ") + c.appended);
        // A draw left over would mean that the function rolled fewer times than the case says.
        EXPECT_TRUE(dice.finished());
        std::vector<core::Span> secrets{{0, 3}};
        // "Someone " is eight characters long, so the new secret starts at 8: " (Thief level 3)"
        // adds 16 and its span is 8 to 24. A failed chance adds no span, not even an empty one.
        if (revealsWhoTheyAre(c.name) && *c.appended != '\0')
            secrets.push_back({8, element.text.size()});
        EXPECT_EQ(element.secrets, secrets);
    }
}

TEST(Rollers, DeitiesComeInTheirOrderOneDrawEach)
{
    // The position is the number on the die: a 1 gives the first name and an 11 the last.
    const char* goodNames[] = {"Oghma",    "Tyr",      "Tempus",    "Gond", "Selune", "Mystra",
                               "Meilikki", "Silvanus", "Lathander", "Sune", "Tymora"};
    for (int i = 1; i <= 11; ++i) {
        ScriptedDice dice{d(11, i)};
        Element element;
        good(element, dice);
        EXPECT_EQ(element.text, std::string(goodNames[i - 1]) + " - level ");
    }
    const char* evilNames[] = {"Auril", "Bane", "Beshaba", "Cyric",  "Xvim",
                               "Malar", "Mask", "Shar",    "Talona", "Talos"};
    for (int i = 1; i <= 10; ++i) {
        // The first draw passes the chance, the second names the deity, and a 1 on the seven-sided
        // die is the lowest level, 2.
        ScriptedDice dice{d(100, 1), d(10, i), d(7, 1)};
        Element element;
        evil(element, dice);
        EXPECT_EQ(element.text, std::string(" (Cleric of ") + evilNames[i - 1] + " - level 2)");
        EXPECT_TRUE(dice.finished());
    }
}

// The row the first draw names, and then every chance that comes true and every lowest number:
// each secret a row can hold is there.
class RowWithEverySecret final : public core::Dice {
public:
    explicit RowWithEverySecret(int roll) : m_roll(roll) {}
    // Hands out the row's number once and 1 from then on, each less one because results count from
    // zero: a row of 5 gives 4, 0, 0. The die's size is ignored, so the caller must keep the row
    // within it.
    int Random(int) override { return std::exchange(m_roll, 1) - 1; }

private:
    // The next number to hand out, counted from 1.
    int m_roll;
};

TEST(Rollers, APlayersLineEndsInABlankOnlyWhereTheGameMastersDoes)
{
    using core::Ward;
    std::set<std::string> leftBlanks; // the rows whose secret comes after a blank
    for (Ward ward : {Ward::North, Ward::Sea, Ward::Dock, Ward::Trades, Ward::Southern, Ward::Castle,
                      Ward::CityOfTheDead}) {
        const WardTable& table = wardTable(ward);
        // One hour by day and one by night, as the two can have dice of different sizes.
        for (const core::TimeOfDay time : {core::TimeOfDay::Morning, core::TimeOfDay::Night}) {
            core::Settings settings;
            settings.timeOfDay = time;
            const int rolls = isNight(time) ? table.nightDieSize() : table.dieSize;
            for (int roll = 1; roll <= rolls; ++roll) {
                RowWithEverySecret dice(roll);
                Element element;
                wardOperation(ward)(element, settings, dice);
                std::string players;
                core::appendPublic(players, element.text, element.secrets);
                // A row that ends in a blank for the game master too is let through; only a blank
                // laid bare by leaving out the secret counts.
                const bool gameMasters = element.text.ends_with(' ') || element.text.ends_with('\t');
                // The test for a start above 0 must come first, since a secret at the very
                // beginning has no character before it.
                if (!element.secrets.empty() && element.secrets.back().begin > 0 &&
                    element.text[element.secrets.back().begin - 1] == ' ')
                    leftBlanks.insert(element.text);
                EXPECT_TRUE(gameMasters || !(players.ends_with(' ') || players.ends_with('\t')))
                    << table.operation << " roll " << roll << ": \"" << players << '"';
            }
        }
    }
    // The rows that made it come up: the dead among the City of the Dead's adventurers, and
    // the Southern Ward's drunk.
    EXPECT_EQ(leftBlanks, (std::set<std::string>{
                              "Lone adventurer (This NPC is actually dead!)",
                              "Sleeping adventurer (This NPC is actually dead!)",
                              "Young drunk sleeping at side of the building (This NPC is actually dead!)",
                          }));
}

} // namespace
} // namespace streetscene
