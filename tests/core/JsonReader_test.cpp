// The command line's JSON read back as a list: read as it is parsed, in any order of its keys,
// every character of a line kept inside the line, keys it does not know passed over, and what
// concerns secrets refused unless it reads.

#include "app/core/Error.h"
#include "app/core/JsonWriter.h"
#include "app/core/LineCharacters.h"
#include "app/core/ListData.h"
#include "app/core/Sink.h"
#include "app/core/Utf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::Colour;
using core::LineRole;
using core::Span;

constexpr std::string_view kFormat = R"("format":"vellmarch-list","version":1)";
constexpr std::string_view kHead = R"("kind":"scenes","seed":"1","players":false)";
constexpr std::string_view kSettings =
    R"("settings":{"ward":"dock","time":"night","season":"autumn","count":"2","add_one":true})";

std::string line(std::string_view text, std::string_view secrets = "", std::string_view more = "")
{
    return R"({"text":")" + std::string(text) +
           R"(","size":10,"colour":"default","role":"scene-element","secrets":[)" + std::string(secrets) +
           "]" + std::string(more) + "}";
}

// A list in the order the writer puts its keys, its lines given.
std::string list(std::string_view lines, std::string_view tables = "")
{
    std::string out = "{";
    for (const std::string_view part : {kFormat, kHead, kSettings})
        out.append(part).append(",");
    out.append("\"lines\":[").append(lines).append("]");
    if (!tables.empty())
        out += ",\"tables\":[" + std::string(tables) + "]";
    return out + "}";
}

std::string textOf(const core::ListFile& file, std::size_t paragraph)
{
    std::string text;
    for (const core::TextRun& run : file.paragraphs.at(paragraph).runs)
        text += run.text;
    return text;
}

std::string refusal(const std::string& bytes)
{
    try {
        core::readListFile(bytes, "x.json");
    } catch (const core::Error& error) {
        return error.what();
    }
    return "(read)";
}

// A break or a NUL inside a line's text would make the pane start another paragraph, or lose a
// character the spans counted: each is read as the one character a line holds for it, and the
// spans after it still cover what they covered.
TEST(JsonReader, ACharacterNoLineHoldsIsReadAsTheOneItStandsFor)
{
    const core::ListFile beggar =
        core::readListFile(list(line(R"(Beggar\n(Thief level 4))", R"({"begin":6,"end":22})")), "x.json");
    ASSERT_EQ(beggar.paragraphs.size(), 1u);
    EXPECT_EQ(textOf(beggar, 0), "Beggar\u2028(Thief level 4)");
    ASSERT_EQ(beggar.lines.size(), 1u);
    EXPECT_EQ(beggar.lines[0].secrets, (std::vector<Span>{{6, 24}}));
    EXPECT_EQ(beggar.lines[0].origin->role, LineRole::SceneElement);

    struct Case {
        const char* escaped;
        const char* read;
    };
    const Case cases[] = {{R"(\n)", "\u2028"},        {R"(\r)", "\u2028"},     {R"(\u2029)", "\u2028"},
                          {R"(\u0000)", "\ufffd"},    {R"(\ufdd0)", "\ufffd"}, {R"(\ufdd1)", "\ufffd"},
                          {R"(\r\n)", "\u2028\u2028"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        // "x" + the character(s) + "secret", the span over "secret", counted in code points.
        const std::size_t characters = std::string_view(c.escaped) == R"(\r\n)" ? 2 : 1;
        const std::string span = R"({"begin":)" + std::to_string(1 + characters) + R"(,"end":)" +
                                 std::to_string(7 + characters) + "}";
        const core::ListFile file = core::readListFile(
            list(line(std::string("x").append(c.escaped).append("secret"), span)), "x.json");
        ASSERT_EQ(file.paragraphs.size(), 1u);
        const std::string text = textOf(file, 0);
        EXPECT_EQ(text, std::string("x").append(c.read).append("secret"));
        ASSERT_EQ(file.lines[0].secrets.size(), 1u);
        const Span secret = file.lines[0].secrets[0];
        EXPECT_EQ(text.substr(secret.begin, secret.end - secret.begin), "secret");
    }
}

// What the writer writes comes back as the same text and spans, whatever the lines hold: random
// lines of characters JSON escapes, characters beyond the first plane and those no line holds.
TEST(JsonReader, WhatTheWriterWritesReadsBackToTheSameTextAndSpans)
{
    const std::u32string alphabet = U"a \"\\\t\u00e9\U0001F5DD\n\r\u2028\u2029\ufdd0\ufdd1\x01";
    std::mt19937 random(27);
    for (int list = 0; list < 200; ++list) {
        core::StringSink sink;
        core::JsonWriter writer(
            sink, {"scenes", 1, {{"ward", "dock"}, {"time", "night"}, {"season", "winter"}}, false, true},
            false);
        core::Origin origin;
        origin.run = core::RunKind::StreetScene;
        origin.ward = core::Ward::Dock;
        origin.time = core::TimeOfDay::Night;
        writer.setOrigin(origin);
        writer.setRole(LineRole::SceneElement);
        std::vector<std::string> texts;
        std::vector<std::vector<Span>> spans;
        for (int i = 0, lines = 1 + int(random() % 4); i < lines; ++i) {
            std::u32string characters;
            for (std::size_t n = random() % 12; n > 0; --n)
                characters += random() % 3 == 0 ? alphabet[random() % alphabet.size()] : U'x';
            characters.insert(characters.begin() + std::ptrdiff_t(random() % (characters.size() + 1)),
                              char32_t(0));
            std::string text;
            std::vector<std::size_t> starts; // the byte each character begins at, and the end
            for (const char32_t c : characters) {
                starts.push_back(text.size());
                core::appendUtf8(text, c);
            }
            starts.push_back(text.size());
            std::vector<Span> secrets;
            for (std::size_t at = random() % starts.size(); at + 1 < starts.size(); at += 2 + random() % 3) {
                const std::size_t end = std::min(starts.size() - 1, at + 1 + random() % 3);
                secrets.push_back({starts[at], starts[end]});
                at = end;
            }
            writer.appendLine(text, secrets);
            texts.push_back(text);
            spans.push_back(secrets);
        }
        writer.finish();

        const core::ListFile file = core::readListFile(sink.text(), "x.json");
        ASSERT_EQ(file.lines.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Every character comes back as a line holds it; each span over the same characters.
            const auto inLine = [](std::string_view utf8) {
                std::string out;
                for (std::size_t at = 0; at < utf8.size();)
                    core::appendUtf8(out, core::inLine(core::decodeUtf8(utf8, at)));
                return out;
            };
            const std::string text = textOf(file, i);
            EXPECT_EQ(text, inLine(texts[i])) << sink.text();
            ASSERT_EQ(file.lines[i].secrets.size(), spans[i].size()) << sink.text();
            for (std::size_t s = 0; s < spans[i].size(); ++s) {
                const Span read = file.lines[i].secrets[s], written = spans[i][s];
                EXPECT_EQ(text.substr(read.begin, read.end - read.begin),
                          inLine(texts[i].substr(written.begin, written.end - written.begin)));
            }
        }
    }
}

// The writer puts the tables after the lines; a file another program wrote may have the head
// after them too, a line's secrets before its text: each opens as the writer's order does.
TEST(JsonReader, KeysInAnyOrderGiveTheSameList)
{
    const std::string lines = line("Smuggler (Thief level 2)", R"({"begin":8,"end":24})", R"(,"table":0)") +
                              "," + line("Dock hand");
    const std::string tables = R"({"name":"dock.txt","text":"ward: dock\n"})";
    const core::ListFile written = core::readListFile(list(lines, tables), "x.json");
    ASSERT_TRUE(written.alive);
    ASSERT_EQ(written.lines.size(), 2u);
    EXPECT_EQ(written.lineTables, (std::vector<int>{0, -1}));
    EXPECT_EQ(written.lines[0].origin->ward, core::Ward::Dock);
    EXPECT_EQ(written.lines[0].origin->season, core::Season::Autumn);
    EXPECT_TRUE(written.lines[0].origin->addOne);

    const std::string backwards =
        R"({"tables":[)" + tables +
        R"(],"lines":[{"table":0,"secrets":[{"end":24,"begin":8}],"role":"scene-element",)"
        R"j("colour":"default","size":10,"text":"Smuggler (Thief level 2)"},)j" +
        line("Dock hand") + "]," + std::string(kSettings) + "," + std::string(kHead) + "," +
        std::string(kFormat) + "}";
    const core::ListFile reordered = core::readListFile(backwards, "x.json");
    EXPECT_EQ(reordered.paragraphs, written.paragraphs);
    EXPECT_EQ(reordered.lines, written.lines);
    EXPECT_EQ(reordered.lineTables, written.lineTables);
    EXPECT_EQ(reordered.lineItemTables, written.lineItemTables);
    EXPECT_EQ(reordered.tables, written.tables);
    EXPECT_TRUE(reordered.alive);

    // A players' copy said so only after its lines keeps none of their data.
    std::string players = backwards;
    players.replace(players.find(R"("players":false)"), 15, R"("players":true)");
    const core::ListFile plain = core::readListFile(players, "x.json");
    EXPECT_FALSE(plain.alive);
    EXPECT_EQ(plain.paragraphs, written.paragraphs);
    EXPECT_TRUE(plain.lines.empty());
    EXPECT_TRUE(plain.lineTables.empty());
}

// Within version 1 a reader passes over what it does not know, whatever its value holds.
TEST(JsonReader, KeysItDoesNotKnowArePassedOver)
{
    const std::string plain = list(line("Beggar (Thief level 4)", R"({"begin":6,"end":22})"),
                                   R"({"name":"a.txt","text":"ward: dock\n"})");
    const std::string unknown =
        R"({"note":{"lines":[1,2],"text":"x"},)" + std::string(kFormat) + "," + std::string(kHead) +
        R"(,"settings":{"ward":"dock","time":"night","season":"autumn",)"
        R"j("weather":["rain",{"x":null}],"add_one":true},"lines":[{"text":"Beggar (Thief level 4)",)j"
        R"("size":10,"mood":{"role":"heading"},"colour":"default","role":"scene-element",)"
        R"("secrets":[{"begin":6,"end":22,"why":"a thief"}],"font":1.5}],)"
        R"("tables":[{"name":"a.txt","text":"ward: dock\n","from":[]}],"later":true})";
    const core::ListFile expected = core::readListFile(plain, "x.json");
    const core::ListFile read = core::readListFile(unknown, "x.json");
    EXPECT_EQ(read.paragraphs, expected.paragraphs);
    EXPECT_EQ(read.lines, expected.lines);
    EXPECT_EQ(read.tables, expected.tables);
}

// What concerns secrets and does not read is refused: passed over, it could let a players' copy
// show what the file meant to hide. So is a later version of the data.
TEST(JsonReader, WhatConcernsSecretsAndDoesNotReadIsRefused)
{
    struct Case {
        std::string bytes;
        const char* message;
    };
    std::string version2 = list(line("a"));
    version2.replace(version2.find("\"version\":1"), 11, "\"version\":2");
    std::string playersWord = list(line("a"));
    playersWord.replace(playersWord.find("\"players\":false"), 15, "\"players\":\"no\"");
    const std::string afterLines = "{\"lines\":[" + line("ab", R"({"begin":1})") + "]," +
                                   std::string(kFormat) + "," + std::string(kHead) + "," +
                                   std::string(kSettings) + "}";
    const Case cases[] = {
        {version2,
         "x.json: written by a newer version of the program (list data version 2; this one reads version 1)"},
        {playersWord, "x.json: its \"players\" is neither true nor false"},
        {list(line("ab", R"({"begin":1})")),
         "x.json: line 1: a secret span goes past the line's end or is damaged"},
        {list(line("ab", R"({"begin":0,"end":"2"})")),
         "x.json: line 1: a secret span goes past the line's end or is damaged"},
        {list(line("ab", R"([0,2])")),
         "x.json: line 1: a secret span goes past the line's end or is damaged"},
        {list(line("a") + "," + line("ab", R"({"begin":1,"end":2},{"begin":0,"end":1})")),
         "x.json: line 2: its secret spans are not in order or overlap"},
        {list(R"({"text":"a","size":10,"colour":"default","role":"blank"})"),
         "x.json: its \"secrets\" is missing"},
        {list(R"({"text":"a","size":10,"colour":"default","role":"blank","secrets":{}})"),
         "x.json: line 1: its \"secrets\" is not a list"},
        // Known to count only once the head has come, after the lines.
        {afterLines, "x.json: line 1: a secret span goes past the line's end or is damaged"},
        // The tables come after the lines: a line naming one past them is refused at the end.
        {list(line("a", "", R"(,"table":1)"), R"({"name":"a.txt","text":"ward: dock\n"})"),
         "x.json: line 1: it names a table the file does not hold"},
        {list(line("a", "", R"(,"common_table":0)"), R"({"name":"a.txt","text":"table: common\n"})"),
         "x.json: line 1: a street scene line names a pocket item table"},
        {list(line("a"), R"({"name":"a.txt"})"), "x.json: its table 0 is damaged"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.bytes), c.message) << c.bytes;

    // A players' copy carries no spans to trust: damaged ones are no fault of its lines.
    std::string players = afterLines;
    players.replace(players.find("\"players\":false"), 15, "\"players\":true");
    EXPECT_FALSE(core::readListFile(players, "x.json").alive);
}

// A refusal comes as soon as it is known, not once the whole file is parsed: what follows it
// here is not even JSON.
TEST(JsonReader, ARefusalComesWhereItIsKnown)
{
    std::string version2 = list(line("a"));
    version2.replace(version2.find("\"version\":1"), 11, "\"version\":2");
    version2.insert(version2.find("\"lines\""), "\"x\":nonsense,");
    EXPECT_EQ(
        refusal(version2),
        "x.json: written by a newer version of the program (list data version 2; this one reads version 1)");

    // Some 5,000,050 characters in lines of fifty, and broken JSON after them.
    std::string lines;
    const std::string fifty = line(std::string(49, 'a'));
    for (int i = 0; i < 100'001; ++i)
        lines += (i == 0 ? "" : ",") + fifty;
    std::string tooLong = list(lines);
    tooLong.insert(tooLong.size() - 2, ",{\"text\":");
    EXPECT_EQ(refusal(tooLong), "x.json: it is longer than the 5,000,000 characters the output pane holds");

    // A table longer than any table file may be.
    std::string longTable =
        list(line("a"), "{\"name\":\"a.txt\",\"text\":\"" + std::string(1024 * 1024 + 1, 'x') + "\"}");
    longTable.insert(longTable.size() - 2, ",{\"name\":");
    EXPECT_EQ(refusal(longTable),
              "x.json: its table 0 is larger than 1 MB (1048576 bytes), more than a table file may hold");

    // Brackets nested past any list's shape, in a key the reader does not know, and a great many.
    EXPECT_EQ(refusal("{\"x\":" + std::string(17, '[') + std::string(17, ']') + "}"),
              "x.json: it is not a list: its JSON nests too deeply");
    EXPECT_EQ(refusal("{\"x\":" + std::string(1'000'000, '[')),
              "x.json: it is not a list: its JSON nests too deeply");
    EXPECT_EQ(refusal("{\"x\":" + std::string(15, '[') + std::string(15, ']') + "}"),
              "x.json: it is JSON, but not a list of vellmarch-roll");
}

} // namespace
