// vellmarch-roll convert: a saved list read as the window opens it and written in every format.

#include "roll/Convert.h"

#include "Fifo.h"
#include "Files.h"
#include "RollWith.h"
#include "app/core/RtfWriter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace roll {
namespace {

// A street table of one's own with secrets and with what Markdown and JSON must escape.
constexpr const char* kDockTable = "ward: dock\n"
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

// The subcommand and the file go first and the options after them, and the status is handed on
// unchecked, so one helper serves the conversions that must succeed and those that must be
// refused. Without --format the list comes out as plain text, which some calls below rely on.
Converted convert(const std::filesystem::path& file, std::vector<std::string> options = {})
{
    std::vector<std::string> arguments{"convert", file.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Result result = rollWith(arguments);
    return {result.status, result.out, result.err};
}

// The arguments are taken by value, so a run that a test rolls many times is not lengthened by
// each call. The status is checked with EXPECT because ASSERT cannot stand in a function that
// returns a value; after a failure the caller compares whatever output there was.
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
    // Each pattern takes the comma before its key along, so the object stays well formed:
    // "ward":"dock","count":"30","seed":"3" becomes "ward":"dock". A value that is not all digits
    // is left alone.
    return std::regex_replace(std::regex_replace(json, std::regex(",\"seed\":\"[0-9]+\""), ""),
                              std::regex(",\"count\":\"[0-9]+\""), "");
}

// Each conversion is checked against a fresh roll of the same arguments: the fixed seed makes both
// the same list. Four runs, two saved sources, four formats and both kinds of copy make 64
// conversions.
TEST(Convert, ASavedListComesOutInEveryFormatAsTheCommandLineWritesItAndGoesBackWhole)
{
    Folder folder("convert");
    writeFile(folder / "dock.txt", kDockTable);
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
        // Both sources are game master's copies, even where a players' copy is asked for below, so
        // leaving the secrets out is the converter's own work.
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
                    // Only this pairing loses something: a JSON source carries the seed and the
                    // count on into JSON, and the other formats are compared whole.
                    if (std::string(source) == "list.rtf" && std::string(format) == "json")
                        expected = withoutSeedAndCount(expected);
                    EXPECT_EQ(converted.out, expected);
                }
            }
        }
        // And back: the JSON made of the Rich Text gives the Rich Text again, data and tables.
        writeFile(folder / "made.json", convert(folder / "list.rtf", {"--format", "json"}).out);
        // Nothing is stripped here: the seed and the count this JSON lacks are not said in Rich
        // Text either.
        EXPECT_EQ(convert(folder / "made.json", {"--format", "rtf"}).out, rolledAs(run, "rtf", false));
    }
}

// A line of one paragraph in runs of their own sizes, as a word processor or an edit leaves it,
// its secret across two of them.
std::string editedList(const std::vector<core::TextRun>& runs, core::Span secret)
{
    std::string rtf;
    core::RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; }, true);
    core::Origin origin;
    origin.run = core::RunKind::StreetScene;
    origin.role = core::LineRole::SceneElement;
    for (const core::TextRun& run : runs)
        writer.text(run.text, run.size, run.colour);
    // The span counts bytes over the text of all the runs joined, not within one run, and the data
    // is given after the last run and before its paragraph ends.
    writer.lineData({origin, {secret}, {}, false});
    writer.endParagraph(10, core::Colour::Default);
    writer.finish();
    return rtf;
}

TEST(Convert, ThePlayersCopyLeavesOutSecretsAcrossRunsAndTheBlanksASecretAtTheEndLeaves)
{
    using Runs = std::vector<core::TextRun>;
    // In the first case the secret 6-22 starts at the blank after "Beggar" and empties the second
    // and third runs. In the second it takes the last 4 bytes of a 10-byte run and the first 12 of
    // the next, whose " waves" keeps its size and colour. In the third the secret is 10-25, and
    // the blanks at 6-10 lie outside it; they go too, because with the secret gone they would end
    // the line.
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
        // The comparison is of whole files, so a run emptied by the secret may not leave even its
        // change of size behind.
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
    // Markdown has no head that must name a kind of list, so the same file that JSON refuses below
    // converts here.
    EXPECT_EQ(convert(folder / "notes.rtf", {"--format", "markdown"}).out, "- Shopping\n");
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
    writeFile(folder / "dock.txt", kDockTable);
    const std::string withTable = rolledAs({"scenes", "--ward", "dock", "--count", "2", "--seed", "1",
                                            "--table", (folder / "dock.txt").string()},
                                           "rtf", false);
    // Two messages hold positions that follow from the bytes: the broken JSON is 10 bytes long, so
    // its error is at byte 11, just past the end; "ward: " takes six columns, so the unknown ward
    // stands at 1:7. Swapping two letters leaves the table's length as it was.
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
        // An output file is named so that the check below can show that a refused list does not
        // even create it.
        const Converted refused =
            convert(file, {"--format", "json", "--output", (folder / "out.json").string()});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "vellmarch-roll: " + file.string() + ": " + each.why + "\n");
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
    // A FIFO can be read once and not rewound, so the list must be taken in a single pass. Opening
    // one for reading waits for a writer, so the Fifo has to exist before convert runs.
    Fifo fifo((folder / "list.fifo").string(), saved);
    const Converted piped = convert(folder / "list.fifo", {"--format", "markdown"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, rolledAs(run, "markdown", false));

    // A conversion that fails leaves the file it was to replace as it was.
    writeFile(folder / "list.rtf", saved);
    writeFile(folder / "out.txt", "the old list\n");
    EXPECT_EQ(convert(folder / "list.rtf", {"--output", (folder / "out.txt").string()}).status, 0);
    EXPECT_EQ(readFile(folder / "out.txt"), rolledAs(run, "text", false));
    // The conversion above replaced the old list, so it is put back for the failing run to leave
    // alone.
    writeFile(folder / "out.txt", "the old list\n");
    writeFile(folder / "bad.rtf", "{\"format\":");
    EXPECT_EQ(convert(folder / "bad.rtf", {"--output", (folder / "out.txt").string()}).status, 1);
    EXPECT_EQ(readFile(folder / "out.txt"), "the old list\n");
}

TEST(Convert, UsageErrorsExitWithTwo)
{
    // No test here writes an a.rtf, so status 2, and not the 1 of a file that cannot be opened,
    // shows that the arguments are judged before the file is looked for.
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
        const Result result = rollWith(each.arguments);
        EXPECT_EQ(result.status, 2) << each.message;
        EXPECT_EQ(result.err, "vellmarch-roll: " + std::string(each.message) + "\n");
        EXPECT_EQ(result.out, "");
    }
    // After "--" a name that begins with a dash is the list's.
    const Result dashed = rollWith({"convert", "--", "-a.rtf"});
    // Status 1 and the message about opening show that the name got past the option parser, which
    // refuses the same name in the table above.
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.err, "vellmarch-roll: Cannot open file -a.rtf (No such file or directory)\n");
}

} // namespace
} // namespace roll
