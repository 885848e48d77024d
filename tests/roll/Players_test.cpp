// The players' copy from the command line, in every format, and the list as JSON.

#include "roll/Roll.h"

#include "app/core/MemoryDocument.h"
#include "roll/JsonDocument.h"
#include "roll/RtfDocument.h"
#include "roll/StreamDocuments.h"
#include "streetscene/StreetSceneRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace roll {
namespace {

// Busy scenes that hold every kind of secret: thieves (the young couple's two among them),
// evil clerics in the Dock Ward, the dead in the City of the Dead.
struct Fixture {
    const char* ward;
    std::vector<std::string> arguments;
    std::vector<const char*> holds; // secrets the list is known to hold
};

const Fixture kFixtures[] = {
    {"dock",
     {"scenes", "--ward", "dock", "--season", "summer", "--add-one", "--count", "200", "--seed", "3"},
     {" (Thief level 3 and Thief level 3)", " (Thief level 2)", " (Cleric of Shar - level 3)"}},
    {"dead",
     {"scenes", "--ward", "dead", "--time", "evening", "--season", "summer", "--count", "300", "--seed", "5"},
     {"(This NPC is actually dead!)"}},
};

std::string rolled(std::vector<std::string> arguments)
{
    StringSink out, err;
    EXPECT_EQ(rollMain(arguments, out, err), 0) << err.text();
    return out.text();
}

// The fixture's list as the program rolls it, line by line with its secrets.
core::MemoryDocument gameMastersList(const std::vector<std::string>& arguments)
{
    const Options options = parseArguments(arguments);
    core::MemoryDocument list;
    core::SeededDice dice(*options.seed);
    streetscene::run(list, options.settings, dice);
    return list;
}

std::string withoutSecrets(const core::Line& line)
{
    std::string text;
    core::appendPublic(text, line.text, line.secrets);
    return text;
}

// The lines written again into a document of a format, each with its size, colour and role,
// as they are or with their secrets already cut out.
void replay(const core::MemoryDocument& list, core::OutputDocument& into, bool cut)
{
    for (std::size_t i = 0; i < list.lines().size(); ++i) {
        const core::Line& line = list.lines()[i];
        into.changeSize(line.size - into.currentSize());
        into.setColour(line.colour);
        into.setOrigin(list.origins()[i]);
        if (cut)
            into.appendLine(withoutSecrets(line));
        else
            into.appendLine(line.text, line.secrets);
    }
}

TEST(PlayersCopy, EveryFormatIsTheListWithExactlyItsSecretsLeftOut)
{
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.ward);
        const core::MemoryDocument list = gameMastersList(fixture.arguments);
        std::vector<std::string> secrets;
        for (const core::Line& line : list.lines())
            for (const core::Span& span : line.secrets)
                secrets.push_back(line.text.substr(span.begin, span.end - span.begin));
        for (const char* secret : fixture.holds)
            ASSERT_NE(std::find(secrets.begin(), secrets.end(), secret), secrets.end()) << secret;

        for (const char* format : {"text", "markdown", "rtf"}) {
            SCOPED_TRACE(format);
            std::vector<std::string> arguments = fixture.arguments;
            arguments.insert(arguments.end(), {"--format", format});
            const std::string gameMaster = rolled(arguments);
            arguments.push_back("--players");
            const std::string players = rolled(arguments);

            const auto expected = [&](bool cut) {
                StringSink sink;
                std::unique_ptr<core::OutputDocument> document;
                RtfDocument* rtf = nullptr;
                if (format == std::string("text")) {
                    document = std::make_unique<TextDocument>(sink);
                } else if (format == std::string("markdown")) {
                    document = std::make_unique<MarkdownDocument>(sink);
                } else {
                    auto made = std::make_unique<RtfDocument>(sink, cut);
                    rtf = made.get();
                    document = std::move(made);
                }
                replay(list, *document, cut);
                if (rtf)
                    rtf->finish();
                return sink.text();
            };
            EXPECT_EQ(gameMaster, expected(false)); // the replay is the list
            EXPECT_EQ(players, expected(true));
            EXPECT_NE(players, gameMaster);
            for (const char* secret : {"Thief level", "Cleric of", "actually dead"})
                EXPECT_EQ(players.find(secret), std::string::npos) << secret;
        }
    }
}

TEST(PlayersCopy, AListWithoutSecretsIsTheGameMastersCopy)
{
    // Not in RTF, whose game master's copy carries the lines' origins as well.
    for (const char* format : {"text", "markdown", "json"}) {
        const std::vector<std::string> pockets = {"pockets", "--ward",   "sea", "--seed",
                                                  "9",       "--format", format};
        std::vector<std::string> players = pockets;
        players.push_back("--players");
        std::string expected = rolled(pockets);
        if (format == std::string("json")) // the head says which copy it is
            expected.replace(expected.find("\"players\":false"), 15, "\"players\":true");
        EXPECT_EQ(rolled(players), expected) << format;
    }
}

TEST(Json, ParsesAndRoundTripsEveryLineWithItsSpans)
{
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.ward);
        const core::MemoryDocument list = gameMastersList(fixture.arguments);
        for (const bool players : {false, true}) {
            std::vector<std::string> arguments = fixture.arguments;
            arguments.insert(arguments.end(), {"--format", "json"});
            if (players)
                arguments.push_back("--players");
            const nlohmann::json parsed = nlohmann::json::parse(rolled(arguments));

            EXPECT_EQ(parsed["format"], "vellmarch-list");
            EXPECT_EQ(parsed["version"], 1);
            EXPECT_EQ(parsed["kind"], "scenes");
            EXPECT_EQ(parsed["seed"], fixture.arguments.back());
            EXPECT_EQ(parsed["players"], players);
            EXPECT_EQ(parsed["settings"]["ward"], fixture.ward);
            const nlohmann::json& lines = parsed["lines"];
            ASSERT_EQ(lines.size(), list.lines().size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const core::Line& line = list.lines()[i];
                const nlohmann::json& got = lines[i];
                EXPECT_EQ(got["size"], line.size);
                EXPECT_EQ(got["text"], players ? withoutSecrets(line) : line.text);
                std::vector<core::Span> spans;
                for (const nlohmann::json& span : got["secrets"])
                    spans.push_back({span["begin"].get<std::size_t>(), span["end"].get<std::size_t>()});
                EXPECT_EQ(spans, players ? std::vector<core::Span>{} : line.secrets) << i;
            }
            // Roles and colours by name, as a script reads them.
            EXPECT_EQ(lines[0]["role"], "heading");
            EXPECT_EQ(lines[2]["role"], "blank");
            EXPECT_EQ(lines[3]["role"], "scene-title");
            EXPECT_EQ(lines[4]["role"], "scene-element");
            EXPECT_EQ(lines[4]["colour"], "default");
        }
    }
}

TEST(Json, EscapesAndCountsCharactersNotBytes)
{
    // A line with quotes, a backslash, a tab, a control character and letters beyond ASCII,
    // its secret after them, counted in characters; the text streamed in pieces split
    // inside a character.
    StringSink sink;
    JsonDocument document(sink, JsonDocument::Head{"scenes", 1, {}, false, true}, false);
    const std::string start = "\"Qu\xC3\xA9";                   // "Qué
    const std::string rest = "\\\t\x01 z\xE2\x82\xAC (secret)"; // \ TAB ^A z€ (secret)
    document.appendText(start.substr(0, start.size() - 1));     // cut inside the é
    document.appendLine(start.substr(start.size() - 1) + rest,
                        std::vector<core::Span>{{1 + rest.find(" (secret)"), 1 + rest.size()}});
    document.appendLine("\xFF"); // not UTF-8 at all
    document.finish();
    const nlohmann::json parsed = nlohmann::json::parse(sink.text());
    const std::string text = parsed["lines"][0]["text"];
    EXPECT_EQ(text, start + rest);
    EXPECT_EQ(parsed["lines"][0]["secrets"][0]["begin"], 10); // characters before " (secret)"
    EXPECT_EQ(parsed["lines"][0]["secrets"][0]["end"], 19);
    EXPECT_EQ(parsed["lines"][1]["text"], "\xEF\xBF\xBD"); // U+FFFD
    EXPECT_NE(sink.text().find("\\u0001"), std::string::npos);
}

std::string output(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string read;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        read.append(buffer, n);
    EXPECT_EQ(pipe ? ::pclose(pipe) : -1, 0) << command;
    return read;
}

TEST(Json, JqCutsTheSpansOutToTheSameTextAsThePlayersCopy)
{
    // Another parser, in another process: the real program's JSON, its spans cut out by jq
    // (with the blanks a secret at a line's end leaves), gives the lines of the players' copy
    // as text.
    ASSERT_EQ(std::system("command -v jq >/dev/null"), 0) << "jq is missing";
    for (const Fixture& fixture : kFixtures) {
        std::string arguments;
        for (const std::string& word : fixture.arguments)
            arguments += " " + word;
        const std::string program = std::string(VELLMARCH_ROLL_PROGRAM) + arguments;
        const std::string cut =
            output(program + " --format json | jq -r '.lines[] | .text as $t | .secrets as $ss | "
                             "reduce ($ss | reverse | .[]) as $s ($t; .[:$s.begin] + .[$s.end:]) | "
                             "if ($ss | length) > 0 and $ss[-1].end == ($t | length) "
                             "then sub(\"[ \\\\t]+$\"; \"\") else . end'");
        EXPECT_EQ(cut, output(program + " --players")) << fixture.ward;
    }
}

} // namespace
} // namespace roll
