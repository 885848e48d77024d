#include "streetscene/Rollers.h"

#include "ScriptedDice.h"

#include <gtest/gtest.h>

#include <functional>

namespace streetscene {
namespace {

struct RollerCase {
    const char* name;
    std::function<void(std::string&, core::Dice&)> call;
    std::vector<Draw> draws;
    const char* appended;
};

TEST(Rollers, AppendExactlyTheirTextWithExactlyTheirDraws)
{
    const RollerCase cases[] = {
        {"guild", [](std::string& t, core::Dice& d) { guild(t, d); }, {d(42, 7)}, " (7)"},
        {"guild top", [](std::string& t, core::Dice& d) { guild(t, d); }, {d(42, 42)}, " (42)"},
        {"thief fails", [](std::string& t, core::Dice& d) { thief(t, d, 20, 1, 4); }, {d(100, 21)}, ""},
        {"thief passes",
         [](std::string& t, core::Dice& d) { thief(t, d, 20, 1, 4); },
         {d(100, 20), d(4, 3)},
         " (Thief level 3)"},
        {"thief levels 2-8",
         [](std::string& t, core::Dice& d) { thief(t, d, 10, 2, 8); },
         {d(100, 1), d(7, 7)},
         " (Thief level 8)"},
        {"level", [](std::string& t, core::Dice& d) { level(t, d, 9, 15); }, {d(7, 7)}, "15"},
        {"level of one value", [](std::string& t, core::Dice& d) { level(t, d, 4, 4); }, {d(1, 1)}, "4"},
        {"good", [](std::string& t, core::Dice& d) { good(t, d); }, {d(11, 2)}, "Tyr - level "},
        {"dead fails", [](std::string& t, core::Dice& d) { dead(t, d, 10); }, {d(100, 11)}, ""},
        {"dead passes",
         [](std::string& t, core::Dice& d) { dead(t, d, 10); },
         {d(100, 10)},
         "(This NPC is actually dead!)"},
        {"evil fails", [](std::string& t, core::Dice& d) { evil(t, d); }, {d(100, 6)}, ""},
        {"evil passes",
         [](std::string& t, core::Dice& d) { evil(t, d); },
         {d(100, 5), d(10, 2), d(7, 3)},
         " (Cleric of Bane - level 4)"},
    };
    for (const RollerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDice dice;
        for (const Draw& draw : c.draws)
            dice.add(draw);
        std::string text = "Someone ";
        c.call(text, dice);
        EXPECT_EQ(text, std::string("Someone ") + c.appended);
        EXPECT_TRUE(dice.finished());
    }
}

TEST(Rollers, DeitiesComeInTheirOrderOneDrawEach)
{
    const char* goodNames[] = {"Oghma",    "Tyr",      "Tempus",    "Gond", "Selune", "Mystra",
                               "Meilikki", "Silvanus", "Lathander", "Sune", "Tymora"};
    for (int i = 1; i <= 11; ++i) {
        ScriptedDice dice{d(11, i)};
        std::string text;
        good(text, dice);
        EXPECT_EQ(text, std::string(goodNames[i - 1]) + " - level ");
    }
    const char* evilNames[] = {"Auril", "Bane", "Beshaba", "Cyric",  "Xvim",
                               "Malar", "Mask", "Shar",    "Talona", "Talos"};
    for (int i = 1; i <= 10; ++i) {
        ScriptedDice dice{d(100, 1), d(10, i), d(7, 1)};
        std::string text;
        evil(text, dice);
        EXPECT_EQ(text, std::string(" (Cleric of ") + evilNames[i - 1] + " - level 2)");
        EXPECT_TRUE(dice.finished());
    }
}

} // namespace
} // namespace streetscene
