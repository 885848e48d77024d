/*
 * Drives the command-line program and compares its exit status, output and error text with exact
 * expectations. Most tests call it in-process through rollWith; those on signals and on standard
 * output as a pipe start the built program instead, since they need a process of its own. Expected
 * lists come either from a second run with the same seed or from the list generators called
 * directly with the same settings and dice. The Markdown and JSON writers are also fed by hand
 * into a string sink, so that single bytes and split lines can be placed exactly. Tests that write
 * files each work in their own Folder, whose names are compared afterwards to catch leftovers.
 */
#include "roll/Roll.h"

#include "app/core/MemoryDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "roll/JsonDocument.h"
#include "roll/StreamDocuments.h"
#include "streetscene/StreetSceneRun.h"

#include "Files.h"
#include "RollWith.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace roll {
namespace {

TEST(Roll, OneSeedRollsOneList)
{
    const auto first = rollWith({"scenes", "--ward", "dock", "--seed", "12345"});
    // The same request in its other spelling, with values joined by '=' and the ward in capitals,
    // so equal output also shows that both forms parse alike.
    const auto again = rollWith({"scenes", "--ward=DOCK", "--seed=12345"});
    // The next seed up must already change the list, which shows that the seed reaches the dice.
    const auto other = rollWith({"scenes", "--ward", "dock", "--seed", "12346"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, ""); // a given seed is not printed
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

TEST(Roll, WithoutASeedTheClockSeedIsPrintedAndRollsTheSameListAgain)
{
    const auto rolled = rollWith({"pockets", "--count", "3"});
    ASSERT_EQ(rolled.status, 0);
    // The cut below relies on this prefix, so the test stops here when it is absent.
    ASSERT_EQ(rolled.err.rfind("seed: ", 0), 0u) << rolled.err;
    // Takes off the six characters of the prefix and the closing newline: "seed: 42\n" has 9
    // characters, so 2 are taken from position 6, giving "42".
    const std::string seed = rolled.err.substr(6, rolled.err.size() - 7);
    EXPECT_EQ(rollWith({"pockets", "--count", "3", "--seed", seed}).out, rolled.out);
}

TEST(Roll, TextIsExactlyTheDocumentsLines)
{
    // Builds the list twice, once by calling the generator with settings filled in by hand and
    // once by command-line words, so a word that lands in the wrong setting shows as a difference.
    for (const bool pockets : {true, false}) {
        core::Settings settings;
        // Each kind of list has its own ward and its own count, and both are set so that one
        // Settings serves either pass of the loop.
        settings.sceneWard = settings.pickpocketWard = core::Ward::CityOfTheDead;
        settings.timeOfDay = core::TimeOfDay::Night;
        settings.season = core::Season::Summer;
        // The pockets command has no --add-one, so the item is added only in the pass for scenes.
        settings.addOneItem = !pockets;
        // Counts are kept as the text the user typed and not as numbers, which is why "4" is a
        // string here.
        settings.pocketListsText = settings.streetScenesText = "4";
        core::MemoryDocument memory;
        core::SeededDice dice(77);
        if (pockets)
            pickpocket::run(memory, settings, dice);
        else
            streetscene::run(memory, settings, dice);
        std::string expected;
        // A blank line still contributes its newline, so the number of lines is compared as well
        // as their text.
        for (const core::Line& line : memory.lines())
            expected += line.text + "\n";

        // The pockets run leaves out --format, which also checks that text is the default. It
        // can't pass the time and season set above, as pockets has no such options, so its list
        // must come out the same without them.
        const auto rolled =
            pockets ? rollWith({"pockets", "--ward", "dead", "--count", "4", "--seed", "77"})
                    : rollWith({"scenes", "--ward", "Dead", "--time", "night", "--season", "summer",
                                "--add-one", "--count", "4", "--seed", "77", "--format", "text"});
        EXPECT_EQ(rolled.status, 0);
        EXPECT_EQ(rolled.out, expected);
    }
}

TEST(Roll, MarkdownReadsAsHeadingsAndListsWithTheOddLinesMarked)
{
    // The document is driven as a list generator would drive it, by size, colour and text. In the
    // result the line at +4 is the heading, the line at +2 a plain paragraph, and lines back at
    // the starting size are list items.
    StringSink sink;
    MarkdownDocument doc(sink);
    doc.clear();
    // Sizes are given as changes to the current size, so each rise here is undone by an equal fall
    // before the next kind of line.
    doc.changeSize(+4);
    doc.appendLine("Picking Pockets - Dock Ward");
    doc.changeSize(-4);
    doc.appendLine("");
    doc.changeSize(+2);
    // One line arrives in two pieces, "2   " and "0   ". The blanks between the numbers must
    // become a middle dot and those at the end must vanish, which the writer can tell only once
    // the line is complete.
    doc.appendText("2   ");
    doc.appendText("0   ");
    // The first empty appendLine ends the streamed line, and the second is the blank line after
    // it.
    doc.appendLine("");
    doc.appendLine("");
    doc.changeSize(-2);
    doc.appendLine("Comb");
    // Red text comes out bold. The item's own asterisk has to be escaped inside the bold marks, or
    // it would be read as part of them.
    doc.setColour(core::Colour::Red);
    doc.appendLine("Special Item*");
    doc.setColour(core::Colour::Black);
    doc.appendLine("Thieftrap - 1 point of damage + immediate detection");
    EXPECT_EQ(sink.text(), "# Picking Pockets - Dock Ward\n"
                           "\n"
                           "2 \xC2\xB7 0\n"
                           "\n"
                           "- Comb\n"
                           "- **Special Item\\***\n"
                           "- Thieftrap - 1 point of damage + immediate detection\n");

    // The same format from a whole run. No season is given, so Winter in the result is the
    // default, and the deserted street stands in italics.
    const auto scenes = rollWith({"scenes", "--ward", "dead", "--time", "witching", "--count", "2", "--seed",
                                  "1", "--format", "markdown"});
    EXPECT_EQ(scenes.out, "# Street scenes for The City of the Dead\n"
                          "\n"
                          "Season: Winter \xC2\xB7 Time: Witching Hour (Midnight to Dawn)\n"
                          "\n"
                          "## Scene: 1\n"
                          "\n"
                          "- *The streets are deserted*\n"
                          "\n"
                          "## Scene: 2\n"
                          "\n"
                          "- *The streets are deserted*\n");
}

TEST(Roll, MarkdownEscapesMarkupWhereverItStandsInALine)
{
    // Lines of every length up to past two blocks of the escape's wide search, a mark at every
    // place in them and two marks side by side: each written after a backslash, the rest as it is.
    for (const char mark : std::string_view("\\*_`[]<>#|")) {
        for (std::size_t length = 1; length <= 40; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                std::string line(length, 'a');
                // The two marks mirror each other: in a line of 10 with at = 2 they stand at 2 and
                // 7. With length 6 and at = 2 they are neighbours at 2 and 3, and in the middle of
                // an odd length they fall on one place and leave a single mark.
                line[at] = mark;
                line[length - 1 - at] = mark;
                std::string escaped;
                for (const char c : line) {
                    if (c == mark)
                        escaped += '\\';
                    escaped += c;
                }
                StringSink sink;
                MarkdownDocument doc(sink);
                // A title and a subtitle go first, because the line after them is written as a
                // list item and so gets the "- " expected below.
                doc.changeSize(+4);
                doc.appendLine("Title");
                doc.changeSize(-4);
                doc.appendLine("Subtitle");
                // The line is cut just before a mark, so the second piece begins with one. At 0
                // the first piece is empty, and past the middle the mirrored mark lies in the
                // first piece, so escaping is tried in both.
                doc.appendText(line.substr(0, at));
                doc.appendLine(line.substr(at));
                ASSERT_EQ(sink.text(), "# Title\n\nSubtitle\n\n- " + escaped + "\n")
                    << "mark " << mark << " at " << at << " of " << length;
            }
        }
    }
}

TEST(Roll, BadWordsAndRefusedCountsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // Messages are compared whole, down to the order of the accepted words, so a new ward, format
    // or option means changing these texts too. Near misses are included on purpose: 'jsonl'
    // against json, '--player' against --players, a count with a trailing blank, and a seed one
    // above the largest 64-bit number.
    const Case cases[] = {
        {{}, 2, "vellmarch-roll: missing command (accepted: pockets, scenes, tables, convert)\n"},
        {{"street"},
         2,
         "vellmarch-roll: unknown command 'street' (accepted: pockets, scenes, tables, convert)\n"},
        {{"pockets", "--ward", "harbour"},
         2,
         "vellmarch-roll: unknown ward 'harbour' (accepted: north, sea, dock, trades, southern, castle, "
         "dead)\n"},
        {{"scenes", "--time", "noon"},
         2,
         "vellmarch-roll: unknown time 'noon' (accepted: morning, midday, evening, night, witching)\n"},
        {{"scenes", "--season", "fall"},
         2,
         "vellmarch-roll: unknown season 'fall' (accepted: winter, spring, summer, autumn)\n"},
        {{"scenes", "--format", "html"},
         2,
         "vellmarch-roll: unknown format 'html' (accepted: text, markdown, rtf, json)\n"},
        {{"scenes", "--format", "jsonl"},
         2,
         "vellmarch-roll: unknown format 'jsonl' (accepted: text, markdown, rtf, json)\n"},
        {{"scenes", "--players=yes"}, 2, "vellmarch-roll: option '--players' takes no value\n"},
        {{"pockets", "--players="}, 2, "vellmarch-roll: option '--players' takes no value\n"},
        {{"scenes", "--player"},
         2,
         "vellmarch-roll: unknown option '--player' (accepted: --ward, --time, --season, --add-one, --count, "
         "--seed, --format, --players, --output, --table, --help, --version)\n"},
        {{"scenes", "--format", "json", "--players", "--count", "x"},
         2,
         "vellmarch-roll: option '--count': 'x' is not a valid integer value\n"},
        {{"pockets", "--seed", "-1"},
         2,
         "vellmarch-roll: bad seed '-1' (accepted: a whole number from 0 to 18446744073709551615)\n"},
        {{"pockets", "--seed", "18446744073709551616"},
         2,
         "vellmarch-roll: bad seed '18446744073709551616' (accepted: a whole number from 0 to "
         "18446744073709551615)\n"},
        {{"pockets", "--time", "night"},
         2,
         "vellmarch-roll: option '--time' is not for pockets (accepted: --ward, --count, --seed, --format, "
         "--players, --output, --table, --help, --version)\n"},
        {{"scenes", "--loud"},
         2,
         "vellmarch-roll: unknown option '--loud' (accepted: --ward, --time, --season, --add-one, --count, "
         "--seed, --format, --players, --output, --table, --help, --version)\n"},
        {{"scenes", "--ward"}, 2, "vellmarch-roll: option '--ward' needs a value\n"},
        {{"scenes", "--count", "5 "},
         2,
         "vellmarch-roll: option '--count': '5 ' is not a valid integer value\n"},
        {{"pockets", "--count", "five", "--seed", "1"},
         2,
         "vellmarch-roll: option '--count': 'five' is not a valid integer value\n"},
        {{"pockets", "--count=", "--seed", "1"},
         2,
         "vellmarch-roll: option '--count': '' is not a valid integer value\n"},
        // An option's value is never the next option: that option lacks its value.
        {{"scenes", "--output", "--help"}, 2, "vellmarch-roll: option '--output' needs a value\n"},
        {{"scenes", "--table", "--version"}, 2, "vellmarch-roll: option '--table' needs a value\n"},
        {{"pockets", "--seed", "-h"}, 2, "vellmarch-roll: option '--seed' needs a value\n"},
        {{"tables", "--export", "--help"}, 2, "vellmarch-roll: option '--export' needs a folder\n"},
        // What the user typed is quoted with its control characters shown, never sent to the terminal.
        {{"scenes", "--ward", "dock\x1b[2J"},
         2,
         "vellmarch-roll: unknown ward 'dock\\x1b[2J' (accepted: north, sea, dock, trades, southern, castle, "
         "dead)\n"},
        {{"pockets", "--count", "3\r\n"},
         2,
         "vellmarch-roll: option '--count': '3\\x0d\\x0a' is not a valid integer value\n"},
    };
    for (const Case& c : cases) {
        const auto rolled = rollWith(c.arguments);
        EXPECT_EQ(rolled.status, c.status) << c.message;
        EXPECT_EQ(rolled.err, c.message);
        EXPECT_EQ(rolled.out, ""); // nothing half-written
    }
    // The largest 64-bit seed is still accepted, one below the value refused above, and a count of
    // zero is no error.
    const auto seedMax = rollWith({"pockets", "--seed", "18446744073709551615", "--count", "0"});
    EXPECT_EQ(seedMax.status, 0);
    EXPECT_EQ(rollWith({"--version"}).out, "vellmarch-roll " VELLMARCH_PROJECT_VERSION "\n");
    EXPECT_NE(rollWith({"scenes", "--help"}).out.find("--add-one"), std::string::npos);
    // --help after a value, and a value that begins with a single dash, are what they look like.
    EXPECT_EQ(rollWith({"scenes", "--output", "list.txt", "--help"}).out, usage());
    // A negative count is a valid whole number and the run succeeds, whereas a negative seed is
    // refused.
    const auto negative = rollWith({"pockets", "--count", "-5", "--seed", "1"});
    EXPECT_EQ(negative.status, 0) << negative.err;
}

TEST(Roll, TheHelpWrapsTheSynopsisAndSetsEveryOptionsTextInOneColumn)
{
    const std::string help = usage();
    // The synopsis ends at the first blank line. Adding 1 to the position of "\n\n" keeps the
    // newline of its last line and drops the blank one.
    EXPECT_EQ(help.substr(0, help.find("\n\n") + 1),
              "Usage:\n"
              "  vellmarch-roll pockets [--ward W] [--count TEXT] [--seed N] [--format F] [--players]\n"
              "                         [--output FILE] [--table FILE]...\n"
              "  vellmarch-roll scenes  [--ward W] [--time T] [--season S] [--add-one] [--count TEXT]\n"
              "                         [--seed N] [--format F] [--players] [--output FILE]\n"
              "                         [--table FILE]...\n"
              "  vellmarch-roll tables  --export DIR [--force] | --check [--] FILE...\n"
              "  vellmarch-roll convert FILE [--format F] [--players] [--output FILE]\n");
    // Each sample begins with a newline, so it matches only at the start of a line and the indent
    // counts. Texts start 17 characters in; "  --check FILE..." already fills those 17, so its
    // text follows after two blanks while its further lines return to the column.
    for (const char* lines : {
             "\n  --ward W       north, sea, dock, trades, southern, castle, dead (default north)\n",
             "\n  --format F     text, markdown, rtf or json (default text); json is one document with\n"
             "                 the kind, the settings, the seed and every line with its text, size,\n",
             "\n  --seed N       roll exactly this list again (0 to 18446744073709551615); without it the\n"
             "                 seed comes from the clock and is printed to standard error\n",
             "\n  --check FILE...  read each table file, street table or item table, and report its\n"
             "                 first fault as FILE:LINE:COLUMN: message; put -- before names that\n"
             "                 begin with -\n",
             "\n  --help         this text\n  --version      the version\n",
         })
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
    // Nothing may follow the last option, not even another blank line.
    EXPECT_TRUE(help.ends_with("  --version      the version\n"));
}

TEST(Roll, AnOptionWrittenWithAValueItDoesNotTakeIsRefused)
{
    // No status is stored, since each of these must end with 2. Seeds are judged as they are
    // written as well as by value: a plus sign or a long run of zeros before the 1 is refused,
    // though either would stand for an allowed number.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        // --help and --version are answered only as they are; with a value they are no options.
        {{"pockets", "--help=me"},
         "vellmarch-roll: unknown option '--help' (accepted: --ward, --count, --seed, --format, --players, "
         "--output, --table, --help, --version)\n"},
        {{"scenes", "--version=2"},
         "vellmarch-roll: unknown option '--version' (accepted: --ward, --time, --season, --add-one, "
         "--count, --seed, --format, --players, --output, --table, --help, --version)\n"},
        {{"pockets", "--export", "dir"},
         "vellmarch-roll: unknown option '--export' (accepted: --ward, --count, --seed, --format, --players, "
         "--output, --table, --help, --version)\n"},
        // The tables command takes '=' only after --export, and quotes the whole word.
        {{"tables", "--force=yes"},
         "vellmarch-roll: unknown option '--force=yes' for tables (accepted: --export DIR, --force, --check "
         "FILE...)\n"},
        {{"tables", "--check=a.txt"},
         "vellmarch-roll: unknown option '--check=a.txt' for tables (accepted: --export DIR, --force, "
         "--check FILE...)\n"},
        {{"tables", "--ward", "dock"},
         "vellmarch-roll: unknown option '--ward' for tables (accepted: --export DIR, --force, --check "
         "FILE...)\n"},
        {{"tables", "--export="}, "vellmarch-roll: option '--export' needs a folder\n"},
        {{"pockets", "--seed", "000000000000000000001"},
         "vellmarch-roll: bad seed '000000000000000000001' (accepted: a whole number from 0 to "
         "18446744073709551615)\n"},
        {{"pockets", "--seed", "+1"},
         "vellmarch-roll: bad seed '+1' (accepted: a whole number from 0 to 18446744073709551615)\n"},
    };
    for (const auto& c : cases) {
        const auto rolled = rollWith(c.arguments);
        EXPECT_EQ(rolled.status, 2) << c.message;
        EXPECT_EQ(rolled.err, c.message);
        EXPECT_EQ(rolled.out, "");
    }
}

// Uses lstat, so a symbolic link is described itself and not the file it points to. If the path
// can't be read the test is marked as failed and a zeroed structure is returned, so callers carry
// on with a kind and mode of 0.
struct stat lstatOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

mode_t kindOf(const std::string& path)
{
    return lstatOf(path).st_mode & S_IFMT;
}

// The mask takes in the set-user, set-group and sticky bits besides the nine ordinary ones, so a
// stray one of those fails the comparison too.
mode_t permissionsOf(const std::string& path)
{
    return lstatOf(path).st_mode & 07777;
}

mode_t newFileMode()
{
    // The mask can be read only by setting a new one, so it is set to 0 and put back at once. It
    // belongs to the whole process: call this while no other thread creates files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With the common mask 022 this gives 0644.
    return 0666 & ~mask;
}

// Reads a FIFO to its end on a thread of its own, as a reader at the other end of a pipe.
class FifoReader {
public:
    // The thread starts in the constructor and writes to this object through its captured pointer,
    // so the object must be built in place and never moved. The path is captured by value because
    // the parameter is gone once the constructor returns.
    explicit FifoReader(std::string path) : m_thread([this, path] { m_text = readFile(path); }) {}
    // Waits until the writer has closed the FIFO and returns what was read. Call it exactly once:
    // a second join would throw, and destroying the object with the thread not joined ends the
    // process.
    std::string text()
    {
        m_thread.join();
        return m_text;
    }

private:
    // Declared before the thread, because members are built in this order and the thread may write
    // the text as soon as it starts.
    std::string m_text;
    std::thread m_thread;
};

TEST(Roll, OutputTakesEveryKindOfTargetByOneRule)
{
    // The seed is given so that nothing goes to standard error, which the cases compare exactly,
    // and so that each target should receive the same list.
    const std::vector<std::string> seeded = {"scenes", "--seed", "9", "--count", "3"};
    const std::string list = rollWith(seeded).out;
    ASSERT_FALSE(list.empty());
    const std::string old = "an older list\n";

    struct Case {
        const char* name;
        // Makes the target in the folder and gives the name for --output.
        std::function<std::string(const Folder&)> make;
        int status;
        const char* error; // standard error, NAME standing for the name given
        // What must hold afterwards, besides the status, the message and the folder's names.
        std::function<void(const Folder&, const std::string& name)> check;
    };
    // Kept outside the table because two functions of the FIFO case share it: one starts the
    // reader and the other collects its text. It stays empty until the FIFO exists.
    std::optional<FifoReader> reader;
    // The rule that the cases spell out: ordinary files are written or replaced with their mode
    // kept, links are followed, and pipes and devices are written as they stand. The 255-byte name
    // is the longest that common Linux file systems take, so a temporary name made by lengthening
    // it would fail. /dev/full accepts being opened and refuses the writing, which gives the
    // message for a failed write and not the one for a failed creation.
    const Case cases[] = {
        {"a new file", [](const Folder& f) { return (f / "new.txt").string(); }, 0, "",
         [&](const Folder&, const std::string& name) {
             EXPECT_EQ(readFile(name), list);
             // A new file must have the mode that any newly created file gets, even if the list
             // was first written under tighter permissions.
             EXPECT_EQ(permissionsOf(name), newFileMode());
         }},
        {"a regular file of mode 0640",
         [&](const Folder& f) {
             writeFile(f / "list.txt", old, 0640);
             return (f / "list.txt").string();
         },
         0, "",
         [&](const Folder&, const std::string& name) {
             EXPECT_EQ(readFile(name), list);
             EXPECT_EQ(permissionsOf(name), mode_t(0640));
         }},
        {"a read-only file",
         [&](const Folder& f) {
             // The folder itself may be written, so a rename over this file would succeed. The
             // refusal has to come from the file's own mode.
             writeFile(f / "kept.txt", old, 0444);
             return (f / "kept.txt").string();
         },
         1, "vellmarch-roll: Cannot create file NAME (Permission denied)\n",
         [&](const Folder&, const std::string& name) {
             EXPECT_EQ(readFile(name), old);
             EXPECT_EQ(permissionsOf(name), mode_t(0444));
         }},
        {"a symbolic link",
         [&](const Folder& f) {
             writeFile(f / "real.txt", old, 0600);
             // The link's text is relative, so it has to be resolved from the link's folder and
             // not from the working directory.
             std::filesystem::create_symlink("real.txt", f / "link.txt");
             return (f / "link.txt").string();
         },
         0, "",
         [&](const Folder& f, const std::string& name) {
             // The link must survive with the same text while the file behind it receives the list
             // and keeps its mode.
             EXPECT_EQ(std::filesystem::read_symlink(name), "real.txt");
             EXPECT_EQ(readFile(f / "real.txt"), list);
             EXPECT_EQ(permissionsOf((f / "real.txt").string()), mode_t(0600));
         }},
        {"a link to no file yet",
         [&](const Folder& f) {
             std::filesystem::create_symlink("later.txt", f / "dangling.txt");
             return (f / "dangling.txt").string();
         },
         0, "",
         [&](const Folder& f, const std::string& name) {
             // Writing creates the file that the link names and leaves the link in place.
             EXPECT_EQ(kindOf(name), mode_t(S_IFLNK));
             EXPECT_EQ(readFile(f / "later.txt"), list);
         }},
        {"a file with another hard link",
         [&](const Folder& f) {
             writeFile(f / "first.txt", old);
             std::filesystem::create_hard_link(f / "first.txt", f / "second.txt");
             return (f / "first.txt").string();
         },
         0, "",
         [&](const Folder& f, const std::string& name) {
             // Two hard links are names of one file, so when only this one shows the new list it
             // must now name a different file: the old one was replaced and not overwritten.
             EXPECT_EQ(readFile(name), list);
             EXPECT_EQ(readFile(f / "second.txt"), old); // its other name keeps the old list
         }},
        {"a FIFO with a reader",
         [&](const Folder& f) {
             const std::string fifo = (f / "pipe").string();
             // An EXPECT, because gtest's ASSERT macros return without a value and this function
             // has to return the name.
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             // Opening a FIFO for writing waits until someone opens it for reading, so the reader
             // has to be started before the program runs.
             reader.emplace(fifo);
             return fifo;
         },
         0, "", [&](const Folder&, const std::string&) { EXPECT_EQ(reader->text(), list); }},
        {"a folder",
         [](const Folder& f) { return f.path().string(); },
         1,
         "vellmarch-roll: Cannot create file NAME (Is a directory)\n",
         {}},
        {"a 255-byte name", [](const Folder& f) { return (f / std::string(255, 'n')).string(); }, 0, "",
         [&](const Folder&, const std::string& name) { EXPECT_EQ(readFile(name), list); }},
        {"an empty name",
         [](const Folder&) { return std::string(); },
         2,
         "vellmarch-roll: option '--output' needs a file name\n",
         {}},
        {"/dev/null", [](const Folder&) { return std::string("/dev/null"); }, 0, "", {}},
        {"/dev/full",
         [](const Folder&) { return std::string("/dev/full"); },
         1,
         "vellmarch-roll: Failed to write file NAME (No space left on device)\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder("output-rule");
        const std::string name = c.make(folder);
        // Taken after the target is made, so the files a case sets up are not counted as new.
        const std::set<std::string> before = folder.names();
        struct stat was {};
        // False for targets still to be created and for the empty name; the comparison of kinds
        // below is then skipped.
        const bool existed = ::lstat(name.c_str(), &was) == 0;

        std::vector<std::string> arguments = seeded;
        arguments.insert(arguments.end(), {"--output", name});
        const auto rolled = rollWith(arguments);

        EXPECT_EQ(rolled.status, c.status);
        std::string error = c.error;
        // Only the first NAME is replaced, and an expected error without one stays as it is.
        if (const auto at = error.find("NAME"); at != std::string::npos)
            error.replace(at, 4, name);
        EXPECT_EQ(rolled.err, error);
        EXPECT_EQ(rolled.out, "");
        if (existed) {
            const struct stat now = lstatOf(name);
            EXPECT_EQ(now.st_mode & S_IFMT, was.st_mode & S_IFMT) << "the target changed its kind";
            // A device replaced by another device would pass the comparison of kinds, so its
            // device number is compared too.
            if (S_ISCHR(was.st_mode)) {
                EXPECT_EQ(now.st_rdev, was.st_rdev) << "a device was replaced";
            }
        }
        // Cases that give {} hold an empty function, and calling one would throw.
        if (c.check)
            c.check(folder, name);
        // Nothing new beside the target, above all no temporary file.
        std::set<std::string> expected = before;
        // The target's name counts as new only after a success inside the folder, which leaves out
        // the /dev targets. For a file that was there before, inserting it changes nothing.
        if (c.status == 0 && name.starts_with(folder.path().string()))
            expected.insert(std::filesystem::path(name).filename().string());
        // Here the name given is the link's, so the file created behind it has to be added by
        // hand.
        if (std::string(c.name) == "a link to no file yet")
            expected.insert("later.txt");
        EXPECT_EQ(folder.names(), expected);
    }
}

TEST(Roll, OutputRefusesAFileTheUserMayNotWriteInAFolderTheyMay)
{
    // Only root can make a file of another user's; the read-only case covers the rest.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give the file to one user and write as another";
    const Folder folder("not-yours");
    ::chmod(folder.path().c_str(), 0777);
    const std::string name = (folder / "theirs.txt").string();
    // The file has to be root's and closed to others for writing, while the folder above is open
    // to everyone. The child could therefore replace the file by a rename, and must still be
    // refused.
    writeFile(name, "their list\n", 0644); // root's, writable by root alone

    // The change of user can't be undone, so it is made in a child and the test process stays
    // root.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group is changed first, as the right to do so is lost with the user. The child reports
    // by exit code, because gtest failures recorded here would stay in its copy of the memory, and
    // _exit keeps it from running the parent's exit handlers.
    if (child == 0) {
        // As nobody, who may create and rename files in the folder but not write this one.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        const auto rolled = rollWith({"pockets", "--seed", "1", "--output", name});
        const bool said =
            rolled.err == "vellmarch-roll: Cannot create file " + name + " (Permission denied)\n";
        ::_exit(rolled.status == 1 && said ? 0 : 101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code read below has a meaning only if the child ended by itself and not by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "100: could not become nobody; 101: not refused as expected";
    EXPECT_EQ(readFile(name), "their list\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"theirs.txt"});
}

TEST(Roll, OutputIntoAFolderThatDoesNotExistIsReported)
{
    const Folder folder("missing");
    const std::string name = (folder / "no/such/list.txt").string();
    const auto missing = rollWith({"scenes", "--seed", "1", "--output", name});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vellmarch-roll: Cannot create file " + name + " (No such file or directory)\n");
    // Neither of the missing folders may have been created on the way to the failure.
    EXPECT_TRUE(folder.names().empty());

    // A refused count is found before the file is touched.
    const auto file = folder / "list.txt";
    writeFile(file, "an older list\n");
    // Status 2 marks a fault in the words typed, as against 1 for a file that can't be written.
    EXPECT_EQ(rollWith({"scenes", "--count", "x", "--output", file.string()}).status, 2);
    EXPECT_EQ(readFile(file), "an older list\n");
}

// The size of the largest file the process has open in the folder, named or not: how far a
// list it writes there has come.
off_t largestOpenFileIn(pid_t process, const std::filesystem::path& folder)
{
    // Stays -1 while no file is open in the folder or when the process is gone, which is below any
    // real size, so callers can simply compare.
    off_t largest = -1;
    std::error_code error;
    const auto descriptors = std::filesystem::path("/proc") / std::to_string(process) / "fd";
    // With the error code passed in, a process that has already ended gives an empty loop and not
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
        // Each entry in /proc links to what the descriptor has open. A file without a name still
        // shows a path in its folder, so a list written to an unnamed file is found too.
        const auto target = std::filesystem::read_symlink(entry.path(), error).string();
        struct stat status {};
        // The slash keeps out a folder whose name merely begins the same, as /tmp/ab does for
        // /tmp/abc. Following the entry with stat reaches the open file itself, even when no name
        // leads to it any more.
        if (!error && target.starts_with(folder.string() + "/") && ::stat(entry.path().c_str(), &status) == 0)
            largest = std::max(largest, status.st_size);
    }
    return largest;
}

TEST(Roll, AStoppedRunOfTheRealProgramLeavesNoFileBehind)
{
    // A fresh child, folder and endless list for each signal, since the child does not outlive the
    // one it is sent.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        const Folder folder("stopped");
        const std::string name = (folder / "endless.txt").string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(VELLMARCH_ROLL_PROGRAM, VELLMARCH_ROLL_PROGRAM, "scenes", "--count", "2147483647",
                    "--seed", "5", "--output", name.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Stopped well into the list, as a user's Ctrl+C would find it.
        for (int wait = 0; wait < 3000 && largestOpenFileIn(child, folder.path()) < (1 << 20); ++wait)
            ::usleep(1000);
        // The wait above also ends after 3000 sleeps of a millisecond, so the size is checked
        // again. A signal sent before anything was written would prove nothing about cleaning up.
        EXPECT_GE(largestOpenFileIn(child, folder.path()), 1 << 20) << "the list never got going";
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The program must die of the signal itself and not exit with a code of its own, so that a
        // calling shell can see it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        // The first name is looked up only when the check fails, and then the set has at least
        // one.
        EXPECT_TRUE(folder.names().empty()) << "left " << *folder.names().begin();
    }
}

TEST(Roll, StandardOutputByNameIsWrittenThroughThePipe)
{
    const std::string list = rollWith({"pockets", "--seed", "4"}).out;
    // Three names for the same descriptor, which here is the pipe to cat. Each must be written
    // through and not replaced by a file.
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        const std::string command =
            std::string(VELLMARCH_ROLL_PROGRAM) + " pockets --seed 4 --output " + name + " | cat";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string read;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            read.append(buffer, n);
        // The shell reports the status of the last command in the pipeline, which is cat, so it is
        // the comparison of the text that tests the program.
        EXPECT_EQ(::pclose(pipe), 0) << name;
        EXPECT_EQ(read, list) << name;
    }
    struct stat status {};
    ASSERT_EQ(::lstat("/dev/stdout", &status), 0);
    // The link in /dev must still be a link, not a list written over it.
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

// Stops a list after a given number of bytes, as a reader who closes the pipe would.
class StoppingSink final : public Sink {
public:
    explicit StoppingSink(std::size_t limit) : m_limit(limit) {}
    void write(std::string_view bytes) override
    {
        // The bytes are counted before the limit is tested, so written() includes the piece that
        // went over. Exactly the limit is still accepted, and with a limit of 10, pieces of 6 and
        // 5 throw at the second with 11 counted.
        m_written += bytes.size();
        if (m_written > m_limit)
            throw std::length_error("stopped");
    }
    std::size_t written() const { return m_written; }

private:
    std::size_t m_limit;
    std::size_t m_written = 0;
};

TEST(Roll, TheLargestCountStreamsFromTheStart)
{
    for (auto [list, format] :
         {std::pair{List::Pockets, Format::Text}, std::pair{List::Scenes, Format::Text},
          std::pair{List::Pockets, Format::Json}, std::pair{List::Scenes, Format::Json}}) {
        Options options;
        options.list = list;
        options.format = format;
        // The largest 32-bit signed number, a list far too long to be built before its first byte
        // is written.
        options.settings.pocketListsText = options.settings.streetScenesText = "2147483647";
        // After a mebibyte the sink throws. A writer that collected the whole list first would not
        // get there in any reasonable time or memory.
        StoppingSink sink(1 << 20);
        // writeList is called directly so that the sink's exception comes out here and is not
        // turned into a status and a message.
        EXPECT_THROW(writeList(options, 3, sink), std::length_error);
        EXPECT_GT(sink.written(), 1u << 20);
    }
}

} // namespace
} // namespace roll

namespace roll {
namespace {

// A line's text stands in the JSON as it is only where JSON allows it: every byte that needs
// escaping is found wherever it stands, in the first, the middle or the last of the pieces the
// writer looks at together.
TEST(Roll, JsonEscapesEveryByteThatNeedsItWhereverItStandsInALine)
{
    // Besides the quote and the backslash there are the tab, the last control character before the
    // blank, the delete character, and sequences of two and three bytes. JSON lets those last
    // three stand as they are, so they check that the writer's search for special bytes does not
    // damage them.
    const std::string needy[] = {"\"",   "\\",       std::string(1, '\t'), std::string(1, '\x1f'),
                                 "\x7f", "\xc3\xa9", "\xe2\x80\xa8"};
    // Every length up to past two blocks of sixteen, at every place: the writer reads a short
    // line as words that overlap, so each place falls in one word, in two or at an edge.
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const std::string& byte : needy) {
                std::string text(length, 'a');
                // One letter gives way to the whole sequence, so the line may grow: 5 letters with
                // the two-byte one put in are 6 bytes.
                text.replace(at, 1, byte);
                StringSink sink;
                JsonDocument document(sink, JsonDocument::Head{"scenes", 1, {}, false, true}, false);
                document.appendLine(text);
                // Must come before the sink is read, as the JSON is complete and can be parsed
                // only once the document is finished.
                document.finish();
                const auto parsed = nlohmann::json::parse(sink.text());
                // Compares the text after parsing, so the writer may use any escape that JSON
                // allows as long as the same bytes come back.
                EXPECT_EQ(parsed["lines"][0]["text"].get<std::string>(), text) << length << " " << at;
            }
        }
    }
}

} // namespace
} // namespace roll
