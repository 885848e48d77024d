// Secrets in pocket item tables of one's own go every way a street scene's secret goes: the game
// master's list keeps them, the players' copy leaves them out in every format, and a saved list
// opened again has them where they were and rolls its items again with them.

#include "roll/Roll.h"

#include "Files.h"
#include "app/core/Dice.h"
#include "app/core/ListData.h"
#include "app/core/MemoryDocument.h"
#include "pickpocket/ItemTables.h"
#include "pickpocket/PickpocketRun.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace roll {
namespace {

constexpr std::string_view kCommon = "table: common\n"
                                     "01-50 Lint\n"
                                     "51-100 Thimble{secret  (a key sewn into it)}\n";
constexpr std::string_view kValuables = "table: valuables\n"
                                        "01-40 Gold ring{secret  (stolen from the Duke)}\n"
                                        "41-80 Gem{secret  worth {amount 100-600} gp.}\n"
                                        "81-100 {purse 2}\n";

std::string rolled(const std::vector<std::string>& arguments)
{
    StringSink out, err;
    EXPECT_EQ(rollMain(arguments, out, err), 0) << err.text();
    return out.text();
}

TEST(ItemSecrets, ThePlayersCopyLeavesThemOutInEveryFormatAndAnOpenedListKeepsThemAndRollsThemAgain)
{
    Folder folder("item-secrets");
    writeFile(folder / "common.txt", std::string(kCommon));
    writeFile(folder / "valuables.txt", std::string(kValuables));
    const std::vector<std::string> pockets = {"pockets",
                                              "--ward",
                                              "sea",
                                              "--count",
                                              "30",
                                              "--seed",
                                              "11",
                                              "--table",
                                              (folder / "common.txt").string(),
                                              "--table",
                                              (folder / "valuables.txt").string()};

    // The list as the program rolls it, and the secrets it holds.
    const Options options = parseArguments(pockets);
    const LoadedTables tables = loadTables(options.tables, List::Pockets, core::ReadRule::AnyReadable);
    core::MemoryDocument list;
    core::SeededDice dice(*options.seed);
    pickpocket::runWith(list, options.settings, dice, tables.items);
    std::set<std::string> secrets;
    for (const core::Line& line : list.lines())
        for (const core::Span& span : line.secrets)
            secrets.insert(line.text.substr(span.begin, span.end - span.begin));
    ASSERT_TRUE(secrets.contains(" (a key sewn into it)"));
    ASSERT_TRUE(secrets.contains(" (stolen from the Duke)"));
    ASSERT_GE(secrets.size(), 4u) << "no gem, or only one";

    for (const char* format : {"text", "markdown", "rtf", "json"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> arguments = pockets;
        arguments.insert(arguments.end(), {"--format", format});
        const std::string gameMaster = rolled(arguments);
        arguments.push_back("--players");
        const std::string players = rolled(arguments);
        for (const std::string& secret : secrets) {
            EXPECT_NE(gameMaster.find(secret), std::string::npos) << secret;
            EXPECT_EQ(players.find(secret), std::string::npos) << secret;
        }
        for (const char* open : {"Thimble", "Gold ring", "Gem"})
            EXPECT_NE(players.find(open), std::string::npos) << open;
        if (format != std::string("rtf") && format != std::string("json"))
            continue;

        // Opened again: every line's secrets where the list has them, and an item rolled again
        // over the tables the file carries has its secret as the list's own tables give it.
        core::ListFile file = core::readListFile(gameMaster, "list");
        ASSERT_TRUE(file.alive);
        ASSERT_EQ(file.lines.size(), list.lines().size());
        for (std::size_t i = 0; i < list.lines().size(); ++i)
            EXPECT_EQ(file.lines[i].secrets, list.lines()[i].secrets) << "line " << i + 1;
        pickpocket::attachItemTables(file, "list");
        const core::Origin& item = file.lines.back().origin.value();
        int withSecrets = 0;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            core::MemoryDocument fromFile, fromTables;
            core::SeededDice one(seed), other(seed);
            std::string scratch;
            pickpocket::item(fromFile, one, scratch, pickpocket::commonOf(item),
                             pickpocket::valuablesOf(item));
            pickpocket::item(fromTables, other, scratch, tables.items.common(), tables.items.valuables());
            EXPECT_EQ(fromFile.lines().at(0), fromTables.lines().at(0));
            withSecrets += fromFile.lines().at(0).secrets.empty() ? 0 : 1;
        }
        EXPECT_GT(withSecrets, 10);

        const core::ListFile copy = core::readListFile(players, "players");
        EXPECT_FALSE(copy.alive);
        EXPECT_TRUE(copy.tables.empty());
    }
}

} // namespace
} // namespace roll
