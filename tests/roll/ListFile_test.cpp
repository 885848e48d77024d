// A list saved by the command line and read back: the same paragraphs, origins, secrets and
// tables from its RTF and from its JSON, the same bytes written again, nothing of the game
// master's in the players' copy, and damaged files refused cleanly; and the same lists
// converted from one format into another.

#include "roll/Roll.h"

#include "Fifo.h"
#include "Files.h"
#include "ListFiles.h"
#include "RollWith.h"
#include "SecretScenes.h"
#include "app/core/Dice.h"
#include "app/core/Error.h"
#include "app/core/ListData.h"
#include "app/core/MemoryDocument.h"
#include "pickpocket/ItemTableFile.h"
#include "pickpocket/ItemTables.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace roll {
namespace {

// A street table of one's own with a secret, a brace, a backslash and a character beyond ASCII,
// and a comment line the parser skips but the saved text keeps.
constexpr std::string_view kDockTable = "# my docks\n"
                                        "ward: dock\n"
                                        "[day]\n"
                                        "My smuggler{secret  (works for {{the}} Harbourmaster)}\n"
                                        "[any]\n"
                                        "Porter with a crate marked \\ \xc3\xa9\n"
                                        "Beggar{thief 50% 1-6}\n"
                                        "[night]\n"
                                        "Lamplighter\n";

struct Rolled {
    std::string bytes;
    core::MemoryDocument list; // the same list as the generators made it
};

// The list is made twice from one seed: writeList rolls it for the bytes, then the generator is
// run directly for the document to compare with. That holds only while both draw the same dice in
// the same order. Only street tables are handed in, so pocket lists made here come from the
// built-in item tables.
Rolled roll(const Options& options, const streetscene::StreetTables& tables, std::uint64_t seed)
{
    Rolled rolled;
    StringSink sink;
    LoadedTables loaded;
    loaded.streets = tables;
    writeList(options, loaded, seed, sink);
    rolled.bytes = sink.text();
    core::SeededDice dice(seed);
    // The pockets generator is not given the tables, so for a pockets list the tables argument has
    // no part in the expected document.
    if (options.list == List::Pockets)
        pickpocket::run(rolled.list, options.settings, dice);
    else
        streetscene::run(rolled.list, options.settings, dice, tables);
    return rolled;
}

// The name given to the parser is the one a saved list carries for its table, so the tests that
// look for "my docks.txt" in a file or a message depend on it.
streetscene::StreetTables dockTable()
{
    streetscene::StreetTables tables;
    tables.load(streetscene::parseTable(kDockTable, "my docks.txt"));
    return tables;
}

// The list read back is the list rolled: paragraph by paragraph, origin by origin.
void expectTheList(const core::ListFile& file, const core::MemoryDocument& list)
{
    // An ASSERT that fails here leaves this helper only, and the calling test goes on. The three
    // sizes are settled first because the loop uses one index for the paragraphs, the line data
    // and the table numbers.
    ASSERT_TRUE(file.alive);
    ASSERT_EQ(file.paragraphs.size(), list.lines().size());
    ASSERT_EQ(file.lines.size(), list.lines().size());
    ASSERT_EQ(file.lineTables.size(), list.lines().size());
    for (std::size_t i = 0; i < list.lines().size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(file.paragraphs[i], core::paragraphOf(list.lines()[i]));
        // A copy is taken because the table pointer is cleared further down, while the rolled
        // list's own origins must stay as they are.
        core::Origin expected = list.origins()[i];
        const bool fromTable = expected.table != nullptr;
        if (fromTable) {
            // This must stop the check: -1, the number for no table, would turn into a huge index
            // in the cast below, and at() would throw.
            ASSERT_GE(file.lineTables[i], 0);
            const core::TableText& table = file.tables.at(std::size_t(file.lineTables[i]));
            EXPECT_EQ(table.name, expected.table->name);
            EXPECT_EQ(table.text, expected.table->text);
        } else {
            EXPECT_EQ(file.lineTables[i], -1);
        }
        // Reading leaves the pointer empty and gives the table by its number in lineTables; the
        // pointer is filled in later by attachTables. The name and text were compared above, so
        // the rest of the origin can be compared without it.
        expected.table = nullptr;
        EXPECT_EQ(file.lines[i].origin, expected);
        EXPECT_EQ(file.lines[i].secrets, list.lines()[i].secrets);
        // A list fresh from the dice has no typed text and no kept lines, so anything found here
        // would be the reader's invention.
        EXPECT_TRUE(file.lines[i].typed.empty());
        EXPECT_FALSE(file.lines[i].kept);
    }
}

TEST(ListFile, EveryRolledListReadsBackAsItWasRolledAndWritesTheSameBytesAgain)
{
    const streetscene::StreetTables builtIn;
    const streetscene::StreetTables own = dockTable();
    // The generator has a fixed seed, so the settings are the same at each run. Every pick() moves
    // it on, so adding, dropping or reordering a call changes the settings of all the seeds after
    // it.
    std::mt19937 pick(77);
    int withSecrets = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Options options;
        // Odd seeds roll street scenes and even ones pockets, 30 lists of each kind.
        options.list = seed % 2 == 0 ? List::Pockets : List::Scenes;
        const auto ward = static_cast<core::Ward>(pick() % 7);
        options.settings.pickpocketWard = options.settings.sceneWard = ward;
        if (options.list == List::Scenes) {
            options.settings.timeOfDay = static_cast<core::TimeOfDay>(pick() % 5);
            options.settings.season = static_cast<core::Season>(pick() % 4);
            options.settings.addOneItem = pick() % 2 == 0;
        }
        // The count runs from 1 to 6 with the seed: seed 5 asks for 6 lists, seed 6 for 1. Both
        // texts are set, whichever kind of list is rolled.
        options.settings.pocketListsText = options.settings.streetScenesText = std::to_string(1 + seed % 6);
        // The table is for the dock ward, so it is used only where a scene list drew that ward;
        // the other lists are rolled from the built-in tables.
        const bool ownTable = options.list == List::Scenes && ward == core::Ward::Dock;
        const streetscene::StreetTables& tables = ownTable ? own : builtIn;
        SCOPED_TRACE("seed " + std::to_string(seed) + (ownTable ? ", own table" : ""));

        options.format = Format::Rtf;
        const Rolled rtf = roll(options, tables, seed);
        const core::ListFile fromRtf = core::readListFile(rtf.bytes, "list.rtf");
        expectTheList(fromRtf, rtf.list);
        // Reading the same values is not enough: the writer must give back the very bytes, so
        // opening a list and saving it unchanged does not alter the file.
        EXPECT_EQ(rewritten(fromRtf), rtf.bytes);
        for (const core::LineData& line : fromRtf.lines)
            withSecrets += line.secrets.empty() ? 0 : 1;

        // The same seed is rolled again for JSON, so the document that came with the Rich Text
        // roll serves as the expected list for both formats.
        options.format = Format::Json;
        const core::ListFile fromJson = core::readListFile(roll(options, tables, seed).bytes, "list.json");
        expectTheList(fromJson, rtf.list);
        EXPECT_EQ(fromJson.tables, fromRtf.tables);
    }
    // Without this the comparisons of secrets could pass on empty spans alone.
    EXPECT_GT(withSecrets, 10) << "the lists hold too few secrets to check their spans";
}

TEST(ListFile, TheTablesAnOpenedListCarriesRollItsLinesAgain)
{
    Options options;
    options.list = List::Scenes;
    options.format = Format::Rtf;
    options.settings.sceneWard = core::Ward::Dock;
    options.settings.timeOfDay = core::TimeOfDay::Night;
    for (const Format format : {Format::Rtf, Format::Json}) {
        options.format = format;
        // The table used for rolling is a temporary that is gone after this line; what is attached
        // next can come only from the text the file carries.
        core::ListFile file = core::readListFile(roll(options, dockTable(), 4).bytes, "list");
        const auto tables = streetscene::attachTables(file, "list");
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0]->file(), "my docks.txt");
        EXPECT_EQ(tables[0]->ward(), core::Ward::Dock);
        int fromTable = 0;
        for (const core::LineData& line : file.lines) {
            ASSERT_TRUE(line.origin);
            // Heading lines are passed over; the count below makes sure that some scene lines
            // remained to be checked.
            if (line.origin->role != core::LineRole::SceneElement)
                continue;
            ++fromTable;
            // Addresses are compared, not contents: the line must use the very table that
            // attachTables returned. The next check, on the first entry, tells it from a built-in
            // table, and the entry's open text ends where its secret begins.
            EXPECT_EQ(&streetscene::tableOf(*line.origin), &tables[0]->table());
            EXPECT_EQ(streetscene::tableOf(*line.origin).at(1).first, "My smuggler");
        }
        EXPECT_GT(fromTable, 0);
    }
}

TEST(ListFile, ATableThatDoesNotReadOrIsOfAnotherWardIsRefusedNamingTheFileAndTheTable)
{
    Options options;
    options.list = List::Scenes;
    options.format = Format::Rtf;
    options.settings.sceneWard = core::Ward::Dock;
    // The list is read once and copied for each case, because attachTables works on the file it is
    // given.
    const core::ListFile good = core::readListFile(roll(options, dockTable(), 4).bytes, "list.rtf");
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"ward: dock\n[any]\nBeggar{thief}\n",
         "list.rtf: the street table 'my docks.txt' it holds does not read "
         "(my docks.txt:3:"},
        {"ward: sea\n[any]\nSailor\n",
         "list.rtf: line 1 is of the dock ward, but its table 'my docks.txt' is of "
         "the sea ward"},
    };
    for (const Case& c : cases) {
        core::ListFile file = good;
        // Only the text is exchanged; the table keeps its name, which is why both messages still
        // say "my docks.txt".
        file.tables[0].text = c.text;
        try {
            streetscene::attachTables(file, "list.rtf");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const core::Error& error) {
            // rfind with position 0 can match only at the start, so this asks whether the message
            // begins with the expected words.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        // The check comes before any change: when attaching fails, even the lines that came before
        // the faulty one have no table, and the caller is not left with a half-attached file.
        for (const core::LineData& line : file.lines)
            EXPECT_EQ(line.origin->table, nullptr) << "a line was given a table before the check";
    }
}

// Pocket item tables of one's own: a brace, a backslash and a character beyond ASCII in the
// common items, a step in the valuables.
constexpr std::string_view kMyCommon = "# my pockets\ntable: common\n01-60 A {{lucky}} \\ p\xc3\xa9"
                                       "bble\n61-100 Lint\n";
// A single row covers 01-100, so whatever number a draw from this table gives, it lands on the
// pearl.
constexpr std::string_view kMyValuables = "table: valuables\n01-100 A pearl worth {amount 10-20} gp.\n";

struct PocketsRolled {
    std::string bytes;
    core::MemoryDocument list;
};

// The players flag changes the bytes only. The document beside them is the game master's list in
// either case, rolled by runWith from the same tables and seed as writeList used.
PocketsRolled rollPockets(Format format, const pickpocket::ItemTables& items, std::uint64_t seed,
                          bool players = false)
{
    Options options;
    options.players = players;
    options.list = List::Pockets;
    options.format = format;
    options.settings.pickpocketWard = core::Ward::Trades;
    options.settings.pocketListsText = "5";
    PocketsRolled rolled;
    StringSink sink;
    LoadedTables loaded;
    loaded.items = items;
    writeList(options, loaded, seed, sink);
    rolled.bytes = sink.text();
    core::SeededDice dice(seed);
    pickpocket::runWith(rolled.list, options.settings, dice, items);
    return rolled;
}

// A kind left out stays with the built-in table. With both, the common table comes first, and a
// saved list numbers them in that order: c0 for the common items and v1 for the valuables.
pickpocket::ItemTables myItemTables(bool common, bool valuables)
{
    std::vector<std::shared_ptr<const pickpocket::LoadedItemTable>> tables;
    if (common)
        tables.push_back(pickpocket::parseItemTable(kMyCommon, "my common.txt"));
    if (valuables)
        tables.push_back(pickpocket::parseItemTable(kMyValuables, "my valuables.txt"));
    pickpocket::ItemTables items;
    items.load(tables);
    return items;
}

TEST(ListFile, APocketListCarriesItsItemTablesOfOnesOwnAndRollsFromThemWhenOpened)
{
    struct Case {
        bool common, valuables;
    };
    // One's own tables for both kinds and for each kind alone; the list with neither is checked at
    // the end of the test.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "common " << c.common << ", valuables " << c.valuables);
        const pickpocket::ItemTables items = myItemTables(c.common, c.valuables);
        const PocketsRolled rtf = rollPockets(Format::Rtf, items, 9);
        core::ListFile fromRtf = core::readListFile(rtf.bytes, "list.rtf");
        core::ListFile fromJson = core::readListFile(rollPockets(Format::Json, items, 9).bytes, "list.json");
        EXPECT_EQ(rewritten(fromRtf), rtf.bytes);
        // The two files are compared before any table is attached, while their lines still name
        // tables by number. Afterwards each would point at table objects of its own.
        EXPECT_EQ(fromJson.tables, fromRtf.tables);
        EXPECT_EQ(fromJson.lineItemTables, fromRtf.lineItemTables);
        EXPECT_EQ(fromJson.lines, fromRtf.lines);
        // Each flag counts as 0 or 1: with common alone the file must hold one table, so a
        // built-in table is not written along with it.
        EXPECT_EQ(fromRtf.tables.size(), std::size_t(c.common) + std::size_t(c.valuables));
        ASSERT_EQ(fromRtf.lineItemTables.size(), rtf.list.lines().size());
        // Pointers are used so that the tables are attached to the two files themselves and not to
        // copies.
        for (core::ListFile* file : {&fromRtf, &fromJson}) {
            pickpocket::attachItemTables(*file, "list");
            // The result has one entry for each table of the file, and an entry stays null where
            // the table is not a street table. In a pockets list every entry must be null, so the
            // expected value is a vector of that many null pointers.
            EXPECT_EQ(streetscene::attachTables(*file, "list"),
                      std::vector<std::shared_ptr<const streetscene::LoadedTable>>(file->tables.size()))
                << "an item table was taken for a street table";
            for (std::size_t i = 0; i < file->lines.size(); ++i) {
                SCOPED_TRACE("line " + std::to_string(i + 1));
                const core::Origin& origin = *file->lines[i].origin;
                const core::Origin& rolled = rtf.list.origins()[i];
                for (const auto kind :
                     {pickpocket::ItemTableKind::Common, pickpocket::ItemTableKind::Valuables}) {
                    const pickpocket::LoadedItemTable* read = pickpocket::loadedItemTableOf(origin, kind);
                    const pickpocket::LoadedItemTable* own = pickpocket::loadedItemTableOf(rolled, kind);
                    // Null means that the line draws from the built-in table of that kind. Both
                    // sides must agree on it before the block below follows the two pointers.
                    ASSERT_EQ(read != nullptr, own != nullptr);
                    if (read) {
                        EXPECT_EQ(read->file(), own->file());
                        EXPECT_EQ(read->text(), own->text());
                        EXPECT_EQ(read->rowCount(), own->rowCount());
                    }
                }
            }
            // An item drawn again over the opened list's tables is what the rolled list's tables draw.
            const core::Origin& item = file->lines.back().origin.value();
            // Both sides start from equal dice, so any difference in the drawn text comes from the
            // tables. The last line is used because the list ends with an item, where the first
            // lines are headings.
            for (std::uint64_t seed = 1; seed <= 30; ++seed) {
                core::MemoryDocument fromFile, fromRolled;
                core::SeededDice one(seed), other(seed);
                std::string scratch;
                pickpocket::item(fromFile, one, scratch, pickpocket::commonOf(item),
                                 pickpocket::valuablesOf(item));
                pickpocket::item(fromRolled, other, scratch, pickpocket::commonOf(rtf.list.origins().back()),
                                 pickpocket::valuablesOf(rtf.list.origins().back()));
                EXPECT_EQ(fromFile.lines().at(0).text, fromRolled.lines().at(0).text);
            }
        }
    }
    // Neither do the players' copies, nor the built-in tables' lists.
    for (const Format format : {Format::Rtf, Format::Json}) {
        const std::string players = rollPockets(format, myItemTables(true, true), 9, true).bytes;
        // The words cover both formats: the group that holds a table in Rich Text, the two file
        // names, the opening of a table's text, and the end of the JSON keys that name an item
        // table.
        for (const char* data : {"vmtable", "my common.txt", "my valuables.txt", "table: ", "_table\""})
            EXPECT_EQ(players.find(data), std::string::npos) << data;
    }
    // The empty braces stand for the built-in tables. Such a list has no table to carry, so
    // neither the group nor a reference to table 0 may appear.
    const std::string builtIn = rollPockets(Format::Rtf, {}, 9).bytes;
    EXPECT_EQ(builtIn.find("vmtable"), std::string::npos);
    EXPECT_EQ(builtIn.find(" c0"), std::string::npos);
}

TEST(ListFile, ItemTablesNamedWronglyInAFileAreRefused)
{
    const std::string rtf = rollPockets(Format::Rtf, myItemTables(true, true), 3).bytes;
    // These seven characters close the run's data: common items from table 0, valuables from table
    // 1. The cases below replace just them and leave the tables as they are.
    const std::size_t run = rtf.find(" c0 v1}");
    ASSERT_NE(run, std::string::npos);
    struct Case {
        const char* words;
        const char* message;
    };
    // In turn: a number past the two tables, a street table in a pockets run, the valuables before
    // the common items, the common items named twice, a stray letter after the number, and a
    // number with no letter. Reading alone must refuse each of them.
    const Case cases[] = {
        {" c0 v9}", "its run uses table 9, which the file never defines"},
        {" t0}", "its pickpocket run names a street table"},
        {" v1 c0}", "its run's tables are damaged"},
        {" c0 c1}", "its run's tables are damaged"},
        {" c0x}", "its run's table is damaged ('c0x')"},
        {" 0}", "its run's table is damaged ('0')"},
    };
    for (const Case& c : cases) {
        std::string bytes = rtf;
        bytes.replace(run, 7, c.words);
        try {
            core::readListFile(bytes, "list.rtf");
            ADD_FAILURE() << "read with" << c.words;
        } catch (const core::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Named the other way round, each table is of the wrong kind for the lines: refused whole.
    std::string swapped = rtf;
    // This form is well made and both numbers exist, so the reader accepts it. Only
    // attachItemTables, which looks at what kind of table each one is, can find the exchange.
    swapped.replace(run, 7, " c1 v0}");
    core::ListFile file = core::readListFile(swapped, "list.rtf");
    try {
        pickpocket::attachItemTables(file, "list.rtf");
        ADD_FAILURE() << "attached tables of the wrong kind";
    } catch (const core::Error& error) {
        EXPECT_EQ(
            std::string(error.what()),
            "list.rtf: line 1 draws its common items from 'my valuables.txt', which is a table of valuables");
    }
    // As with street tables, the kinds are checked for the whole file before a line is changed.
    for (const core::LineData& line : file.lines)
        EXPECT_TRUE(!line.origin->commonTable && !line.origin->valuablesTable)
            << "a line took a table before the check";

    // JSON: a street scene's line cannot name an item table.
    const std::string json = rollPockets(Format::Json, myItemTables(true, false), 3).bytes;
    std::string scenes = json;
    // Replaces the first match only and reports a text that is not there. The ASSERT leaves the
    // lambda, not the test.
    const auto change = [&scenes](std::string_view from, std::string_view to) {
        const std::size_t at = scenes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        scenes.replace(at, from.size(), to);
    };
    change("\"kind\":\"pockets\"", "\"kind\":\"scenes\"");
    // A scenes head also states the time, the season and add_one. They are put in so that the file
    // is refused for its item table and not for settings it lacks.
    change("\"settings\":{", "\"settings\":{\"time\":\"night\",\"season\":\"winter\",\"add_one\":false,");
    try {
        core::readListFile(scenes, "list.json");
        ADD_FAILURE() << "a street scene's line took an item table";
    } catch (const core::Error& error) {
        EXPECT_NE(std::string(error.what()).find("a street scene line names a pocket item table"),
                  std::string::npos)
            << error.what();
    }
}

// What the players must never see, in every list they might get: each secret of lists known to
// hold them, the table's own secret text among them.
TEST(ListFile, ThePlayersCopyCarriesNoOriginNoSpanNoTableAndNoSecret)
{
    // The tables are kept beside the options because each list is rolled three times, once for the
    // game master and twice for the players, and has to come from the same ones.
    struct Fixture {
        Options options;
        streetscene::StreetTables tables;
        std::uint64_t seed;
    };
    std::vector<Fixture> fixtures;
    Options scenes;
    scenes.list = List::Scenes;
    scenes.settings = secretScenes("150");
    fixtures.push_back({scenes, {}, kSecretScenesSeed});
    // push_back copied the options, so changing them from here on touches only the fixtures still
    // to come. What is not set again carries over: the third fixture also asks for 300 scenes.
    scenes.settings.sceneWard = core::Ward::CityOfTheDead;
    scenes.settings.timeOfDay = core::TimeOfDay::Evening;
    scenes.settings.streetScenesText = "300";
    fixtures.push_back({scenes, {}, 5});
    scenes.settings.sceneWard = core::Ward::Dock;
    scenes.settings.timeOfDay = core::TimeOfDay::Morning;
    fixtures.push_back({scenes, dockTable(), 8});

    for (Fixture& fixture : fixtures) {
        SCOPED_TRACE(std::to_string(fixture.seed));
        std::vector<std::string> secrets;
        // The secrets are taken from the generator's document and not from a file, so the search
        // does not depend on the reader or on how a format spells them.
        const Rolled master = roll(fixture.options, fixture.tables, fixture.seed);
        for (const core::Line& line : master.list.lines())
            for (const core::Span& span : line.secrets)
                secrets.push_back(line.text.substr(span.begin, span.end - span.begin));
        // With few or no secrets the search below would pass without showing anything.
        ASSERT_GT(secrets.size(), 5u);
        fixture.options.players = true;
        for (const Format format : {Format::Rtf, Format::Json}) {
            fixture.options.format = format;
            const std::string players = roll(fixture.options, fixture.tables, fixture.seed).bytes;
            for (const std::string& secret : secrets)
                EXPECT_EQ(players.find(secret), std::string::npos) << secret;
            // The words "works for" are sought by themselves because the secret they belong to has
            // braces, which Rich Text writes with backslashes; the whole secret would not match
            // there even if it were present.
            for (const char* data :
                 {"vellmarchlist", "\\vm", "works for", "\"tables\"", "\"table\"", "ward: dock"})
                EXPECT_EQ(players.find(data), std::string::npos) << data;
            // The copy can still be read, but as paragraphs only, with no line data and no tables.
            // The paragraph count shows that hiding a secret shortens a line and does not remove
            // it.
            const core::ListFile file = core::readListFile(players, "players");
            EXPECT_FALSE(file.alive);
            EXPECT_TRUE(file.lines.empty());
            EXPECT_TRUE(file.tables.empty());
            EXPECT_EQ(file.paragraphs.size(), master.list.lines().size());
        }
    }
}

// A list read from a file holds together: a line's data for each paragraph, spans that fit,
// tables that are there; and written again by the program's writer it reads back the same.
void expectWholeAndTheSameWrittenAgain(const core::ListFile& file)
{
    // A file that is not alive has no data for its lines, so for it only the writing and reading
    // again further down are checked.
    if (file.alive) {
        ASSERT_EQ(file.lines.size(), file.paragraphs.size());
        ASSERT_EQ(file.lineTables.size(), file.paragraphs.size());
        ASSERT_EQ(file.lineItemTables.size(), file.paragraphs.size());
        for (std::size_t p = 0; p < file.paragraphs.size(); ++p) {
            // Spans count bytes over the whole line, so the runs are joined before the spans are
            // fitted to the text.
            std::string text;
            for (const core::TextRun& run : file.paragraphs[p].runs)
                text += run.text;
            ASSERT_TRUE(core::spansFit(file.lines[p].secrets, text));
            ASSERT_TRUE(core::spansFit(file.lines[p].typed, text));
            // The size is cast to int because the index may be -1 for no table; compared as
            // unsigned, -1 would be the largest number and fail.
            ASSERT_LT(file.lineTables[p], int(file.tables.size()));
        }
    }
    const std::string bytes = rewritten(file);
    const core::ListFile again = core::readListFile(bytes, "again");
    ASSERT_EQ(again.alive, file.alive);
    ASSERT_EQ(again.paragraphs, file.paragraphs);
    ASSERT_EQ(again.lines, file.lines);
    // Tables are compared by name and text, not by number, so a table that the rewritten file
    // numbers otherwise still counts as the same. No table becomes an empty one, so it equals only
    // another line without a table or an empty table.
    const auto tableOf = [](const core::ListFile& list, int index) {
        return index < 0 ? core::TableText{} : list.tables.at(std::size_t(index));
    };
    for (std::size_t p = 0; p < file.lineTables.size(); ++p) {
        ASSERT_EQ(tableOf(again, again.lineTables[p]), tableOf(file, file.lineTables[p]));
        ASSERT_EQ(tableOf(again, again.lineItemTables[p].common),
                  tableOf(file, file.lineItemTables[p].common));
        ASSERT_EQ(tableOf(again, again.lineItemTables[p].valuables),
                  tableOf(file, file.lineItemTables[p].valuables));
    }
}

// Where each character of a saved paragraph's text begins in the file, by its byte in the
// text, and where the text ends: the writer's text is plain bytes, \uN with its fallback (a
// surrogate pair as one character), \line, \tab and the three escapes; groups and other
// words are no text.
std::vector<std::pair<std::size_t, std::size_t>> textPlaces(std::string_view rtf, std::size_t from,
                                                            std::size_t to)
{
    std::vector<std::pair<std::size_t, std::size_t>> places;
    // The first counts bytes of the decoded text, the second is the offset in the file just after
    // the last character of text. The second is not moved by formatting or groups, so it does not
    // end up behind the line's data.
    std::size_t bytes = 0, end = from;
    for (std::size_t at = from; at < to;) {
        const char c = rtf[at];
        if (c == '{') {
            at = rtf.find('}', at) + 1; // the data groups: their braces are escaped
            // A closing brace behind a single backslash belongs to the data, so the search goes on
            // to the next one.
            while (rtf[at - 2] == '\\' && rtf[at - 3] != '\\')
                at = rtf.find('}', at) + 1;
            continue;
        }
        // A raw line feed in Rich Text only breaks the file's own lines and adds nothing to the
        // text.
        if (c == '\n') {
            ++at;
            continue;
        }
        // Taken for a plain character at first, one byte in the file and one in the text. The
        // branches below correct both for what is written longer.
        std::size_t next = at + 1, length = 1;
        if (c == '\\' && std::isalpha(static_cast<unsigned char>(rtf[at + 1]))) {
            std::size_t word = at + 1;
            while (std::isalpha(static_cast<unsigned char>(rtf[word])))
                ++word;
            const std::string_view name = rtf.substr(at + 1, word - at - 1);
            next = word;
            // A control word may have a number, with a minus sign before it, and one blank after
            // that ends the word and is no text.
            while (rtf[next] == '-' || std::isdigit(static_cast<unsigned char>(rtf[next])))
                ++next;
            const long value = name == "u" ? std::stol(std::string(rtf.substr(word, next - word))) : 0;
            if (rtf[next] == ' ')
                ++next;
            if (name == "u") {
                next += 4; // \'3f
                // Rich Text writes the number as signed sixteen bits, and the cast undoes that:
                // -10179 becomes 55357, which is 0xD83D, the first half of a surrogate pair.
                const auto unit = static_cast<std::uint16_t>(value);
                // The length is that of the character in UTF-8, which the spans count in: é is
                // 233, below 0x800, and takes 2 bytes.
                length = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
                if (unit >= 0xd800 && unit < 0xdc00) {
                    next = rtf.find("\\'3f", next) + 4; // the low half
                    length = 4;
                }
            } else if (name == "line" || name == "tab") {
                // A line break inside a paragraph is held as U+2028, 3 bytes in UTF-8; a tab is 1.
                length = name == "line" ? 3 : 1;
            } else {
                at = next; // formatting
                continue;
            }
        } else if (c == '\\') {
            // An escaped brace or backslash takes two bytes in the file and one in the text.
            next = at + 2;
        }
        places.push_back({bytes, at});
        bytes += length;
        at = end = next;
    }
    // The place after the last character is added too, so a line of n characters gives n + 1
    // places, and the last one also tells the length of the text.
    places.push_back({bytes, end});
    return places;
}

// Spans as they stand once a character of this many bytes is put in at byte `at`: one that
// begins there or later moves along, one that holds the place grows.
std::vector<core::Span> spansWithInserted(std::vector<core::Span> spans, std::size_t at, std::size_t bytes)
{
    // For the span 6-22 and one byte: put in at 6 it gives 7-23, at 10 it gives 6-23, and at 22
    // the span stays 6-22. A character at either edge is thus left outside the span.
    for (core::Span& span : spans) {
        span.begin += span.begin >= at ? bytes : 0;
        span.end += span.end > at ? bytes : 0;
    }
    return spans;
}

// Builds the data group anew, with the role, then the secrets, the typed spans and the kept mark.
// A heading-less role "-" and one secret give {\*\vmline - s6-22}.
std::string vmlineWith(std::string_view role, const core::LineData& line)
{
    std::string group = "{\\*\\vmline " + std::string(role);
    for (const core::Span& span : line.secrets)
        group += " s" + std::to_string(span.begin) + "-" + std::to_string(span.end);
    for (const core::Span& span : line.typed)
        group += " u" + std::to_string(span.begin) + "-" + std::to_string(span.end);
    return group + (line.kept ? " k}" : "}");
}

// Each way a file may spell a line feed, a carriage return, a paragraph separator, a NUL or the
// pane's frame marks, put in at every place of every saved line with spans (and at the ends of
// every other line), with the line's spans counted around it: the line stays one line, holding
// the character as a line may, its spans and every other line's data where they were.
void expectBreaksAndNulsAnywhereToStayInTheirLine(const std::string& saved, int& mutants)
{
    struct Character {
        const char* escape;
        std::size_t bytes; // as the file counts it
        std::string_view held;
    };
    // The length the file counts and the length held often differ: a carriage return counts as 1
    // byte and is held as U+2028, which has 3. A NUL becomes U+FFFD. The number -560 is 64976 in
    // sixteen bits, or 0xFDD0, so the file counts 3 bytes for it.
    static const Character characters[] = {
        {"\\'0d", 1, "\xe2\x80\xa8"},        {"\\'0a", 1, "\xe2\x80\xa8"},
        {"\\u13\\'3f", 1, "\xe2\x80\xa8"},   {"\\u10\\'3f", 1, "\xe2\x80\xa8"},
        {"\\u8233\\'3f", 3, "\xe2\x80\xa8"}, {"\\'00", 1, "\xef\xbf\xbd"},
        {"\\u0\\'3f", 1, "\xef\xbf\xbd"},    {"\\u-70000\\'3f", 1, "\xef\xbf\xbd"},
        {"\\u-560\\'3f", 3, "\xef\xbf\xbd"},
    };
    const core::ListFile base = core::readListFile(saved, "saved");
    ASSERT_TRUE(base.alive);
    // The mark with its line feed is 20 bytes long, so the search starts right behind it. Table
    // groups that follow are passed over by textPlaces.
    std::size_t from = saved.find("{\\*\\vellmarchlist1}\n") + 20;
    for (std::size_t p = 0; p < base.paragraphs.size(); ++p) {
        const std::size_t par = saved.find("\\par\n", from);
        const std::size_t group = saved.find("{\\*\\vmline ", from);
        // The group must lie before the end of its own paragraph; otherwise the one found belongs
        // to a later line, or there is none.
        ASSERT_LT(group, par) << "line " << p + 1 << " has no data";
        const std::size_t groupEnd = saved.find('}', group) + 1;
        // The opening of the group is 11 bytes, and the role is the word from there to the next
        // blank or the closing brace.
        const std::string_view role =
            std::string_view(saved).substr(group + 11, saved.find_first_of(" }", group + 11) - group - 11);
        std::string text;
        for (const core::TextRun& run : base.paragraphs[p].runs)
            text += run.text;
        auto places = textPlaces(saved, from, par);
        // The walk above and the reader must agree on the length of the line. If they did not, the
        // places would not match the bytes the spans count.
        ASSERT_EQ(places.back().first, text.size()) << "line " << p + 1;
        // Lines without spans have nothing to shift, so their first and last places are enough;
        // trying every place of every line would cost much time, as each mutant is read and
        // written again.
        if (base.lines[p].secrets.empty() && base.lines[p].typed.empty() && places.size() > 2)
            places.erase(places.begin() + 1, places.end() - 1);
        for (const auto& [at, offset] : places) {
            for (const Character& c : characters) {
                SCOPED_TRACE("line " + std::to_string(p + 1) + ", " + c.escape + " at byte " +
                             std::to_string(at));
                // Two counts are needed. A carriage return put in at byte 3 of a line with the
                // secret 6-22 is written as 7-23, because the file counts 1 byte, but must read
                // back as 9-25, because the line then holds 3.
                core::LineData counted = base.lines[p];
                counted.secrets = spansWithInserted(counted.secrets, at, c.bytes);
                counted.typed = spansWithInserted(counted.typed, at, c.bytes);
                std::string bytes = saved;
                // The group is exchanged before the character goes in. The character's place lies
                // before the group, so inserting it first would shift the group's offset.
                bytes.replace(group, groupEnd - group, vmlineWith(role, counted));
                bytes.insert(offset, c.escape);
                ++mutants;
                core::ListFile file;
                ASSERT_NO_THROW(file = core::readListFile(bytes, "mutant"));
                ASSERT_EQ(file.paragraphs.size(), base.paragraphs.size());
                // A break read as the end of a paragraph would split the line and give the lines
                // behind it each other's data; this would show here.
                for (std::size_t other = 0; other < base.paragraphs.size(); ++other) {
                    if (other == p)
                        continue;
                    ASSERT_EQ(file.paragraphs[other], base.paragraphs[other]) << "line " << other + 1;
                    ASSERT_EQ(file.lines[other], base.lines[other]) << "line " << other + 1;
                }
                std::string read;
                for (const core::TextRun& run : file.paragraphs[p].runs)
                    read += run.text;
                ASSERT_EQ(read, text.substr(0, at) + std::string(c.held) + text.substr(at));
                ASSERT_EQ(file.lines[p].origin, base.lines[p].origin);
                ASSERT_EQ(file.lines[p].secrets, spansWithInserted(base.lines[p].secrets, at, c.held.size()));
                ASSERT_EQ(file.lines[p].typed, spansWithInserted(base.lines[p].typed, at, c.held.size()));
                expectWholeAndTheSameWrittenAgain(file);
            }
        }
        // Five bytes, the paragraph's end with its line feed, lead to the start of the next line.
        from = par + 5;
    }
}

// Saved files mangled as a disk, a transfer or a careless editor might: every mutant is read or
// refused with an Error, never a crash or a hang, and what is read holds together.
TEST(ListFile, DamagedFilesAreReadOrRefusedButNeverBreakTheReader)
{
    // Five files: street scenes with a table of one's own in both formats, pockets from the
    // built-in tables, and pockets with item tables of one's own in both formats.
    std::vector<std::string> saved;
    Options options;
    options.list = List::Scenes;
    options.settings = secretScenes("4");
    options.settings.sceneWard = core::Ward::Dock;
    for (const Format format : {Format::Rtf, Format::Json}) {
        options.format = format;
        saved.push_back(roll(options, dockTable(), 8).bytes);
    }
    options.list = List::Pockets;
    options.format = Format::Rtf;
    options.settings.pocketListsText = "3";
    saved.push_back(roll(options, {}, 2).bytes);
    saved.push_back(rollPockets(Format::Rtf, myItemTables(true, true), 2).bytes);
    saved.push_back(rollPockets(Format::Json, myItemTables(true, true), 2).bytes);

    int inserted = 0;
    for (const std::string& file : saved)
        if (file.starts_with("{\\rtf"))
            expectBreaksAndNulsAnywhereToStayInTheirLine(file, inserted);
    EXPECT_GT(inserted, 1000);

    // The fixed seed gives the same 4000 mutants at each run, so a failure can be brought back.
    std::mt19937 random(2026);
    // Zero is answered without the division, since a remainder by zero is undefined. For other
    // sizes the result is from 0 to n - 1.
    const auto below = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(random() % n); };
    int refused = 0, read = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string bytes = saved[std::size_t(i) % saved.size()];
        // One to three changes are made, each to the result of the one before. The number is drawn
        // once, before the loop starts.
        for (int change = 0, changes = 1 + int(below(3)); change < changes; ++change) {
            const std::size_t at = below(bytes.size());
            const std::size_t length = 1 + below(40);
            switch (below(6)) {
            case 0:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
                break;
            case 1:
                // Cuts the file off, as a broken transfer would; at 0 nothing is left, which the
                // check after the switch looks for.
                bytes.resize(at);
                break;
            case 2:
                // substr makes a copy of up to 40 bytes first, so putting a piece of the string
                // into itself is no trouble. Near the end the piece is simply shorter.
                bytes.insert(at, bytes.substr(below(bytes.size()), length));
                break;
            case 3:
                bytes.erase(at, length);
                break;
            case 4:
                // One of ten characters that mean something to one of the two formats: braces, a
                // backslash, quotes, digits, a minus, a blank or a line feed.
                bytes.insert(at, 1, "{}\\'0-9 \n\""[below(10)]);
                break;
            default:
                bytes[at] = static_cast<char>(random());
                break;
            }
            // The next change would write to a byte that is not there, so an emptied file goes to
            // the reader as it is.
            if (bytes.empty())
                break;
        }
        try {
            // Only core::Error is caught, so any other exception fails the test. The second
            // reading inside the check uses the name "again": if the program's own output were
            // refused, the error would arrive below without the "mutant: " it must begin with.
            core::ListFile file = core::readListFile(bytes, "mutant");
            ++read;
            expectWholeAndTheSameWrittenAgain(file);
            if (file.alive) {
                // The tables' texts may be damaged as well, and are parsed only now. A refusal
                // here is as good as success, and the file still counts as read.
                try {
                    streetscene::attachTables(file, "mutant");
                    pickpocket::attachItemTables(file, "mutant");
                } catch (const core::Error&) {
                }
            }
        } catch (const core::Error& error) {
            ++refused;
            EXPECT_EQ(std::string(error.what()).rfind("mutant: ", 0), 0u) << error.what();
        }
    }
    // Both outcomes must occur often enough, or the changes would be testing only the first check
    // of the reader or hardly anything at all.
    EXPECT_GT(refused, 500);
    EXPECT_GT(read, 100);
}

// convert: a saved list read as the window opens it and written in every format.

// A street table of one's own with secrets and with what Markdown and JSON must escape.
constexpr const char* kMarkupDockTable = "ward: dock\n"
                                         "\n"
                                         "[any]\n"
                                         "A *star* _under_ [br] #hash \"quoted\" caf\xC3\xA9\n"
                                         "Tabbed\tline{secret hidden *bit*}\n"
                                         "Beggar{thief 50% 1-6}\n";

struct Converted {
    int status;
    std::string out;
    std::string err;
};

// Puts the options behind the file name and returns the outcome unjudged, because half of the
// tests below expect a failure and look at its status and message.
Converted convert(const std::filesystem::path& file, std::vector<std::string> options = {})
{
    std::vector<std::string> arguments{"convert", file.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Result result = rollWith(arguments);
    return {result.status, result.out, result.err};
}

// The reference for the conversions: the same command line run directly. It works on its own copy
// of the arguments, and a failed run is reported here but still returns its output.
std::string rolledAs(std::vector<std::string> arguments, const char* format, bool players)
{
    arguments.insert(arguments.end(), {"--format", format});
    if (players)
        arguments.emplace_back("--players");
    const Result result = rollWith(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// A Rich Text file says neither the seed nor the count's text: the JSON of its list is the
// command line's without them.
std::string withoutSeedAndCount(const std::string& json)
{
    // The key goes together with its leading comma, as a comma left behind would spoil the JSON.
    return std::regex_replace(std::regex_replace(json, std::regex(",\"seed\":\"[0-9]+\""), ""),
                              std::regex(",\"count\":\"[0-9]+\""), "");
}

TEST(Convert, ASavedListComesOutInEveryFormatAsTheCommandLineWritesItAndGoesBackWhole)
{
    Folder folder("convert");
    writeFile(folder / "dock.txt", kMarkupDockTable);
    writeFile(folder / "common.txt", "table: common\n\n01-50 A [marked] comb\n51-100 A tin \"whistle\"\n");
    const std::vector<std::vector<std::string>> runs = {
        // thieves, the young couple and evil clerics: every kind of built-in secret
        {"scenes", "--ward", "dock", "--season", "summer", "--add-one", "--count", "30", "--seed", "3"},
        {"scenes", "--ward", "dock", "--time", "night", "--count", "12", "--seed", "8", "--table",
         (folder / "dock.txt").string()},
        {"pockets", "--ward", "sea", "--count", "6", "--seed", "4", "--table",
         (folder / "common.txt").string()},
        {"scenes", "--ward", "dead", "--time", "evening", "--count", "20", "--seed", "5"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run[0] + " " + run.back());
        // The list files are written anew for each run, and both hold the secrets, so a players'
        // copy made from them has something to leave out.
        writeFile(folder / "list.rtf", rolledAs(run, "rtf", false));
        writeFile(folder / "list.json", rolledAs(run, "json", false));
        for (const char* source : {"list.rtf", "list.json"}) {
            for (const char* format : {"text", "markdown", "rtf", "json"}) {
                for (const bool players : {false, true}) {
                    SCOPED_TRACE(std::string(source) + " as " + format + (players ? " for the players" : ""));
                    std::vector<std::string> options{"--format", format};
                    if (players)
                        options.emplace_back("--players");
                    const Converted converted = convert(folder / source, options);
                    ASSERT_EQ(converted.status, 0) << converted.err;
                    EXPECT_EQ(converted.err, "");
                    std::string expected = rolledAs(run, format, players);
                    // A JSON source still has the seed and the count, so only JSON made from Rich
                    // Text is compared without them.
                    if (std::string(source) == "list.rtf" && std::string(format) == "json")
                        expected = withoutSeedAndCount(expected);
                    EXPECT_EQ(converted.out, expected);
                }
            }
        }
        // And back: the JSON made of the Rich Text gives the Rich Text again, data and tables.
        writeFile(folder / "made.json", convert(folder / "list.rtf", {"--format", "json"}).out);
        // The way from Rich Text to JSON and back must end in the same bytes, so the line data and
        // the tables have to pass through JSON unharmed.
        EXPECT_EQ(convert(folder / "made.json", {"--format", "rtf"}).out, rolledAs(run, "rtf", false));
    }
}

// A line of one paragraph in runs of their own sizes, as a word processor or an edit leaves it,
// its secret across two of them.
std::string editedList(const std::vector<core::TextRun>& runs, core::Span secret)
{
    std::string rtf;
    // The lambda appends to rtf by reference, so the text gathers there and is returned after
    // finish().
    core::RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; }, true);
    core::Origin origin;
    origin.run = core::RunKind::StreetScene;
    origin.role = core::LineRole::SceneElement;
    for (const core::TextRun& run : runs)
        writer.text(run.text, run.size, run.colour);
    // The one secret is counted over all runs together, which lets a test place it across the
    // border of two runs.
    writer.lineData({origin, {secret}, {}, false});
    writer.endParagraph(10, core::Colour::Default);
    writer.finish();
    return rtf;
}

TEST(Convert, ThePlayersCopyLeavesOutSecretsAcrossRunsAndTheBlanksASecretAtTheEndLeaves)
{
    using Runs = std::vector<core::TextRun>;
    // The spans count from the start of the joined line. In the last case the runs are 8, 2 and 15
    // bytes, so the secret is 10-25; the tab and blanks before it are outside the span but are
    // expected to go, as nothing follows them any more.
    const struct {
        Runs runs;
        core::Span secret;
        Runs players;
        const char* text;
    } cases[] = {
        {{{"Beggar ", 10}, {"(Thief", 12}, {" level 4)", 10}}, {6, 22}, {{"Beggar", 10}}, "Beggar\n"},
        {{{"Beggar (Th", 10}, {"ief level 4) waves", 12, core::Colour::Red}},
         {6, 22},
         {{"Beggar", 10}, {" waves", 12, core::Colour::Red}},
         "Beggar waves\n"},
        {{{"Beggar \t", 10}, {"  ", 12}, {"(Thief level 4)", 10}}, {10, 25}, {{"Beggar", 10}}, "Beggar\n"},
    };
    Folder folder("convert");
    for (const auto& each : cases) {
        writeFile(folder / "edited.rtf", editedList(each.runs, each.secret));
        const Converted rtf = convert(folder / "edited.rtf", {"--format", "rtf", "--players"});
        ASSERT_EQ(rtf.status, 0) << rtf.err;
        // The expected file is built from the runs that remain, so the size and colour of what is
        // left must be kept exactly.
        EXPECT_EQ(rtf.out, core::toRtf({{each.players, 10, core::Colour::Default}}));
        EXPECT_EQ(convert(folder / "edited.rtf", {"--players"}).out, each.text);
    }
}

TEST(Convert, PlainLinesHaveTheBuiltInSecretsFoundAgainAndTheirHeadingSaysTheirRun)
{
    Folder folder("convert");
    // What a word processor leaves of a street scene list: no data, the secrets in plain sight.
    const std::vector<core::Paragraph> plain = {
        {{{"Street scenes for Dock Ward", 14}}, 14},
        {{{"Season: Summer\t\tTime: Night (Dusk to Midnight)", 12}}, 12},
        {},
        {{{"Beggar (Thief level 4)", 10}}, 10},
    };
    writeFile(folder / "plain.rtf", core::toRtf(plain));
    EXPECT_EQ(convert(folder / "plain.rtf", {"--players"}).out,
              "Street scenes for Dock Ward\nSeason: Summer\t\tTime: Night (Dusk to Midnight)\n\nBeggar\n");
    const Converted json = convert(folder / "plain.rtf", {"--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The ward, time and season can come only from the two heading lines, as the file carries no
    // data. The text is matched up to the opening of the lines, so a seed or count in the settings
    // would fail it.
    EXPECT_TRUE(json.out.starts_with("{\"format\":\"vellmarch-list\",\"version\":1,\"kind\":\"scenes\","
                                     "\"players\":false,\"settings\":{\"ward\":\"dock\",\"time\":\"night\","
                                     "\"season\":\"summer\",\"add_one\":false},\"lines\":["))
        << json.out;
    EXPECT_NE(json.out.find("{\"text\":\"Beggar (Thief level 4)\",\"size\":10,\"colour\":\"default\","
                            "\"role\":\"heading\",\"secrets\":[{\"begin\":6,\"end\":22}]}"),
              std::string::npos)
        << json.out;
    // The game master's Rich Text marks the found secret, as the window's save of it does.
    EXPECT_NE(convert(folder / "plain.rtf", {"--format", "rtf"}).out.find("{\\*\\vmline - s6-22}"),
              std::string::npos);

    // Lines whose heading is none of the program's have no run for a JSON head to name.
    writeFile(folder / "notes.rtf", core::toRtf({{{{"Shopping", 10}}, 10}}));
    EXPECT_EQ(convert(folder / "notes.rtf", {"--format", "markdown"}).out, "- Shopping\n");
    // Empty output with status 1 shows that no part of the JSON was written before the list was
    // refused.
    const Converted refused = convert(folder / "notes.rtf", {"--format", "json"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "vellmarch-roll: " + (folder / "notes.rtf").string() +
                               ": its heading names no list of the program's, which its JSON must say.\n");
}

TEST(Convert, AFileThatIsNoListIsRefusedAsOpenListRefusesIt)
{
    Folder folder("convert");
    const std::string saved = rolledAs({"scenes", "--count", "2", "--seed", "1"}, "rtf", false);
    writeFile(folder / "dock.txt", kMarkupDockTable);
    const std::string withTable = rolledAs({"scenes", "--ward", "dock", "--count", "2", "--seed", "1",
                                            "--table", (folder / "dock.txt").string()},
                                           "rtf", false);
    // From a file with no bytes to one whose only fault is in the table it carries: the last is
    // good Rich Text with good line data, and is refused because the conversion reads the carried
    // tables as well.
    const struct {
        const char* name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"empty.rtf", "", "the file is empty."},
        {"notes.txt", "Buy rope\n", "not a list: neither Rich Text nor the JSON of vellmarch-roll."},
        {"broken.json", "{\"format\":", "it is not valid JSON (at byte 11)"},
        {"newer.rtf", std::regex_replace(saved, std::regex("vellmarchlist1"), "vellmarchlist2"),
         "written by a newer version of the program (list data version 2; this one reads version 1)"},
        // The tables a list carries are read as Open List reads them.
        {"table.rtf", std::regex_replace(withTable, std::regex("ward: dock"), "ward: dokc"),
         "the street table '" + (folder / "dock.txt").string() + "' it holds does not read (" +
             (folder / "dock.txt").string() +
             ":1:7: unknown ward 'dokc' (accepted: north, sea, dock, trades, southern, castle, dead))"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::filesystem::path file = folder / each.name;
        writeFile(file, each.bytes);
        const Converted refused =
            convert(file, {"--format", "json", "--output", (folder / "out.json").string()});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "vellmarch-roll: " + file.string() + ": " + each.why + "\n");
        // The output was named on the command line, so a file there would mean it was opened
        // before the list was found good.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.json"));
    }
    const Converted missing = convert(folder / "none.rtf");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vellmarch-roll: Cannot open file " + (folder / "none.rtf").string() +
                               " (No such file or directory)\n");
}

TEST(Convert, ItReadsAFifoAsTheCommandLineDoesAndWritesThroughTheOutputRule)
{
    Folder folder("convert");
    const std::vector<std::string> run{"pockets", "--count", "3", "--seed", "2"};
    const std::string saved = rolledAs(run, "rtf", false);
    // The FIFO must be in place first, since opening it waits for the other side, and its bytes
    // can be read only once.
    Fifo fifo((folder / "list.fifo").string(), saved);
    const Converted piped = convert(folder / "list.fifo", {"--format", "markdown"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, rolledAs(run, "markdown", false));

    // A conversion that fails leaves the file it was to replace as it was.
    writeFile(folder / "list.rtf", saved);
    writeFile(folder / "out.txt", "the old list\n");
    EXPECT_EQ(convert(folder / "list.rtf", {"--output", (folder / "out.txt").string()}).status, 0);
    EXPECT_EQ(readFile(folder / "out.txt"), rolledAs(run, "text", false));
    writeFile(folder / "out.txt", "the old list\n");
    writeFile(folder / "bad.rtf", "{\"format\":");
    // The input breaks off in the middle, and the old output has to survive that, so it may be
    // replaced only once the conversion has succeeded.
    EXPECT_EQ(convert(folder / "bad.rtf", {"--output", (folder / "out.txt").string()}).status, 1);
    EXPECT_EQ(readFile(folder / "out.txt"), "the old list\n");
}

TEST(Convert, UsageErrorsExitWithTwo)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"convert"}, "convert needs the list file to convert"},
        {{"convert", "a.rtf", "b.rtf"}, "convert takes one list file ('a.rtf' and 'b.rtf' given)"},
        {{"convert", "a.rtf", "--ward", "dock"},
         "option '--ward' is not for convert (accepted: --format, --players, --output, --help, --version)"},
        {{"convert", "a.rtf", "--format", "html"},
         "unknown format 'html' (accepted: text, markdown, rtf, json)"},
        {{"convert", "-a.rtf"},
         "unknown option '-a.rtf' (accepted: --format, --players, --output, --help, --version)"},
        {{"convert", "a.rtf", "--output"}, "option '--output' needs a value"},
    };
    for (const auto& each : cases) {
        // rollWith is called directly because the first case has no file at all, which the helper
        // above cannot express.
        const Result result = rollWith(each.arguments);
        EXPECT_EQ(result.status, 2) << each.message;
        EXPECT_EQ(result.err, "vellmarch-roll: " + std::string(each.message) + "\n");
        EXPECT_EQ(result.out, "");
    }
    // After "--" a name that begins with a dash is the list's.
    const Result dashed = rollWith({"convert", "--", "-a.rtf"});
    // The name was taken as a file, so the failure is the 1 of a missing file and not the 2 of a
    // wrong command line.
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.err, "vellmarch-roll: Cannot open file -a.rtf (No such file or directory)\n");
}

} // namespace
} // namespace roll
