#include "roll/Roll.h"

#include "app/core/MemoryDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "roll/StreamDocuments.h"
#include "streetscene/StreetSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace roll {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result rollWith(std::vector<std::string> arguments)
{
    StringSink out, err;
    const int status = rollMain(arguments, out, err);
    return {status, out.text(), err.text()};
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Roll, OneSeedRollsOneList)
{
    const auto first = rollWith({"scenes", "--ward", "dock", "--seed", "12345"});
    const auto again = rollWith({"scenes", "--ward=DOCK", "--seed=12345"});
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
    ASSERT_EQ(rolled.err.rfind("seed: ", 0), 0u) << rolled.err;
    const std::string seed = rolled.err.substr(6, rolled.err.size() - 7);
    EXPECT_EQ(rollWith({"pockets", "--count", "3", "--seed", seed}).out, rolled.out);
}

TEST(Roll, TextIsExactlyTheDocumentsLines)
{
    for (const bool pockets : {true, false}) {
        core::Settings settings;
        settings.sceneWard = settings.pickpocketWard = core::Ward::CityOfTheDead;
        settings.timeOfDay = core::TimeOfDay::Night;
        settings.season = core::Season::Summer;
        settings.addOneItem = !pockets;
        settings.pocketListsText = settings.streetScenesText = "4";
        core::MemoryDocument memory;
        core::SeededDice dice(77);
        if (pockets)
            pickpocket::run(memory, settings, dice);
        else
            streetscene::run(memory, settings, dice);
        std::string expected;
        for (const core::Line& line : memory.lines())
            expected += line.text + "\n";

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
    StringSink sink;
    MarkdownDocument doc(sink);
    doc.clear();
    doc.changeSize(+4);
    doc.appendLine("Picking Pockets - Dock Ward");
    doc.changeSize(-4);
    doc.appendLine("");
    doc.changeSize(+2);
    doc.appendText("2   ");
    doc.appendText("0   ");
    doc.appendLine("");
    doc.appendLine("");
    doc.changeSize(-2);
    doc.appendLine("Comb");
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

TEST(Roll, BadWordsAndRefusedCountsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "vellmarch-roll: missing command (accepted: pockets, scenes)\n"},
        {{"street"}, 2, "vellmarch-roll: unknown command 'street' (accepted: pockets, scenes)\n"},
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
         "vellmarch-roll: unknown format 'html' (accepted: text, markdown, rtf)\n"},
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
         "--output, --help, --version)\n"},
        {{"scenes", "--loud"},
         2,
         "vellmarch-roll: unknown option '--loud' (accepted: --ward, --time, --season, --add-one, --count, "
         "--seed, --format, --output, --help, --version)\n"},
        {{"scenes", "--ward"}, 2, "vellmarch-roll: option '--ward' needs a value\n"},
        {{"scenes", "--count", "5 "}, 1, "vellmarch-roll: '5 ' is not a valid integer value.\n"},
        {{"pockets", "--count", "five", "--seed", "1"},
         1,
         "vellmarch-roll: 'five' is not a valid integer value.\n"},
    };
    for (const Case& c : cases) {
        const auto rolled = rollWith(c.arguments);
        EXPECT_EQ(rolled.status, c.status) << c.message;
        EXPECT_EQ(rolled.err, c.message);
        EXPECT_EQ(rolled.out, ""); // nothing half-written
    }
    const auto seedMax = rollWith({"pockets", "--seed", "18446744073709551615", "--count", "0"});
    EXPECT_EQ(seedMax.status, 0);
    EXPECT_EQ(rollWith({"--version"}).out, "vellmarch-roll 1.0.0\n");
    EXPECT_NE(rollWith({"scenes", "--help"}).out.find("--add-one"), std::string::npos);
}

TEST(Roll, OutputReplacesAFileWholeOrLeavesItAlone)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("vellmarch-roll-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "list.txt";
    {
        std::ofstream(file) << "an older list\n";
    }
    const auto written = rollWith({"scenes", "--seed", "9", "--output", file.string()});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(readFile(file), rollWith({"scenes", "--seed", "9"}).out);

    {
        std::ofstream(file) << "an older list\n";
    }
    EXPECT_EQ(rollWith({"scenes", "--count", "x", "--output", file.string()}).status, 1);
    EXPECT_EQ(readFile(file), "an older list\n");

    const auto missing =
        rollWith({"scenes", "--seed", "1", "--output", (folder / "no/such/list.txt").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("vellmarch-roll: Cannot create file ", 0), 0u) << missing.err;

    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1); // no temporary left
    std::filesystem::remove_all(folder);
}

// Stops a list after a given number of bytes, as a reader who closes the pipe would.
class StoppingSink final : public Sink {
public:
    explicit StoppingSink(std::size_t limit) : m_limit(limit) {}
    void write(std::string_view bytes) override
    {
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
    for (List list : {List::Pockets, List::Scenes}) {
        Options options;
        options.list = list;
        options.settings.pocketListsText = options.settings.streetScenesText = "2147483647";
        StoppingSink sink(1 << 20);
        EXPECT_THROW(writeList(options, 3, sink), std::length_error);
        EXPECT_GT(sink.written(), 1u << 20);
    }
}

} // namespace
} // namespace roll
