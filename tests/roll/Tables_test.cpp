// vellmarch-roll's street tables: the built-in tables exported and given back with --table roll
// the same lists byte for byte; --check reports faults by file, line and column; a bad table
// writes no list at all.

#include "roll/Roll.h"

#include "Fifo.h"
#include "RollWith.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace roll {
namespace {

// A pocket list's JSON without what it carries of the item tables of one's own it was rolled from
// (the fields naming them and the tables' texts): the list itself, to compare with the built-in
// tables' list.
std::string withoutItemTables(std::string json)
{
    // Each pass cuts one field from its leading comma through the last digit of its value:
    // ',"common_table":0' goes whole, and what follows closes up behind it. The erase removes the
    // very match the loop searches for, so the loop ends once no field of that name is left.
    for (const std::string_view field : {",\"common_table\":", ",\"valuables_table\":"})
        for (std::size_t at; (at = json.find(field)) != std::string::npos;)
            json.erase(at, json.find_first_not_of("0123456789", at + field.size()) - at);
    // The match starts at the newline and bracket that close the list's entries, and all from
    // there to the end is dropped. That closing bracket goes with it, so the replacement puts it
    // back together with the brace and the final newline; without them the text could not equal
    // the built-in list's.
    if (const std::size_t tables = json.find("\n],\"tables\":["); tables != std::string::npos)
        json.replace(tables, json.size() - tables, "\n]}\n");
    return json;
}

// Gives each test a folder of its own below the system's temporary folder, with helpers to write,
// read and list what is in it.
class Tables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test programs running side by side apart, and the test's name
        // keeps the tests of one program apart.
        folder = std::filesystem::temp_directory_path() /
                 ("vellmarch-roll-tables-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left. The folder is not
        // made here: file() makes it when first used, and an export has to make it for itself.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes the text to a file in the test's folder, replacing what the file held, and returns
    // its full path for the command line. Only the test's folder itself is made, so a name such as
    // "tables/north.txt" needs "tables" to be there already.
    std::string file(const std::string& name, std::string_view text) const
    {
        std::filesystem::create_directories(folder);
        const auto path = folder / name;
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before a command reads the file. Binary mode keeps each byte as given, which the tests
        // of bad bytes and of exact columns rely on.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Gives a file's bytes unchanged. A file that cannot be opened reads as empty text, so a
    // comparison with text that is not empty fails instead of passing unnoticed.
    std::string read(const std::string& name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every name in the export's folder, hidden ones too, with what each holds.
    std::map<std::string, std::string> contents(const std::filesystem::path& where) const
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            const std::string name = entry.path().filename().string();
            // read() puts the test's folder before the name it is given, so the path is first made
            // relative to it: north.txt in the folder "tables" is read as "tables/north.txt". The
            // folder listed must therefore lie within the test's own.
            found[name] = entry.is_regular_file() ? read((where / name).lexically_relative(folder))
                          : entry.is_directory()  ? "(folder)"
                                                  : "(other)"; // never opened: a FIFO would wait
        }
        return found;
    }

    // The root of everything a test writes. It is only a path until file(), an export or the test
    // itself makes the folder.
    std::filesystem::path folder;
};

TEST_F(Tables, ExportedTablesGivenBackRollTheBuiltInListsByteForByte)
{
    const std::string exported = (folder / "my tables").string(); // made, with the folder above it
    const Result made = rollWith({"tables", "--export", exported});
    ASSERT_EQ(made.status, 0) << made.err;
    // The wards stand in the order the export names its files, since the expected output is built
    // from this list; the two item tables follow them.
    const char* wards[] = {"north", "sea", "dock", "trades", "southern", "castle", "dead"};
    std::string listed;
    for (const char* ward : wards)
        listed += exported + "/" + ward + ".txt\n";
    EXPECT_EQ(made.out, listed + exported + "/common-items.txt\n" + exported + "/valuables.txt\n");

    int compared = 0;
    for (const char* ward : wards) {
        for (const char* time : {"morning", "midday", "evening", "night", "witching"}) {
            for (const char* season : {"winter", "spring", "summer", "autumn"}) {
                for (const bool addOne : {false, true}) {
                    // A small seed, a larger one and 2^64 - 1, the largest a 64-bit unsigned
                    // number can hold.
                    for (const char* seed : {"1", "4242", "18446744073709551615"}) {
                        std::vector<std::string> arguments = {"scenes", "--ward",   ward,   "--time",
                                                              time,     "--season", season, "--seed",
                                                              seed,     "--count",  "8"};
                        if (addOne)
                            arguments.push_back("--add-one");
                        // Rolled before --table is added, so the two command lines differ in that
                        // last argument alone and a difference in the lists can only come from the
                        // table.
                        const Result builtIn = rollWith(arguments);
                        arguments.push_back("--table=" + exported + "/" + ward + ".txt");
                        const Result loaded = rollWith(arguments);
                        ASSERT_EQ(loaded.status, 0) << loaded.err;
                        // An assertion that stops the test: one fault in a table could otherwise
                        // print hundreds of differing lists. The message gives the combination to
                        // roll again by hand.
                        ASSERT_EQ(loaded.out, builtIn.out)
                            << ward << " " << time << " " << season << " " << addOne << " seed " << seed;
                        ++compared;
                    }
                }
            }
        }
    }
    // 840 comparisons. The count fails if a loop is cut short or left empty, when the comparisons
    // above would pass by never running.
    EXPECT_EQ(compared, 7 * 5 * 4 * 2 * 3);
    // The secret part travels too: the Dock Ward's young couple.
    std::ifstream in(exported + "/dock.txt");
    std::stringstream text;
    text << in.rdbuf();
    // The level steps must still stand as steps inside the secret's braces, not as numbers already
    // rolled. The closing brace and newline in the search show that the secret runs to the end of
    // its row.
    EXPECT_NE(
        text.str().find("Young couple oblivious to the world{secret  (Thief level {level 1-4} and Thief "
                        "level {level 1-3})}\n"),
        std::string::npos);
}

TEST_F(Tables, ExportedItemTablesGivenBackRollTheBuiltInPocketListsByteForByte)
{
    const std::string exported = (folder / "tables").string();
    ASSERT_EQ(rollWith({"tables", "--export", exported}).status, 0);
    const std::string common = exported + "/common-items.txt", valuables = exported + "/valuables.txt";
    // The common table alone, the valuables alone, and both with the valuables first. With only
    // one given, the list can match only if the other kind still comes from the built-in tables.
    // Both spellings of the option are used too.
    const std::vector<std::vector<std::string>> given = {
        {"--table", common}, {"--table=" + valuables}, {"--table", valuables, "--table", common}};
    int compared = 0;
    for (const char* ward : {"north", "sea", "dock", "trades", "southern", "castle", "dead"}) {
        for (std::uint64_t seed = 0; seed < 12; ++seed) {
            // Seeds 0, 7919, 15838 and so on up to 79190, and for the twelfth the largest 64-bit
            // number.
            const std::string seedText = seed == 11 ? "18446744073709551615" : std::to_string(seed * 7919);
            for (const char* format : {"text", "json"}) {
                std::vector<std::string> arguments = {"pockets",  "--ward", ward,      "--seed", seedText,
                                                      "--format", format,   "--count", "12"};
                // One built-in list serves all three sets of tables, so each set is added to a
                // copy of the arguments and never to the arguments themselves.
                const Result builtIn = rollWith(arguments);
                for (const auto& tables : given) {
                    std::vector<std::string> withTables = arguments;
                    withTables.insert(withTables.end(), tables.begin(), tables.end());
                    const Result loaded = rollWith(withTables);
                    ASSERT_EQ(loaded.status, 0) << loaded.err;
                    if (std::string_view(format) == "json") {
                        // The list carries its tables; the lines are the built-in tables' lines.
                        ASSERT_NE(loaded.out.find("\"tables\":["), std::string::npos);
                        ASSERT_EQ(withoutItemTables(loaded.out), builtIn.out) << ward << " seed " << seedText;
                    } else {
                        ASSERT_EQ(loaded.out, builtIn.out) << ward << " seed " << seedText << " " << format;
                    }
                    ++compared;
                }
            }
        }
    }
    // 504 comparisons: seven wards, twelve seeds, two formats and three sets of tables.
    EXPECT_EQ(compared, 7 * 12 * 2 * 3);
    // The compositions are written as steps a game master can read.
    const std::string written = read("tables/valuables.txt");
    // The newline at each end makes these whole rows: a band with more text before or after it
    // would not be found.
    for (const char* row : {"\n09-16 {purse 2}\n", "\n35-37 Gem worth {amount 100-600} gp.\n",
                            "\n99-100 Small, non-magical book\n"})
        EXPECT_NE(written.find(row), std::string::npos) << row;
}

TEST_F(Tables, EachCommandTakesItsOwnKindOfTableAndCheckTellsThemApart)
{
    const std::string common = file("common.txt", "# mine\ntable: common\n01-100 Lint\n");
    const std::string valuables = file("valuables.txt", "table: valuables\n01-100 {purse 3}\n");
    const std::string dock = file("dock.txt", "\n  ward: dock\n[any]\nMy own smuggler\n");

    // One band covers the whole d100, so whatever number comes up for a common item, the item is
    // Lint.
    const Result pockets = rollWith({"pockets", "--seed", "9", "--count", "3", "--table", common});
    ASSERT_EQ(pockets.status, 0) << pockets.err;
    EXPECT_NE(pockets.out.find("\nLint\n"), std::string::npos) << pockets.out;
    // None of these is in the table given, so finding one would mean that common items were still
    // drawn from somewhere else.
    for (const char* line : {"\nDagger\n", "\nComb\n", "\nThimble\n"})
        EXPECT_EQ(pockets.out.find(line), std::string::npos) << pockets.out;

    // The street table before it is acceptable, so the message must name the second file, and no
    // list may come out on the strength of the first.
    const Result scenesWithItems = rollWith({"scenes", "--seed", "9", "--table", dock, "--table", common});
    EXPECT_EQ(scenesWithItems.status, 1);
    EXPECT_EQ(scenesWithItems.out, "");
    EXPECT_EQ(scenesWithItems.err,
              "vellmarch-roll: " + common +
                  ":2:1: an item table ('table:'), not a street table: pockets --table takes it.\n");
    const Result pocketsWithStreets = rollWith({"pockets", "--seed", "9", "--table", dock});
    EXPECT_EQ(pocketsWithStreets.status, 1);
    EXPECT_EQ(pocketsWithStreets.err,
              "vellmarch-roll: " + dock +
                  ":2:1: a street table, not an item table ('table: common' or 'table: valuables'): scenes "
                  "--table takes it.\n");
    const Result twice = rollWith({"pockets", "--seed", "9", "--table", common, "--table", common});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err, "vellmarch-roll: " + common +
                             ":2:1: a second table for 'table: common' (the first is " + common + ")\n");

    const std::string gap = file("gap.txt", "table: valuables\n01-40 Ring\n51-100 Coin\n");
    // The three good files are still counted on the standard output while the fault goes to the
    // error output, and one bad file is enough for status 1.
    const Result checked = rollWith({"tables", "--check", common, dock, valuables, gap});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out, common + ": table common, 1 rows of common items over the d100\n" + dock +
                               ": ward dock, 0 rows by day only, 1 at any hour, 0 by night only\n" +
                               valuables + ": table valuables, 1 rows of valuables over the d100\n");
    EXPECT_EQ(checked.err, gap + ":3:1: no row for 41-50: the bands leave a gap before this one\n");

    // Through a FIFO, as the street tables are.
    const Fifo pipe((folder / "pipe").string(), "table: common\n01-100 Lint\n");
    ASSERT_TRUE(pipe.made());
    // The text in the pipe lacks the '# mine' line of common.txt but has the same row. With the
    // same seed the lists must agree, so neither the pipe nor the comment line may change a roll.
    const Result piped = rollWith({"pockets", "--seed", "9", "--count", "3", "--table", pipe.path()});
    EXPECT_EQ(piped.out, pockets.out);
}

TEST_F(Tables, AnExportReplacesNothingUnaskedAndComesInWholeOrNotAtAll)
{
    const std::string exported = (folder / "tables").string();
    ASSERT_EQ(rollWith({"tables", "--export", exported}).status, 0);
    // The untouched export, kept to compare with the forced one at the very end.
    const auto builtIn = contents(exported);
    // Seven wards and two item tables; hidden names are counted too, so a temporary file left by
    // the export would make ten.
    ASSERT_EQ(builtIn.size(), 9u);

    // The game master's edited North Ward, and a folder where the Dock Ward's file would go.
    const std::string north = exported + "/north.txt", dock = exported + "/dock.txt";
    file("tables/north.txt", "ward: north\n[any]\nMy own beggar\n");
    std::filesystem::remove(dock);
    // A folder cannot be replaced by a file even with --force, which makes the export fail partway
    // down its list: the Dock Ward comes third, after the North Ward and the Sea Ward.
    std::filesystem::create_directory(dock);
    auto before = contents(exported);

    // All nine names are listed in the export's order, the folder among them: the refusal asks
    // whether a name is taken, not what holds it.
    const Result refused = rollWith({"tables", "--export", exported});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "vellmarch-roll: " + north + ", " + exported + "/sea.txt, " + dock + ", " +
                               exported + "/trades.txt, " + exported + "/southern.txt, " + exported +
                               "/castle.txt, " + exported + "/dead.txt, " + exported +
                               "/common-items.txt and " + exported +
                               "/valuables.txt are there already: nothing was written (--force replaces "
                               "them)\n");
    EXPECT_EQ(contents(exported), before);

    const Result blocked = rollWith({"tables", "--force", "--export", exported});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.out, "");
    EXPECT_EQ(blocked.err, "vellmarch-roll: Cannot create file " + dock + " (Is a directory)\n");
    // The edited north.txt comes before the Dock Ward's file, so it would already be the built-in
    // table here if files were replaced one by one as they were written.
    EXPECT_EQ(contents(exported), before) << "replaced before it failed, or left a temporary";

    // One file there is named alone; a FIFO is refused even with --force, as it cannot be put back.
    std::filesystem::remove(dock);
    std::filesystem::remove_all(exported + "/sea.txt");
    // Only the edited north.txt is left after this, so the message has to change from "are" and
    // "them" to "is" and "it".
    for (const char* name : {"trades", "southern", "castle", "dead", "common-items", "valuables"})
        std::filesystem::remove(exported + "/" + name + ".txt");
    const Result one = rollWith({"tables", "--export", exported});
    EXPECT_EQ(one.err,
              "vellmarch-roll: " + north + " is there already: nothing was written (--force replaces it)\n");
    {
        const Fifo fifo(dock);
        ASSERT_TRUE(fifo.made());
        before = contents(exported);
        const Result intoFifo = rollWith({"tables", "--export", exported, "--force"});
        EXPECT_EQ(intoFifo.status, 1);
        EXPECT_EQ(intoFifo.err,
                  "vellmarch-roll: Cannot create file " + dock + " (a FIFO, not a regular file)\n");
        EXPECT_EQ(fifo.readers(), 0);
    }
    // Still the edited table after the refused, the blocked and the FIFO exports, two of which had
    // --force.
    EXPECT_EQ(read("tables/north.txt"), "ward: north\n[any]\nMy own beggar\n");

    // With --force every file is the built-in table again, and nothing else is left there.
    const Result forced = rollWith({"tables", "--export=" + exported, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(contents(exported), builtIn);
}

TEST_F(Tables, TheCommandLineReadsTablesThroughAFifoAsCatDoes)
{
    std::filesystem::create_directories(folder);
    const std::string table = "ward: dock\n[any]\nMy own smuggler\n";
    const std::string plain = file("dock.txt", table);
    const Result fromFile = rollWith({"scenes", "--ward", "dock", "--seed", "3", "--table", plain});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    {
        const Fifo pipe((folder / "pipe").string(), table);
        ASSERT_TRUE(pipe.made());
        // A pipe cannot be rewound or asked for its length, so the same list as from the plain
        // file shows that the table is read through to its end as it comes.
        const Result fromPipe = rollWith({"scenes", "--ward", "dock", "--seed", "3", "--table", pipe.path()});
        EXPECT_EQ(fromPipe.status, 0) << fromPipe.err;
        EXPECT_EQ(fromPipe.out, fromFile.out);
    }
    const Fifo checked((folder / "checked").string(), table);
    EXPECT_EQ(rollWith({"tables", "--check", checked.path()}).out,
              checked.path() + ": ward dock, 0 rows by day only, 1 at any hour, 0 by night only\n");
}

TEST_F(Tables, CheckTakesFilesWhoseNamesBeginWithADashAfterTwoDashes)
{
    file("-dock.txt", "ward: dock\n[any]\nSmuggler\n");
    const auto previous = std::filesystem::current_path();
    // The name must reach the command with its dash in front, which a full path would hide, so the
    // test moves into the folder. The working folder belongs to the whole process; it is put back
    // before the results are looked at.
    std::filesystem::current_path(folder);
    // After the two dashes even --help is a file name. No such file is there, so it is reported as
    // unreadable, with status 1, and no help is shown.
    const Result checked = rollWith({"tables", "--check", "--", "-dock.txt", "--help"});
    // Without the separator the leading dashes make it an option, and one that is not known is a
    // command line fault: status 2, not 1.
    const Result unseparated = rollWith({"tables", "--check", "--dock.txt"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out, "-dock.txt: ward dock, 0 rows by day only, 1 at any hour, 0 by night only\n");
    EXPECT_EQ(checked.err, "--help: cannot be read (No such file or directory)\n");
    EXPECT_EQ(unseparated.status, 2);
}

TEST_F(Tables, FileNamesInReportsShowTheirControlCharacters)
{
    // An escape sequence that sets a terminal's window title. Printed as it is, the name would act
    // on the terminal instead of being read.
    const std::string name = file("dock\x1b]0;owned\x07.txt", "ward: dock\n[any]\nSmuggler\n");
    // The doubled backslashes stand for a real backslash, so each control character is expected as
    // four visible characters.
    const std::string shown = (folder / "dock\\x1b]0;owned\\x07.txt").string();
    // A newline in the name would break the report in two. The fault is at column 7 because
    // 'nowhere' follows the six characters of 'ward: '.
    const std::string bad = file("bad\n.txt", "ward: nowhere\n");
    const Result checked = rollWith({"tables", "--check", name, bad});
    EXPECT_EQ(checked.out, shown + ": ward dock, 0 rows by day only, 1 at any hour, 0 by night only\n");
    EXPECT_EQ(checked.err,
              (folder / "bad\\x0a.txt").string() +
                  ":1:7: unknown ward 'nowhere' (accepted: north, sea, dock, trades, southern, castle, "
                  "dead)\n");
    const Result rolled = rollWith({"scenes", "--table", (folder / "none\x1b[2J").string()});
    EXPECT_EQ(rolled.err, "vellmarch-roll: " + (folder / "none\\x1b[2J").string() +
                              ": cannot be read (No such file or directory)\n");
}

TEST_F(Tables, ATableOfOnesOwnTakesItsWardsPlaceOnly)
{
    const std::string dock = file("mine.txt", "ward: dock\n[any]\nMy own smuggler\n");
    const Result docks = rollWith({"scenes", "--ward", "dock", "--seed", "3", "--table", dock});
    ASSERT_EQ(docks.status, 0) << docks.err;
    std::istringstream lines(docks.out);
    std::string line;
    int elements = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        // The first three lines, the empty ones, the scene headings and the note of deserted
        // streets are not elements. Each line that remains must be the only row the table has.
        if (n < 3 || line.empty() || line.starts_with("Scene: ") || line == "The streets are deserted")
            continue;
        EXPECT_EQ(line, "My own smuggler");
        ++elements;
    }
    // Without this a list of headings alone would pass, as the comparison in the loop would never
    // run.
    EXPECT_GT(elements, 5);
    // Another ward keeps its own table.
    EXPECT_EQ(rollWith({"scenes", "--ward", "sea", "--seed", "3", "--table", dock}).out,
              rollWith({"scenes", "--ward", "sea", "--seed", "3"}).out);
}

TEST_F(Tables, ABadTableWritesNoListAndSaysWhereItIsWrong)
{
    // Column 18 is where the range starts: 'Beggar' takes 1 to 6, the brace 7, 'thief' 8 to 12 and
    // '10%' 14 to 16, with a blank on either side of it.
    const std::string bad = file("bad.txt", "ward: dock\n[day]\nBeggar{thief 10% 6-1}\n");
    const std::string good = file("dock.txt", "ward: dock\n[any]\nSmuggler\n");
    // The output file exists beforehand, so the test can tell whether the table is checked before
    // the file is opened for writing; opening it first would empty it.
    const std::string output = file("list.txt", "the old list\n");
    const Result refused = rollWith({"scenes", "--seed", "1", "--table", bad, "--output", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "vellmarch-roll: " + bad + ":3:18: bad range '6-1': the lowest level is above the highest.\n");
    std::ifstream in(output);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the old list");

    const Result twice = rollWith({"scenes", "--seed", "1", "--table", good, "--table", good});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err, "vellmarch-roll: " + good + ":1:1: a second table for 'ward: dock' (the first is " +
                             good + ")\n");
    // Without a seed, too, the fault is all that is said: no seed of a list never rolled.
    const Result missing = rollWith({"scenes", "--table", (folder / "none.txt").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err.find("seed:"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST_F(Tables, CheckReportsEveryFilesFirstFaultAndCountsTheRowsOfTheGoodOnes)
{
    const std::string good =
        file("dock.txt", "ward: dock\n[day]\nPorter\n[any]\nBeggar{thief 10% 1-6}\nSmuggler\n"
                         "[night]\nLamplighter\n");
    const std::string bad = file("bad.txt", "ward: dock\n[any]\nBrace } alone\n");
    const std::string latin1 = file("latin1.txt", "ward: sea\n[any]\nCaf\xE9\n");
    const Result all = rollWith({"tables", "--check", good, bad, latin1});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out, good + ": ward dock, 1 rows by day only, 2 at any hour, 1 by night only\n");
    EXPECT_EQ(all.err, bad + ":3:7: unbalanced '}': no '{' opens it (write }} for a brace)\n" + latin1 +
                           ":3:4: not UTF-8 text (byte 0xE9): save the file as UTF-8\n");
    // The good file alone gives status 0, so the 1 above came from the two bad ones.
    EXPECT_EQ(rollWith({"tables", "--check", good}).status, 0);
}

TEST_F(Tables, CommandLinesTheTablesCommandCannotUnderstand)
{
    const std::string notAFolder = file("plain.txt", "x");
    // Status 2 stands for a command line that is not understood, 1 for one that is understood but
    // cannot be carried out, as with the folder to be made below a plain file.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"tables"}, 2, "vellmarch-roll: tables needs --export DIR or --check FILE...\n"},
        {{"tables", "--export"}, 2, "vellmarch-roll: option '--export' needs a folder\n"},
        {{"tables", "--check"}, 2, "vellmarch-roll: option '--check' needs at least one file\n"},
        {{"tables", "--export", "a", "--check", "b"},
         2,
         "vellmarch-roll: tables takes one of --export DIR and --check FILE...\n"},
        {{"tables", "--sort"},
         2,
         "vellmarch-roll: unknown option '--sort' for tables (accepted: --export DIR, --force, --check "
         "FILE...)\n"},
        {{"tables", "--check", "--force", "a.txt"},
         2,
         "vellmarch-roll: option '--force' is for --export only\n"},
        {{"tables", "--check", "--"}, 2, "vellmarch-roll: option '--check' needs at least one file\n"},
        {{"pockets", "--table="}, 2, "vellmarch-roll: option '--table' needs a file name\n"},
        {{"scenes", "--table="}, 2, "vellmarch-roll: option '--table' needs a file name\n"},
        {{"tables", "--export", notAFolder + "/inside"},
         1,
         "vellmarch-roll: Cannot create folder " + notAFolder + "/inside (Not a directory)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Result result = rollWith(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
} // namespace roll
