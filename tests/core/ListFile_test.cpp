// Reading a list back: the data the game master's copy carries, Rich Text from elsewhere within
// what the program writes, and everything else refused with the file's name and the reason.

#include "app/core/ListData.h"

#include "ListFiles.h"
#include "app/core/Error.h"
#include "app/core/RtfWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using core::Colour;
using core::Paragraph;
using core::TextRun;

// Feeds readListFile with Rich Text and JSON built in memory and checks the paragraphs, line data
// and tables it returns, or the message it throws. rtf() closes a body into a complete document,
// data() also puts the list version marker in front of it, and json() builds the command line's
// form. The first test goes full circle: RtfWriter writes the lines, readListFile reads them and
// rewritten() must give the same bytes. The later ones take foreign Rich Text, refusals and JSON
// in turn. The name passed to the reader is there to be found at the front of the messages.
constexpr std::string_view kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0 Comic Sans MS;}}"
                                     "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;"
                                     "\\red0\\green0\\blue255;}\n";

// The closing brace ends the group that kHeader opens, so a body must balance its own braces
// unless a cut file is wanted. In the header's colour table the empty entry 0 is the automatic
// colour, 1 is black, 2 red and 3 blue, so \cf2 reads as Colour::Red.
std::string rtf(std::string_view body)
{
    return std::string(kHeader) + std::string(body) + "}";
}

// The marker has to come before the first \vmrun, \vmline or \vmtable group. The same groups in a
// plain rtf() body are refused as list data without its version.
std::string data(std::string_view body)
{
    return rtf("{\\*\\vellmarchlist1}\n" + std::string(body));
}

// Size and colour here belong to the paragraph's end and are not taken from the runs. A line with
// a 12-point run needs 12 passed as well, and a paragraph without runs still has both.
Paragraph paragraph(std::vector<TextRun> runs, int size = 10, Colour colour = Colour::Default)
{
    return Paragraph{std::move(runs), size, colour};
}

// A list with everything a line can carry: generated lines from a table of one's own and from
// the built-in ones, a line of the user's own holding a pasted secret, typed text in a generated
// line, a kept line, and characters RTF writes each in its own way.
TEST(ListFile, EverythingALineCarriesIsReadBackAndWrittenAgainByteForByte)
{
    // The name and the text hold line ends, braces, a backslash and a two-byte letter, which would
    // break the Rich Text if they were written raw.
    auto table = std::make_shared<const core::TableSource>(
        core::TableSource{core::TableKind::Street, "odd\nname {x}\\.txt", "ward: dock\n[any]\nA {{brace}} \xc3\xa9\n"});
    core::Origin scene{core::RunKind::StreetScene, core::LineRole::SceneTitle, core::Ward::Dock,
                       core::TimeOfDay::WitchingHour, core::Season::Autumn, true, table};
    // A copy of scene without the table, so that lines from one's own table and from the built-in
    // ones stand in the same list.
    core::Origin pockets = scene;
    pockets.run = core::RunKind::PickingPockets;
    pockets.role = core::LineRole::PocketItem;
    pockets.table = nullptr;

    struct Line {
        Paragraph paragraph;
        core::LineData data;
    };
    // Spans count bytes of this UTF-8 text. The letter at 13 takes two bytes and the symbol at 16
    // takes four, so the typed span 15 to 20 covers a space and the whole symbol. The three bytes
    // before "soft" are U+2028, the line break within a paragraph.
    const std::string mixed = "Tab\there \\{} \xc3\xa9 \xf0\x9f\x97\x9d\xe2\x80\xa8soft";
    std::vector<Line> lines = {
        {paragraph({{"Scene: 1", 12, Colour::Default}}, 12), {scene, {}, {}, false}},
        {paragraph({{"Beggar", 10, Colour::Default}, {" (Thief level 2)", 10, Colour::Red}}, 10, Colour::Red),
         {scene, {{6, 22}}, {{0, 2}}, true}},
        {paragraph({{"My note with a secret", 10, Colour::Blue}}), {std::nullopt, {{15, 21}}, {}, false}},
        {paragraph({}), {}},
        {paragraph({{mixed, 10, Colour::Black}}), {pockets, {{6, 10}}, {{11, 13}, {15, 20}}, false}},
        {paragraph({}, 14), {std::nullopt, {}, {}, true}},
    };
    lines[0].data.origin->role = core::LineRole::SceneTitle;
    // Both lines began as copies of scene, so the role is what tells the title from the element.
    lines[1].data.origin->role = core::LineRole::SceneElement;

    std::string written;
    // The writer hands over its output in pieces, and the lambda joins them in order. It holds
    // written by reference, so the string must outlive the writer.
    core::RtfWriter writer([&written](std::string_view bytes) { written += bytes; }, true);
    for (const Line& line : lines) {
        for (const TextRun& run : line.paragraph.runs)
            writer.text(run.text, run.size, run.colour);
        // The line's data goes in after its text and before the paragraph is ended, because the
        // reader gives a \vmline group to the line still open.
        writer.lineData(line.data);
        writer.endParagraph(line.paragraph.size, line.paragraph.colour);
    }
    writer.finish();

    const core::ListFile file = core::readListFile(written, "list.rtf");
    ASSERT_TRUE(file.alive);
    // Two lines share the table, yet it is stored once.
    ASSERT_EQ(file.tables.size(), 1u);
    // The line end in the name comes back as a question mark. The braces and the backslash
    // survive.
    EXPECT_EQ(file.tables[0].name, "odd?name {x}\\.txt");
    EXPECT_EQ(file.tables[0].text, table->text);
    ASSERT_EQ(file.paragraphs.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file.paragraphs[i], lines[i].paragraph);
        core::LineData expected = lines[i].data;
        // lineTables gives each line an index into file.tables: 0 for the two scene lines, and -1
        // for a line with built-in tables or with no origin.
        EXPECT_EQ(file.lineTables[i], expected.origin && expected.origin->table ? 0 : -1);
        if (expected.origin)
            expected.origin->table = nullptr;
        // The reader leaves the table pointer null and names the table by index, so the pointer
        // was cleared in expected before this comparison.
        EXPECT_EQ(file.lines[i], expected);
    }
    EXPECT_EQ(rewritten(file), written);

    // Without data, the same paragraphs give exactly the players' bytes, and read as plain lines.
    std::vector<Paragraph> paragraphs;
    for (const Line& line : lines)
        paragraphs.push_back(line.paragraph);
    const core::ListFile plain = core::readListFile(core::toRtf(paragraphs), "plain.rtf");
    EXPECT_FALSE(plain.alive);
    EXPECT_EQ(plain.paragraphs, paragraphs);
    // A plain file gets no line data at all, not one empty entry for each paragraph.
    EXPECT_TRUE(plain.lines.empty());
    EXPECT_EQ(rewritten(plain), core::toRtf(paragraphs));
}

// Rich Text as word processors write it, read as far as the pane carries it.
TEST(ListFile, RichTextFromElsewhereOpensAsPlainLinesWithItsSizesAndColours)
{
    // Sizes in Rich Text are half points, so \fs20 is 10 points and \fs21, which is 10.5, is
    // expected as 11. A paragraph takes the size and colour in force at its end, which is why the
    // blue and black line ends up black.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Paragraph> paragraphs;
    };
    const Case cases[] = {
        {"no \\fs is 12 points, \\plain the automatic colour, bold and fonts dropped",
         rtf("\\b\\f0\\cf2 red\\plain  plain\\par"),
         {paragraph({{"red", 12, Colour::Red}, {" plain", 12, Colour::Default}}, 12)}},
        {"a colour table of its own order, the last paragraph without its mark",
         "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;\\red0\\green0\\blue0;}\\fs21\\cf1 blue\\cf2 black}",
         {paragraph({{"blue", 11, Colour::Blue}, {"black", 11, Colour::Black}}, 11, Colour::Black)}},
        {"Windows-1252, \\u with its fallback skipped per \\uc, a surrogate pair, symbols",
         rtf("\\fs20 \\'93q\\'94 \\uc2\\u233 xy\\u-10179\\'3f\\'3f\\u-8739\\'3f\\'3f "
             "\\~\\emdash\\{\\}\\\\\\line\\tab .\\par"),
         {paragraph({{"\xe2\x80\x9cq\xe2\x80\x9d \xc3\xa9\xf0\x9f\x97\x9d \xc2\xa0\xe2\x80\x94{}\\\xe2\x80\xa8\t.",
                      10, Colour::Default}})}},
        {"document groups skipped: info, stylesheet, headers, unknown \\* destinations, field codes",
         rtf("{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}{\\header H}{\\*\\generator LO;}\\fs20 "
             "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} pages\\par\\pard\\plain\\par"),
         {paragraph({{"7 pages", 10, Colour::Default}}), paragraph({}, 12)}},
        {"groups keep their format to themselves, line ends in the source are nothing",
         rtf("\\fs20 a{\\fs28\\cf3 b}c\r\nd\\par"),
         {paragraph({{"a", 10, Colour::Default}, {"b", 14, Colour::Blue}, {"cd", 10, Colour::Default}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ListFile file = core::readListFile(c.bytes, "other.rtf");
        EXPECT_FALSE(file.alive);
        EXPECT_EQ(file.paragraphs, c.paragraphs);
    }
}

// A file the program cannot take up as it is, refused with its name and why.
TEST(ListFile, WhatItCannotReadIsRefusedNamingTheFileAndWhy)
{
    // A paragraph's end counts as a character. With two ends this makes 5,000,001 and is refused,
    // while the same text with one end makes exactly 5,000,000 and is read at the close of this
    // test.
    const std::string tooLong = rtf(std::string(4'999'999, 'a') + "\\par\\par");
    // The message is only the start of what is expected, so a case can leave out the tail of a
    // long one.
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"", "x: the file is empty"},
        {"Just some notes\n", "x: not a list: neither Rich Text nor the JSON of vellmarch-roll"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "x: not a list"},
        {rtf("text\\par").substr(0, 60), "x: it is cut short"},
        {rtf("a\\par{\\b bold"), "x: it is cut short"},
        {rtf("a\\par") + "more", "x: it has something after the end of its text"},
        {rtf(std::string("a\0b", 3)), "x: it holds binary data"},
        {rtf("{\\pict\\pngblip 89504e47}\\par"), "x: it holds a picture"},
        {rtf("{\\object\\objemb{\\*\\objdata 01}}"), "x: it holds an embedded object"},
        {rtf("\\trowd\\cellx1000 a\\cell\\row"), "x: it holds a table"},
        {"{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\cf1 green\\par}",
         "x: line 1: it uses a colour other than black, red, blue or the automatic one (red 0, green 128, blue 0)"},
        {tooLong, "x: it is longer than the 5,000,000 characters the output pane holds"},
        {"{\\rtf1" + std::string(5000, '{'), "x: its groups are nested too deeply"},
        {data("").replace(data("").find("list1"), 5, "list2"),
         "x: written by a newer version of the program (list data version 2; this one reads version 1)"},
        {rtf("{\\*\\vmline -}a\\par"), "x: it holds list data without its version"},
        {data("{\\*\\vmrun scenes harbour night summer 0}"), "x: line 1: its run is in an unknown ward 'harbour'"},
        {data("{\\*\\vmrun scenes dock dusk summer 0}"), "x: line 1: its run is at an unknown time 'dusk'"},
        {data("{\\*\\vmrun scenes dock night monsoon 0}"), "x: line 1: its run is in an unknown season 'monsoon'"},
        {data("{\\*\\vmrun scenes dock night summer 0}a{\\*\\vmline chorus}\\par"),
         "x: line 1: it has an unknown role 'chorus'"},
        {data("a{\\*\\vmline item}\\par"), "x: line 1: it is a generated line before any run"},
        {data("{\\*\\vmrun scenes dock night summer 0 t0}"),
         "x: line 1: its run uses table 0, which the file never defines"},
        {data("{\\*\\vmtable1 a\\'0atext}"), "x: its table 1 is out of order"},
        {data("abc{\\*\\vmline - s1-4}\\par"), "x: line 1: its secret spans do not fit its text"},
        {data("\\u233\\'3f{\\*\\vmline - s1-2}\\par"), "x: line 1: its secret spans do not fit its text"},
        {data("abcdef{\\*\\vmline - s3-5 s0-2}\\par"), "x: line 1: its secret spans do not fit its text"},
        {data("abcdef{\\*\\vmline - u2-4 u4-6}\\par"), "x: line 1: its typed spans do not fit its text"},
        {data("abc{\\*\\vmline -}{\\*\\vmline -}\\par"), "x: line 1: it has the data of two lines"},
        {data("abc\\par{\\*\\vmline -}"), "x: line 2: its list data has a line more than its text"},
        {data("abc{\\*\\vmline - s1-x}\\par"), "x: line 1: its data is damaged ('s1-x')"},
        {"{\"format\":\"vellmarch-list\",\"version\":2}",
         "x: written by a newer version of the program (list data version 2; this one reads version 1)"},
        {"{\"format\":\"vellmarch-list\",\"version\":1,", "x: it is not valid JSON (at byte 40)"},
        {"{\"format\":\"something else\"}", "x: it is JSON, but not a list of vellmarch-roll"},
        {std::string(100, '[').insert(0, "{\"a\":"), "x: it is not a list: its JSON nests too deeply"},
    };
    for (const Case& c : cases) {
        try {
            core::readListFile(c.bytes, "x");
            // One case is five million characters long, so a failure shows just the first 200.
            ADD_FAILURE() << "accepted: " << c.bytes.substr(0, 200);
        } catch (const core::Error& error) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
                << error.what() << "\n  for: " << c.bytes.substr(0, 200);
        }
    }
    // Just within the bound is read.
    EXPECT_EQ(core::readListFile(rtf(std::string(4'999'999, 'a') + "\\par"), "x").paragraphs.size(), 1u);
}

// The settings and lines are pasted in as raw JSON, so callers put in the quotes and the commas
// between lines themselves. The settings stand once in the head and hold for every line.
std::string json(std::string_view settings, std::string_view lines, bool players = false)
{
    return "{\"format\":\"vellmarch-list\",\"version\":1,\"kind\":\"scenes\",\"seed\":\"1\",\"players\":" +
           std::string(players ? "true" : "false") + ",\"settings\":{" + std::string(settings) + "},\"lines\":[" +
           std::string(lines) + "]}";
}

constexpr std::string_view kScenes = "\"ward\":\"sea\",\"time\":\"night\",\"season\":\"spring\",\"add_one\":true";

TEST(ListFile, TheCommandLinesJsonGivesOriginsFromItsHeadAndSpansInBytes)
{
    // The JSON counts characters, the program bytes. Before "(secret)" stand 4 characters but 6
    // bytes, as two letters take two bytes each, so 4 to 12 has to become 6 to 14.
    const std::string bytes =
        json(kScenes, "{\"text\":\"\xc3\xa9t\xc3\xa9 (secret)\",\"size\":12,\"colour\":\"red\",\"role\":\"scene-"
                      "element\",\"secrets\":[{\"begin\":4,\"end\":12}]},"
                      "{\"text\":\"\",\"size\":10,\"colour\":\"default\",\"role\":\"blank\",\"secrets\":[]}");
    const core::ListFile file = core::readListFile(bytes, "x.json");
    ASSERT_TRUE(file.alive);
    ASSERT_EQ(file.paragraphs.size(), 2u);
    // A JSON line has one size and one colour, and they go to both the run and the paragraph.
    EXPECT_EQ(file.paragraphs[0], paragraph({{"\xc3\xa9t\xc3\xa9 (secret)", 12, Colour::Red}}, 12, Colour::Red));
    // Empty text gives a paragraph with no runs, not one with an empty run.
    EXPECT_EQ(file.paragraphs[1], paragraph({}));
    // Ward, time, season and the add_one flag come from the head, and the role comes from the line
    // itself.
    const core::Origin origin{core::RunKind::StreetScene, core::LineRole::SceneElement, core::Ward::Sea,
                              core::TimeOfDay::Night,     core::Season::Spring,        true, nullptr};
    EXPECT_EQ(file.lines[0].origin, origin);
    EXPECT_EQ(file.lines[0].secrets, (std::vector<core::Span>{{6, 14}}));
    EXPECT_EQ(file.lines[1].origin->role, core::LineRole::Blank);
    EXPECT_EQ(file.lineTables, (std::vector<int>{-1, -1}));

    // The settings are the same as before, so it is the players flag alone that keeps this list
    // from being alive.
    const core::ListFile players = core::readListFile(json(kScenes, "", true), "x.json");
    EXPECT_FALSE(players.alive);

    struct Case {
        std::string lines;
        const char* message;
    };
    // Each line has one thing wrong. "ab" ends at 2, so a secret up to 3 is refused rather than
    // shortened, and table 0 is named although the head made by json() lists no tables.
    const Case refused[] = {
        {"{\"text\":\"ab\",\"size\":10,\"colour\":\"default\",\"role\":\"blank\",\"secrets\":[{\"begin\":1,\"end\":3}]}",
         "x.json: line 1: a secret span goes past the line's end or is damaged"},
        {"{\"text\":\"ab\",\"size\":10,\"colour\":\"green\",\"role\":\"blank\",\"secrets\":[]}",
         "x.json: line 1: its colour is not one of default, black, red, blue"},
        {"{\"text\":\"ab\",\"size\":10,\"colour\":\"red\",\"role\":\"chorus\",\"secrets\":[]}",
         "x.json: line 1: its role is unknown"},
        {"{\"text\":\"ab\",\"size\":10,\"colour\":\"red\",\"role\":\"blank\",\"secrets\":[],\"table\":0}",
         "x.json: line 1: it names a table the file does not hold"},
    };
    for (const Case& c : refused) {
        try {
            core::readListFile(json(kScenes, c.lines), "x.json");
            ADD_FAILURE() << "accepted: " << c.lines;
        } catch (const core::Error& error) {
            // Here the whole message is compared, not just its start.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

} // namespace
