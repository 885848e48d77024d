// Secret spans: kept sorted and apart as they are marked, and left out of a players' copy.

#include "app/core/MemoryDocument.h"
#include "app/core/Secrets.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace core {
namespace {

TEST(Secrets, MarkingKeepsSpansSortedApartAndJoinsWhatTouches)
{
    struct Case {
        const char* name;
        std::vector<Span> before;
        Span marked;
        std::vector<Span> after;
    };
    const Case cases[] = {
        {"first", {}, {3, 7}, {{3, 7}}},
        {"after a gap", {{0, 2}}, {3, 7}, {{0, 2}, {3, 7}}},
        {"touching", {{0, 3}}, {3, 7}, {{0, 7}}},
        {"enclosing the inner ones", {{0, 1}, {4, 5}, {6, 8}}, {3, 9}, {{0, 1}, {3, 9}}},
        {"overlapping the last", {{2, 6}}, {4, 9}, {{2, 9}}},
        {"empty is nothing", {{2, 6}}, {7, 7}, {{2, 6}}},
    };
    for (const Case& c : cases) {
        std::vector<Span> spans = c.before;
        markSecret(spans, c.marked.begin, c.marked.end);
        EXPECT_EQ(spans, c.after) << c.name;
    }
}

TEST(Secrets, APlayersCopyLeavesOutExactlyTheSpans)
{
    std::string out;
    const std::vector<Span> spans{{0, 2}, {8, 24}};
    appendPublic(out, "a Beggar (Thief level 4)..", spans);
    EXPECT_EQ(out, "Beggar..");
    out.clear();
    appendPublic(out, "Plain", {});
    EXPECT_EQ(out, "Plain");

    // A secret at the end takes the blanks before it along, and only those of this line; a
    // line that ends in a blank of its own keeps it.
    const struct {
        std::string_view text;
        std::vector<Span> secrets;
        const char* players;
    } ends[] = {
        {"Sleeping adventurer (This NPC is actually dead!)", {{20, 48}}, "Sleeping adventurer"},
        {"Sleeping adventurer ", {}, "Sleeping adventurer "},
        {"a \t (x) b ", {{4, 7}}, "a \t  b "},
        {"Cleric\t \t(of Bane)", {{9, 18}}, "Cleric"},
        {"  (x)", {{2, 5}}, ""},
        {"(all of it)", {{0, 11}}, ""},
    };
    for (const auto& end : ends) {
        out = "Earlier ";
        appendPublic(out, end.text, end.secrets);
        EXPECT_EQ(out, std::string("Earlier ") + end.players) << end.text;
    }

    // Any document: the game master's keeps text and spans; the players' only the rest.
    for (const bool players : {false, true}) {
        MemoryDocument document;
        document.setPlayersCopy(players);
        document.appendText("Scene ");
        document.appendLine("Beggar (Thief level 4)", std::vector<Span>{{6, 22}});
        const Line& line = document.lines().front();
        EXPECT_EQ(line.text, players ? "Scene Beggar" : "Scene Beggar (Thief level 4)");
        const std::vector<Span> expected = players ? std::vector<Span>{} : std::vector<Span>{{12, 28}};
        EXPECT_EQ(line.secrets, expected);
    }
}

} // namespace
} // namespace core
