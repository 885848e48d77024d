// The built-in tables' secrets found again in plain lines: the forms the rollers write, with
// the spans they mark, and nothing that only looks like one.

#include "app/core/BuiltInSecrets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

TEST(BuiltInSecrets, TheRollersFormsAreFoundWithTheirSpansAndLookAlikesAreNot)
{
    struct Case {
        const char* text;
        std::vector<Span> secrets;
        std::size_t found;
    };
    const Case cases[] = {
        {"Beggar (Thief level 4)", {{6, 22}}, 1},
        {"Innocent bystander (Thief level 12)", {{18, 35}}, 1},
        {"Innocent bystander (Cleric of Talona - level 8)", {{18, 47}}, 1},
        {"Sleeping adventurer (This NPC is actually dead!)", {{20, 48}}, 1},
        {"Young couple oblivious to the world (Thief level 3 and Thief level 1)", {{35, 69}}, 1},
        // Anywhere in the line: a note typed after it stays public.
        {"Beggar (Thief level 2) - knows the captain", {{6, 22}}, 1},
        // Two that touch make one span, as markSecret keeps them; both are counted.
        {"Innocent bystander (Cleric of Bane - level 2) (Thief level 5)", {{18, 61}}, 2},
        {"Beggar (Thief level 1), Beggar (Thief level 3)", {{6, 22}, {30, 46}}, 2},
        // A good cleric's level is no secret, nor a god the evil cleric never serves.
        {"Cleric (Oghma - level 3)", {}, 0},
        {"Innocent bystander (Cleric of Oghma - level 3)", {}, 0},
        {"Magic-User (level 4)", {}, 0},
        // Not as the rollers write them.
        {"Beggar(Thief level 4)", {}, 0},
        {"Beggar (Thief level )", {}, 0},
        {"Beggar (Thief level 04)", {}, 0},
        {"Beggar (Thief level 4", {}, 0},
        {"Beggar (thief level 4)", {}, 0},
        {"Young couple (Thief level 3 and Thief level )", {}, 0},
        {"(This NPC is actually dead)", {}, 0},
        {"", {}, 0},
        {"(", {}, 0},
        // At the very start the blank the thief brings along is missing: no form of the rollers'.
        {"(Thief level 4)", {}, 0},
        // Words and a mark the players may see stay theirs around a secret in UTF-8 text.
        {"Bettler \u00e4 (Thief level 4) \u2014 ja", {{10, 26}}, 1},
    };
    for (const Case& c : cases) {
        std::size_t found = 0;
        EXPECT_EQ(builtInSecrets(c.text, found), c.secrets) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
}

TEST(BuiltInSecrets, AListsParagraphsAreSearchedAcrossTheirRuns)
{
    // A word processor splits a line where its formats change, even inside a secret.
    std::vector<Paragraph> paragraphs(3);
    paragraphs[0].runs = {{"Beggar (Thief", 10, Colour::Default}, {" level 2)", 12, Colour::Red}};
    paragraphs[2].runs = {{"Lone adventurer (This NPC is actually dead!)", 10, Colour::Default}};
    const FoundSecrets found = builtInSecrets(paragraphs);
    ASSERT_EQ(found.lines.size(), 2u); // a line without any is not listed
    EXPECT_EQ(found.lines[0].paragraph, 0u);
    EXPECT_EQ(found.lines[0].secrets, (std::vector<Span>{{6, 22}}));
    EXPECT_EQ(found.lines[1].paragraph, 2u);
    EXPECT_EQ(found.lines[1].secrets, (std::vector<Span>{{16, 44}}));
    EXPECT_EQ(found.count, 2u);
}

} // namespace
} // namespace core
