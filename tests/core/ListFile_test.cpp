// Reading a list back: the data the game master's copy carries, Rich Text from elsewhere within
// what the program writes, and everything else refused with the file's name and the reason;
// then the Rich Text reader's own rules: the characters a line may hold and the spans around
// them, the tables a file carries, the code pages of files from elsewhere, and what of a later
// version's data it passes over or refuses.

#include "app/core/ListData.h"

#include "Files.h"
#include "ListFiles.h"
#include "app/core/Error.h"
#include "app/core/RtfWriter.h"
#include "app/core/TableText.h"
#include "app/core/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using core::Colour;
using core::Paragraph;
using core::TextRun;

constexpr std::string_view kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0 Comic Sans MS;}}"
                                     "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;"
                                     "\\red0\\green0\\blue255;}\n";

// The brace added at the end closes the group kHeader opens, so a body must balance its own
// braces. The "cut short" cases below rely on this: one cuts the result at 60 bytes, inside the
// font table, and another leaves a \b group open so that the last brace closes that one instead.
std::string rtf(std::string_view body)
{
    return std::string(kHeader) + std::string(body) + "}";
}

// The group put before the body is what makes the reader look for list data, and the digit at its
// end is the version of that data. The cases on a later version turn "list1" into "list2" in this
// string.
std::string data(std::string_view body)
{
    return rtf("{\\*\\vellmarchlist1}\n" + std::string(body));
}

// The size and colour given here belong to the paragraph itself, while each run has its own. They
// are compared too, so a paragraph that ends in another size or colour than 10 points and the
// default has to pass them, as the one ending in a red run does.
Paragraph paragraph(std::vector<TextRun> runs, int size = 10, Colour colour = Colour::Default)
{
    return Paragraph{std::move(runs), size, colour};
}

// A list with everything a line can carry: generated lines from a table of one's own and from
// the built-in ones, a line of the user's own holding a pasted secret, typed text in a generated
// line, a kept line, and characters RTF writes each in its own way.
TEST(ListFile, EverythingALineCarriesIsReadBackAndWrittenAgainByteForByte)
{
    // The name holds a newline, braces and a backslash, and the text doubled braces and a two-byte
    // character, so that name and text both need escaping to survive inside an RTF group.
    auto table = std::make_shared<const core::TableSource>(core::TableSource{
        core::TableKind::Street, "odd\nname {x}\\.txt", "ward: dock\n[any]\nA {{brace}} \xc3\xa9\n"});
    core::Origin scene{core::RunKind::StreetScene,
                       core::LineRole::SceneTitle,
                       core::Ward::Dock,
                       core::TimeOfDay::WitchingHour,
                       core::Season::Autumn,
                       true,
                       table};
    // A second run of another kind with no table of its own, so its line must come back with table
    // index -1 although the file does carry a table.
    core::Origin pockets = scene;
    pockets.run = core::RunKind::PickingPockets;
    pockets.role = core::LineRole::PocketItem;
    pockets.table = nullptr;

    struct Line {
        Paragraph paragraph;
        core::LineData data;
    };
    // Spans are half-open byte ranges, so the wide characters here matter. The accented letter
    // takes bytes 13 and 14, the four-byte character 16 to 19 and the line separator 20 to 22. The
    // typed span {15, 20} below is thus the space and the four-byte character, ending where the
    // separator begins.
    const std::string mixed = "Tab\there \\{} \xc3\xa9 \xf0\x9f\x97\x9d\xe2\x80\xa8soft";
    // Each line's data is its origin, secret spans, typed spans and whether it is kept. In the
    // second, "Beggar" is 6 bytes and " (Thief level 2)" 16, hence the secret {6, 22} across the
    // whole red run. The two empty paragraphs differ on purpose: one has no data at all, the other
    // is 14 points and kept, so neither the size nor the flag may depend on there being text.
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
    // Both lines were copied from `scene`, whose role is SceneTitle. Giving the second another
    // role checks that a role is kept per line and not per run.
    lines[1].data.origin->role = core::LineRole::SceneElement;

    std::string written;
    // The lambda appends each piece to `written`, which therefore has to outlive the writer. With
    // `true` the writer adds the list data; toRtf further down gives the bytes without it.
    core::RtfWriter writer([&written](std::string_view bytes) { written += bytes; }, true);
    for (const Line& line : lines) {
        for (const TextRun& run : line.paragraph.runs)
            writer.text(run.text, run.size, run.colour);
        // The data goes to the line being written, so it has to be given before endParagraph
        // closes that line.
        writer.lineData(line.data);
        writer.endParagraph(line.paragraph.size, line.paragraph.colour);
    }
    writer.finish();

    const core::ListFile file = core::readListFile(written, "list.rtf");
    ASSERT_TRUE(file.alive);
    // Two lines share the one TableSource, yet the file holds it once and both lines refer to it
    // by index 0.
    ASSERT_EQ(file.tables.size(), 1u);
    // Inside a table group a newline separates the name from the text, so one within the name
    // would end it early. It is written as "?"; the braces and the backslash come back unchanged.
    EXPECT_EQ(file.tables[0].name, "odd?name {x}\\.txt");
    EXPECT_EQ(file.tables[0].text, table->text);
    ASSERT_EQ(file.paragraphs.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file.paragraphs[i], lines[i].paragraph);
        core::LineData expected = lines[i].data;
        // The reader gives a line's table as an index into file.tables and leaves the origin's
        // pointer null. The expected index has to be worked out before the pointer is cleared for
        // the comparison below.
        EXPECT_EQ(file.lineTables[i], expected.origin && expected.origin->table ? 0 : -1);
        if (expected.origin)
            expected.origin->table = nullptr;
        EXPECT_EQ(file.lines[i], expected);
    }
    // The newline in the table's name already became "?" in the first writing, so the second has
    // nothing left to change and the bytes can be equal.
    EXPECT_EQ(rewritten(file), written);

    // Without data, the same paragraphs give exactly the players' bytes, and read as plain lines.
    std::vector<Paragraph> paragraphs;
    for (const Line& line : lines)
        paragraphs.push_back(line.paragraph);
    const core::ListFile plain = core::readListFile(core::toRtf(paragraphs), "plain.rtf");
    EXPECT_FALSE(plain.alive);
    EXPECT_EQ(plain.paragraphs, paragraphs);
    // A file without data has no entry in `lines` for its paragraphs, not even empty ones, so
    // `lines` may be indexed beside `paragraphs` only when `alive` is true.
    EXPECT_TRUE(plain.lines.empty());
    EXPECT_EQ(rewritten(plain), core::toRtf(paragraphs));
}

// Rich Text as word processors write it, read as far as the pane carries it.
TEST(ListFile, RichTextFromElsewhereOpensAsPlainLinesWithItsSizesAndColours)
{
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
         {paragraph(
             {{"\xe2\x80\x9cq\xe2\x80\x9d \xc3\xa9\xf0\x9f\x97\x9d \xc2\xa0\xe2\x80\x94{}\\\xe2\x80\xa8\t.",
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
    // The end of a paragraph counts as one character. With one \par this text makes exactly
    // 5,000,000 and is read, as checked after the loop; the second \par makes 5,000,001 and is
    // refused.
    const std::string tooLong = rtf(std::string(4'999'999, 'a') + "\\par\\par");
    struct Case {
        std::string bytes;
        const char* message;
    };
    // Strings holding a NUL are built with their length, since the literal alone would end at it.
    // In the list data "-" marks a line that is not generated, while a role such as "item" needs a
    // run before it. Spans must fit whole characters: s1-2 is refused because byte 1 is the middle
    // of a two-byte letter. Typed spans 2-4 and 4-6 lie inside their six bytes but touch, and are
    // refused for that. The unfinished JSON is 39 bytes long, so its error is at byte 40, just
    // past the end.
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
         "x: line 1: it uses a colour other than black, red, blue or the automatic one (red 0, green 128, "
         "blue 0)"},
        {tooLong, "x: it is longer than the 5,000,000 characters the output pane holds"},
        {"{\\rtf1" + std::string(5000, '{'), "x: its groups are nested too deeply"},
        {data("").replace(data("").find("list1"), 5, "list2"),
         "x: written by a newer version of the program (list data version 2; this one reads version 1)"},
        {rtf("{\\*\\vmline -}a\\par"), "x: it holds list data without its version"},
        {data("{\\*\\vmrun scenes harbour night summer 0}"),
         "x: line 1: its run is in an unknown ward 'harbour'"},
        {data("{\\*\\vmrun scenes dock dusk summer 0}"), "x: line 1: its run is at an unknown time 'dusk'"},
        {data("{\\*\\vmrun scenes dock night monsoon 0}"),
         "x: line 1: its run is in an unknown season 'monsoon'"},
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
            // Reached when nothing was thrown. It marks the test as failed and lets the loop go on
            // to the next case. The bytes are cut to 200 because one case holds some five million.
            ADD_FAILURE() << "accepted: " << c.bytes.substr(0, 200);
        } catch (const core::Error& error) {
            // rfind from position 0 finds the message only at the very start, so this asks whether
            // the error begins with it. A case may leave out the rest of a long message, as "x:
            // not a list" does.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
                << error.what() << "\n  for: " << c.bytes.substr(0, 200);
        }
    }
    // Just within the bound is read.
    EXPECT_EQ(core::readListFile(rtf(std::string(4'999'999, 'a') + "\\par"), "x").paragraphs.size(), 1u);
}

// The settings and lines are put in as they stand, so callers pass the inside of an object and of
// an array, already valid JSON and without the outer brackets. The kind is fixed to "scenes",
// which makes every generated line's run a street scene.
std::string json(std::string_view settings, std::string_view lines, bool players = false)
{
    return "{\"format\":\"vellmarch-list\",\"version\":1,\"kind\":\"scenes\",\"seed\":\"1\",\"players\":" +
           std::string(players ? "true" : "false") + ",\"settings\":{" + std::string(settings) +
           "},\"lines\":[" + std::string(lines) + "]}";
}

// These four settings are the ones the origin expected below is built from, so a change here has
// to be made there too.
constexpr std::string_view kScenes =
    "\"ward\":\"sea\",\"time\":\"night\",\"season\":\"spring\",\"add_one\":true";

TEST(ListFile, TheCommandLinesJsonGivesOriginsFromItsHeadAndSpansInBytes)
{
    const std::string bytes = json(
        kScenes, "{\"text\":\"\xc3\xa9t\xc3\xa9 (secret)\",\"size\":12,\"colour\":\"red\",\"role\":\"scene-"
                 "element\",\"secrets\":[{\"begin\":4,\"end\":12}]},"
                 "{\"text\":\"\",\"size\":10,\"colour\":\"default\",\"role\":\"blank\",\"secrets\":[]}");
    const core::ListFile file = core::readListFile(bytes, "x.json");
    ASSERT_TRUE(file.alive);
    ASSERT_EQ(file.paragraphs.size(), 2u);
    EXPECT_EQ(file.paragraphs[0],
              paragraph({{"\xc3\xa9t\xc3\xa9 (secret)", 12, Colour::Red}}, 12, Colour::Red));
    // An empty text gives a paragraph with no runs, not one with a single empty run.
    EXPECT_EQ(file.paragraphs[1], paragraph({}));
    // The run, ward, time, season and add_one come from the head and its settings, shared by the
    // lines; only the role is the line's own.
    const core::Origin origin{core::RunKind::StreetScene,
                              core::LineRole::SceneElement,
                              core::Ward::Sea,
                              core::TimeOfDay::Night,
                              core::Season::Spring,
                              true,
                              nullptr};
    EXPECT_EQ(file.lines[0].origin, origin);
    // JSON spans count characters and the program's count bytes. Before "(secret)" stand four
    // characters, two of them two bytes long, so 4 becomes 6; the eight single-byte characters of
    // the secret then end at 14 instead of 12.
    EXPECT_EQ(file.lines[0].secrets, (std::vector<core::Span>{{6, 14}}));
    // A blank line of a generated list still has an origin, unlike an empty line of the user's
    // own.
    EXPECT_EQ(file.lines[1].origin->role, core::LineRole::Blank);
    EXPECT_EQ(file.lineTables, (std::vector<int>{-1, -1}));

    // The players' flag alone decides this: the settings are the same as above, yet the list is
    // not alive.
    const core::ListFile players = core::readListFile(json(kScenes, "", true), "x.json");
    EXPECT_FALSE(players.alive);

    struct Case {
        std::string lines;
        const char* message;
    };
    // Each line is correct but for one thing. The span 1 to 3 passes the end of a text of two
    // characters, and table 0 does not exist because json() writes no tables.
    const Case refused[] = {
        {"{\"text\":\"ab\",\"size\":10,\"colour\":\"default\",\"role\":\"blank\",\"secrets\":[{\"begin\":1,"
         "\"end\":3}]}",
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
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The Rich Text reader's own rules, with helpers of their own.
namespace reader {

using core::Colour;
using core::Paragraph;
using core::Span;

// Gives the same bytes as data() above: header, version group, body and closing brace.
std::string withData(std::string_view body)
{
    return std::string(kHeader) + "{\\*\\vellmarchlist1}\n" + std::string(body) + "}";
}

// Joins the runs and drops their sizes and colours, so a line written in two colours compares
// equal to the same text written in one.
std::string textOf(const Paragraph& paragraph)
{
    std::string text;
    for (const core::TextRun& run : paragraph.runs)
        text += run.text;
    return text;
}

// Returns the message so that a case can compare it as a plain string; "(read)" stands for a file
// that was accepted. An exception of another type is not caught and fails the test.
std::string refusal(const std::string& bytes)
{
    try {
        core::readListFile(bytes, "x");
    } catch (const core::Error& error) {
        return error.what();
    }
    return "(read)";
}

// The file's text and spans, and the same once written again by the program and read back.
void expectReadAndWrittenAgain(const std::string& bytes, const std::string& text, const core::LineData& line)
{
    const core::ListFile file = core::readListFile(bytes, "x");
    // A break taken as the end of a paragraph would make three. The assertion leaves this helper
    // but not the caller's loop, so the remaining cases still run.
    ASSERT_EQ(file.paragraphs.size(), 2u) << "the line was split";
    EXPECT_EQ(textOf(file.paragraphs[0]), text);
    EXPECT_EQ(file.lines[0].secrets, line.secrets);
    EXPECT_EQ(file.lines[0].typed, line.typed);
    EXPECT_EQ(file.lines[1].secrets, (std::vector<Span>{{0, 4}})) << "the next line's data moved";
    // In the second file the spans are counted over the replaced characters, which must now pass
    // through unchanged: a replacement that was itself replaced, or spans moved twice, would show
    // here.
    const core::ListFile again = core::readListFile(rewritten(file), "again");
    EXPECT_EQ(again.paragraphs, file.paragraphs);
    EXPECT_EQ(again.lines, file.lines);
}

// A line break or a NUL inside a line, however the file spells it, stays inside that line:
// the text holds what a line may hold, and its spans, counted in the characters as the file
// has them, move by the bytes that changes.
TEST(RtfReader, ABreakOrANulInsideALineStaysInItWithItsSpans)
{
    // `bytes` is the UTF-8 length of the character as the file spells it and `held` what the line
    // has in its place. When the two lengths differ, every later offset moves by the difference.
    struct Case {
        const char* escape;
        std::size_t bytes; // as the file counts the character
        const char* held;
    };
    // The negative numbers take different paths. -560 plus 65536 is 0xFDD0, a character of three
    // bytes that no line holds, while -70000 is still below zero after the addition and counts as
    // one byte, as a NUL does.
    const Case cases[] = {
        {"\\'0d", 1, "\xe2\x80\xa8"},          {"\\'0a", 1, "\xe2\x80\xa8"},
        {"\\u13\\'3f", 1, "\xe2\x80\xa8"},     {"\\u10\\'3f", 1, "\xe2\x80\xa8"},
        {"\\u8233\\'3f", 3, "\xe2\x80\xa8"},   {"\\line ", 3, "\xe2\x80\xa8"},
        {"\\'00", 1, "\xef\xbf\xbd"},          {"\\u0\\'3f", 1, "\xef\xbf\xbd"},
        {"\\u-70000\\'3f", 1, "\xef\xbf\xbd"}, {"\\u-560\\'3f", 3, "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape);
        // "ab" X "cd": a secret before it, one that begins with it, typed text after it.
        const std::size_t x = c.bytes, h = std::string_view(c.held).size();
        // With \'0d, x is 1 and h is 3: the file says s0-1 s2-4 u4-5 and the reader must give {0,
        // 1}, {2, 6} and {6, 7}. The span before the character stays, the one that begins with it
        // grows, and the one after it moves. Where x is 3 nothing moves.
        const std::string vmline = "{\\*\\vmline - s0-1 s2-" + std::to_string(3 + x) + " u" +
                                   std::to_string(3 + x) + "-" + std::to_string(4 + x) + "}";
        const std::string bytes =
            withData("ab" + std::string(c.escape) + "cd" + vmline + "\\par next{\\*\\vmline - s0-4}\\par\n");
        core::LineData expected;
        expected.secrets = {{0, 1}, {2, 3 + h}};
        expected.typed = {{3 + h, 4 + h}};
        expectReadAndWrittenAgain(bytes, "ab" + std::string(c.held) + "cd", expected);
    }
}

// UTF-16 as the pane holds the text, from UTF-8 that is well formed.
std::u16string utf16Of(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // decodeUtf8 moves `i` past the character it reads, which is why the loop has no step of
        // its own.
        const char32_t c = core::decodeUtf8(utf8, i);
        if (c >= 0x10000) {
            // A character beyond the first plane becomes two units, ten bits in each. U+1F5DD less
            // 0x10000 is 0xF5DD; its upper bits 0x3D give 0xD83D and its lower ten, 0x1DD, give
            // 0xDDDD.
            out += char16_t(0xd800 + ((c - 0x10000) >> 10));
            out += char16_t(0xdc00 + ((c - 0x10000) & 0x3ff));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

// Whatever text the writer is given, whole, in pieces with the line's data between them, or as
// UTF-16, the file it writes reads back to that text as a line holds it, with the spans where
// they were.
TEST(RtfReader, WhatTheWriterWritesReadsBackToTheSameTextAndSpans)
{
    // `secrets` counts bytes of `given` and `moved` bytes of `read`. `wellFormed` is false where
    // `given` is not valid UTF-8 and so cannot be turned into UTF-16.
    struct Case {
        std::string given;
        std::vector<Span> secrets;
        std::string read;
        std::vector<Span> moved;
        bool wellFormed = true;
    };
    const std::string lineBreak = "\xe2\x80\xa8", replacement = "\xef\xbf\xbd";
    // In "a\r\nb secret" the secret begins at byte 5. Each of the two breaks grows from one byte
    // to three, so it begins at 9 in what is read. The paragraph separator and the other replaced
    // character of the fifth case are three bytes long before and after, so those spans stay where
    // they are, even the ones that cover the replaced characters.
    const Case cases[] = {
        {"Beggar\n(Thief level 4)", {{6, 22}}, "Beggar" + lineBreak + "(Thief level 4)", {{6, 24}}},
        {"a\r\nb secret", {{0, 1}, {5, 11}}, "a" + lineBreak + lineBreak + "b secret", {{0, 1}, {9, 15}}},
        {std::string("nul\0 secret", 11), {{4, 11}}, "nul" + replacement + " secret", {{6, 13}}},
        {"x\xff y", {{2, 4}}, "x" + replacement + " y", {{4, 6}}, false},
        {"ps\xe2\x80\xa9 frame\xef\xb7\x90 end",
         {{2, 5}, {11, 14}},
         "ps" + lineBreak + " frame" + replacement + " end",
         {{2, 5}, {11, 14}}},
        {"k\xf0\x9f\x97\x9d\n \xc3\xa9", {{5, 9}}, "k\xf0\x9f\x97\x9d" + lineBreak + " \xc3\xa9", {{5, 11}}},
        {"plain secret", {{6, 12}}, "plain secret", {{6, 12}}},
    };
    enum class Way { Whole, Pieces, Utf16 };
    for (const Case& c : cases) {
        for (const Way way : {Way::Whole, Way::Pieces, Way::Utf16}) {
            SCOPED_TRACE(c.given + " written " + std::to_string(int(way)));
            if (way == Way::Utf16 && !c.wellFormed)
                continue;
            std::string rtf;
            core::RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; }, true);
            // The typed span is the first character of each text, one byte long and ahead of
            // anything replaced, so it has to come back as {0, 1} however far the secrets move.
            const core::LineData line{std::nullopt, c.secrets, {{0, 1}}, false};
            // Every text given needs a space: without one, find returns npos and the second substr
            // below throws.
            const std::size_t half = c.given.find(' ');
            if (way == Way::Pieces) {
                // The line's data is given here between its two pieces, with spans counted from
                // the start of the whole line. In the first case only 13 bytes have been written
                // by then, though the secret runs from 6 to 22, so the spans cannot be settled
                // until the line ends.
                writer.text(std::string_view(c.given).substr(0, half), 10, Colour::Default);
                writer.lineData(line);
                writer.text(std::string_view(c.given).substr(half), 10, Colour::Red);
            } else {
                if (way == Way::Whole)
                    writer.text(c.given, 10, Colour::Default);
                else
                    writer.text(std::u16string_view(utf16Of(c.given)), 10, Colour::Default);
                writer.lineData(line);
            }
            writer.endParagraph(10, Colour::Default);
            writer.finish();
            // Declared outside the assertion because the macro gives its statement a scope of its
            // own.
            core::ListFile file;
            ASSERT_NO_THROW(file = core::readListFile(rtf, "x")) << rtf;
            ASSERT_EQ(file.paragraphs.size(), 1u);
            EXPECT_EQ(textOf(file.paragraphs[0]), c.read);
            EXPECT_EQ(file.lines[0].secrets, c.moved);
            EXPECT_EQ(file.lines[0].typed, (std::vector<Span>{{0, 1}}));
        }
    }
}

// The \'0a ends the name and begins the text. The text goes in unescaped, so it may hold no brace
// or backslash. Indexes have to follow the order of the groups: a file that starts with table 1 is
// refused as out of order.
std::string table(std::size_t index, std::string_view text)
{
    return "{\\*\\vmtable" + std::to_string(index) + " t" + std::to_string(index) + ".txt\\'0a" +
           std::string(text) + "}\n";
}

// `tables` holds the run's table references, such as "t0". The 0 before them is the run's add_one,
// which a later test sets to 1. The role after the text makes this a generated line, and that is
// what counts as naming the table.
std::string lineOf(std::string_view tables)
{
    return "{\\*\\vmrun scenes dock night summer 0 " + std::string(tables) +
           "}Beggar{\\*\\vmline element}\\par\n";
}

// A table group costs what it holds only when a line names it and it is within the bound on a
// table: the refusal comes where the group shows it, before what follows is read.
TEST(RtfReader, TablesNoLineNamesOrTooLargeAreRefusedWhereTheyShow)
{
    // The bound itself is allowed; the cases below add one byte to it and are refused.
    const std::string justWithin(core::kMaxTableBytes, 'a');
    const core::ListFile file = core::readListFile(withData(table(0, justWithin) + lineOf("t0")), "x");
    ASSERT_EQ(file.tables.size(), 1u);
    EXPECT_EQ(file.tables[0].text, justWithin);

    const std::string cut = "{\\*\\vmtable3 "; // and the file cut short: it is read no further
    struct Case {
        std::string bytes;
        const char* message;
    };
    // A run that names a table is not enough: in the second case the line after it is the user's
    // own, marked "-", so table 0 is still named by no line. In the third, tables 1 and 2 wait for
    // a line when table 3 begins, and table 1 is refused before the reader finds the file cut
    // short. The fifth never ends its table's name, and the bound holds there as well.
    const Case cases[] = {
        {withData(table(0, "ward: dock") + "Beggar\\par\n"), "x: its table 0 is named by no line"},
        {withData(table(0, "ward: dock") +
                  "{\\*\\vmrun scenes dock night summer 0 t0}Mine{\\*\\vmline -}\\par\n"),
         "x: its table 0 is named by no line"},
        {withData(table(0, "a") + lineOf("t0") + table(1, "b") + table(2, "c") + cut),
         "x: its table 1 is named by no line"},
        {withData(table(0, justWithin + "a")).substr(0, core::kMaxTableBytes + 200),
         "x: its table 0 is larger than 1 MB"},
        {withData("{\\*\\vmtable0 " + justWithin + "a"), "x: its table 0 is larger than 1 MB"},
        {withData("{\\*\\vmtable0 name only}"), "x: its table 0 has no name"},
    };
    for (const Case& c : cases) {
        const std::string said = refusal(c.bytes);
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said << "\n  for: " << c.bytes.substr(0, 300);
    }

    // A pickpocket run's two tables wait together for their line.
    const core::ListFile pockets = core::readListFile(
        withData(table(0, "table: common") + table(1, "table: valuables") +
                 "{\\*\\vmrun pockets dock night summer 0 c0 v1}Lint{\\*\\vmline item}\\par\n"),
        "x");
    // "c0" names the common item table and "v1" the valuables, which gives the two indexes in that
    // order.
    EXPECT_EQ(pockets.lineItemTables.at(0), (core::ItemTableRefs{0, 1}));
}

// The size is 12 because the files compared with it set no \fs.
Paragraph line(std::string text, int size = 12)
{
    return Paragraph{{{std::move(text), size, Colour::Default}}, size, Colour::Default};
}

// Files from elsewhere in the single-byte code pages word processors write, by the document's
// \ansicpg (or \pc, \pca, \mac) and by each font's \fcharset or \cpg; one the program cannot
// decode is refused by its name, but only where its bytes are read.
TEST(RtfReader, CodePagesOfTheDocumentAndOfItsFontsAreDecoded)
{
    // The fonts name their code page in different ways: by \fcharset, by \cpg for f6, or not at
    // all for f7, whose character set 1 leaves it to the document. In f1 a nested group stands
    // before the name and must not lose the font's character set. f8 and f9 cannot be decoded, but
    // declaring them does no harm.
    const std::string fonts =
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fcharset204{\\*\\panose 0}Arial "
        "Cyr;}{\\f2\\fcharset161 Greek;}{\\f3\\fcharset238 CE;}{\\f4\\fcharset162 Tur;}"
        "{\\f5\\fcharset186 Baltic;}{\\f6\\cpg1251 Cyr;}{\\f7\\fcharset1 Default;}"
        "{\\f8\\fcharset128 MS Mincho;}{\\f9\\fcharset2 Symbol;}}";
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\f0 "
         "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \xcf\\par}",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\x9f"},
        {"{\\rtf1\\ansi\\ansicpg1251\\deff1" + fonts +
             "\\'cf\\f0\\'e9{\\f2\\'e1}\\'e9\\f3\\'b9\\f4\\'f0\\f5\\'e0\\f6\\'cf\\f7\\'cf\\plain\\'cf"
             "\\f8\\uc2\\u12354\\'82\\'a0\\par}",
         "\xd0\x9f\xc3\xa9\xce\xb1\xc3\xa9\xc4\x85\xc4\x9f\xc4\x85\xd0\x9f\xd0\x9f\xd0\x9f\xe3\x81\x82"},
        {"{\\rtf1\\pc \\'82\\par}", "\xc3\xa9"},
        {"{\\rtf1\\pca \\'9b\\par}", "\xc3\xb8"},
        {"{\\rtf1\\mac \\'8e\\par}", "\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const core::ListFile file = core::readListFile(c.bytes, "x");
        ASSERT_EQ(file.paragraphs.size(), 1u);
        EXPECT_EQ(textOf(file.paragraphs[0]), c.text);
    }
    // Here `text` is the message of the refusal, not the text of a line.
    const Case refused[] = {
        {"{\\rtf1\\ansi\\ansicpg932 ok \\'82\\'a0\\par}",
         "x: it uses code page 932, which the program cannot read"},
        {"{\\rtf1" + fonts + "\\f8 \\'82\\'a0\\par}",
         "x: it uses code page 932, which the program cannot read"},
        {"{\\rtf1" + fonts + "\\f9 \\'b7\\par}", "x: it uses character set 2, which the program cannot read"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(refusal(c.bytes), c.text);
}

TEST(RtfReader, NotInATableIsNoTableButALevelAboveItIs)
{
    // \itap gives how many tables deep a paragraph lies, so 0 is ordinary text, also when it is
    // set within a group.
    EXPECT_EQ(core::readListFile("{\\rtf1\\pard\\itap0 a\\par\\pard\\plain\\itap0{\\itap0 b}\\par}", "x")
                  .paragraphs,
              (std::vector<Paragraph>{line("a"), line("b")}));
    // A level above 0 is enough without \intbl or any cell, and \itap without a number does not
    // count as 0.
    for (const char* bytes : {"{\\rtf1\\pard\\intbl\\itap1 a\\cell\\row}", "{\\rtf1\\pard\\itap2 a\\par}",
                              "{\\rtf1\\pard\\itap a\\par}"})
        EXPECT_EQ(refusal(bytes), "x: it holds a table") << bytes;
}

// Within its version a reader passes over what it does not know; what it knows and cannot
// read of the secrets, it refuses.
TEST(RtfReader, ALaterVersionsFieldsAndGroupsArePassedOverButNotDamagedSecrets)
{
    // The unknown vmnotes group holds a nested group and a \par, yet it must add no paragraph. In
    // the run, "w4", "glow" and "x-y" are unknown, and in the line "h3-4", "zz" and "q"; the
    // fields between and after them must still be read, among them "k", which marks the line as
    // kept.
    const std::string bytes = withData(
        "{\\*\\vmnotes anything {\\b nested} \\par}" + table(0, "ward: dock") +
        "{\\*\\vmrun scenes dock night summer 1 t0 w4 glow x-y}Beggar (Thief level 4){\\*\\vmfuture k9}"
        "{\\*\\vmline element s6-22 h3-4 zz k u0-2 q}\\par\n");
    const core::ListFile file = core::readListFile(bytes, "x");
    ASSERT_TRUE(file.alive);
    ASSERT_EQ(file.paragraphs.size(), 1u);
    EXPECT_EQ(textOf(file.paragraphs[0]), "Beggar (Thief level 4)");
    EXPECT_EQ(file.lines[0].secrets, (std::vector<Span>{{6, 22}}));
    EXPECT_EQ(file.lines[0].typed, (std::vector<Span>{{0, 2}}));
    EXPECT_TRUE(file.lines[0].kept);
    EXPECT_EQ(file.lineTables[0], 0);
    EXPECT_TRUE(file.lines[0].origin->addOne);

    // The text is 22 bytes long, so s6-22 is the furthest span that fits and s6-23 goes one byte
    // past the end.
    const std::string line = "Beggar (Thief level 4)";
    struct Case {
        std::string bytes;
        const char* message;
    };
    // Not every strange field is passed over. "h3-4" was above, but "S6-22" and a bare "6-22" are
    // refused, as is a second "k". Were such a span skipped, its text would no longer be marked
    // secret.
    const Case cases[] = {
        {withData(line + "{\\*\\vmline - s6-}\\par"), "x: line 1: its data is damaged ('s6-')"},
        {withData(line + "{\\*\\vmline - S6-22}\\par"), "x: line 1: its data is damaged ('S6-22')"},
        {withData(line + "{\\*\\vmline - 6-22}\\par"), "x: line 1: its data is damaged ('6-22')"},
        {withData(line + "{\\*\\vmline - k k}\\par"), "x: line 1: its data is damaged ('k')"},
        {withData(line + "{\\*\\vmline - s6-23}\\par"), "x: line 1: its secret spans do not fit its text"},
        {withData("{\\*\\vmrun scenes dock night summer 0 T0}"),
         "x: line 1: its run's table is damaged ('T0')"},
        {withData(line + "{\\*\\vmline stranger}\\par"), "x: line 1: it has an unknown role 'stranger'"},
        {withData("").replace(withData("").find("list1"), 5, "list2"),
         "x: written by a newer version of the program (list data version 2; this one reads version 1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.bytes), c.message) << c.bytes;
}

// A list saved again by AbiWord, which says "not in a table" on every paragraph and writes its
// own font and colour tables: it opens as the plain lines it shows.
TEST(RtfReader, AListSavedAgainByAbiWordOpens)
{
    // `command -v` fails where the program is not installed; the test is then skipped, not failed.
    if (std::system("command -v abiword >/dev/null 2>&1") != 0)
        GTEST_SKIP()
            << "AbiWord is not installed (Debian package abiword): the list was not saved again by it";
    // Between them the lines have two sizes, three colours, a change of colour within a line, an
    // empty paragraph, a tab and letters outside ASCII, each of which AbiWord writes again in its
    // own way.
    const std::vector<Paragraph> paragraphs = {
        Paragraph{{{"Dock Ward", 14, Colour::Default}}, 14, Colour::Default},
        Paragraph{{{"Beggar", 10, Colour::Default}, {" (Thief level 4)", 10, Colour::Red}}, 10, Colour::Red},
        Paragraph{{{"The streets are deserted", 10, Colour::Blue}}, 10, Colour::Blue},
        Paragraph{{}, 10, Colour::Default},
        Paragraph{
            {{"Caf\xc3\xa9 \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\ttab", 10, Colour::Default}},
            10,
            Colour::Default},
    };
    Folder folder("abiword");
    const std::filesystem::path in = folder.path() / "list.rtf", out = folder.path() / "again.rtf";
    {
        // The block ends the life of the stream, which flushes and closes the file before AbiWord
        // is started on it.
        std::ofstream file(in, std::ios::binary);
        core::RtfWriter writer(file, true);
        for (const Paragraph& paragraph : paragraphs) {
            writer.paragraph(paragraph);
        }
        writer.finish();
    }
    const std::string command =
        "abiword --to=rtf -o '" + out.string() + "' '" + in.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream again(out, std::ios::binary);
    std::stringstream bytes;
    bytes << again.rdbuf();
    // Makes sure the file still holds what this test is about. Without \itap0 in it, the checks
    // below could pass and show nothing.
    ASSERT_NE(bytes.str().find("\\itap0"), std::string::npos) << "AbiWord no longer marks its paragraphs";
    const core::ListFile file = core::readListFile(bytes.str(), "again.rtf");
    // The list data does not outlast the saving, so the list opens as plain lines although the
    // writer was asked for data.
    EXPECT_FALSE(file.alive);
    // More paragraphs than were written are accepted. The loop compares the ones that were, and of
    // those the runs, not the size and colour of the paragraph itself.
    ASSERT_GE(file.paragraphs.size(), paragraphs.size());
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file.paragraphs[i].runs, paragraphs[i].runs);
    }
}

} // namespace reader

} // namespace
