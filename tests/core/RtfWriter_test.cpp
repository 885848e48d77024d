/*
 * These tests pin down, byte for byte, the RTF that core::toRtf and core::RtfWriter produce. The
 * early tests go through body(), which cuts off the fixed header so that the expected strings hold
 * only paragraphs and the closing brace, and line(), which builds a one-format paragraph. The
 * later ones drive a writer by hand, calling text() or paragraph(), then endParagraph() where text
 * was sent in pieces, and finish() last. They compare its output with another route to the same
 * document, so UTF-16 input, chunked output and split lines must not change a byte.
 */
#include "app/core/RtfWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using core::Colour;
using core::Paragraph;
using core::TextRun;

// What follows the fixed header: the paragraphs and the closing brace.
std::string body(const std::vector<Paragraph>& paragraphs)
{
    const std::string rtf = core::toRtf(paragraphs);
    // The newline belongs to the header, so what is returned starts at the first paragraph's own
    // codes.
    constexpr std::string_view headerEnd = "\\pard\\plain\\f0\n";
    const std::size_t start = rtf.find(headerEnd);
    // A missing header gives a marker that matches no expected text, so the comparison fails
    // readably instead of substr working from npos.
    return start == std::string::npos ? "<no header>" : rtf.substr(start + headerEnd.size());
}

// Sizes are in points, while RTF's \fs counts half points: the default 10 is expected as \fs20,
// and 14 as \fs28.
Paragraph line(std::string text, int size = 10, Colour colour = Colour::Default)
{
    return core::paragraphOf(core::Line{std::move(text), size, colour});
}

TEST(RtfWriter, AnEmptyDocumentIsAWholeRtfFileWithNoText)
{
    const std::string rtf = core::toRtf({});
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("\\deff0"), std::string::npos);
    EXPECT_NE(rtf.find("\\uc1"), std::string::npos); // one fallback character after each Unicode escape
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fscript\\fprq2\\fcharset0 Comic Sans MS;}}"), std::string::npos);
    // Automatic colour first, then black, red and blue, at the indexes the paragraphs use.
    EXPECT_NE(
        rtf.find("{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"),
        std::string::npos);
    EXPECT_EQ(body({}), "}\n");
    // Counting raw braces works here because the document has no text, hence no escaped \{ or \}
    // to be mistaken for groups.
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '{') {
            // The short circuit below means depth drops only on a closing brace. When it reaches 0
            // the outermost group has ended, and just one newline may follow.
            ++depth;
        } else if (rtf[i] == '}' && --depth == 0) {
            EXPECT_EQ(rtf.substr(i + 1), "\n") << "text after the document's closing brace";
        }
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST(RtfWriter, WritesEachParagraphWithItsSizesAndColours)
{
    // The paragraph's own size and colour format its end mark. Here they equal the last run's, so
    // no codes come before \par. In the expected text the first blank after \cf2 ends the control
    // word and the second belongs to " red".
    const Paragraph mixed{
        {TextRun{"Big", 14, Colour::Default}, TextRun{" red", 10, Colour::Red}}, 10, Colour::Red};
    // The end mark differs from the run in both size and colour, so \fs24\cf3 must appear between
    // the text and \par.
    const Paragraph markDiffers{{TextRun{"x", 10, Colour::Black}}, 12, Colour::Blue};
    const struct {
        std::vector<Paragraph> paragraphs;
        std::string expected;
    } cases[] = {
        {{line("Heading", 14)}, "\\fs28\\cf0 Heading\\par\n"},
        {{line("", 12)}, "\\fs24\\cf0 \\par\n"}, // a blank line keeps its height
        {{line("Special Item*", 10, Colour::Red)}, "\\fs20\\cf2 Special Item*\\par\n"},
        {{line("Dagger", 10, Colour::Black)}, "\\fs20\\cf1 Dagger\\par\n"},
        {{line("The streets are deserted", 10, Colour::Blue)}, "\\fs20\\cf3 The streets are deserted\\par\n"},
        {{mixed}, "\\fs28\\cf0 Big\\fs20\\cf2  red\\par\n"},
        {{markDiffers}, "\\fs20\\cf1 x\\fs24\\cf3 \\par\n"},
        // The format carries on to the next paragraph: only what changes is written.
        {{line("Heading", 14), line(""), line("1   2", 12), line("", 12), line("Dagger", 10, Colour::Black),
          line("Special Item*", 10, Colour::Red), line("Purse", 10, Colour::Red), line("Scarf", 10)},
         "\\fs28\\cf0 Heading\\par\n\\fs20 \\par\n\\fs24 1   2\\par\n\\par\n\\fs20\\cf1 Dagger\\par\n"
         "\\cf2 Special Item*\\par\nPurse\\par\n\\cf0 Scarf\\par\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(body(c.paragraphs), c.expected + "}\n") << c.expected;
}

TEST(RtfWriter, EscapesReservedCharactersAndWritesTheRestAsUnicode)
{
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"a\\b{c}d", "a\\\\b\\{c\\}d"},
        {"Caf\xc3\xa9 ok", "Caf\\u233\\'3f ok"}, // é
        {"\xe2\x82\xac"
         "5",
         "\\u8364\\'3f5"},                                     // €, a digit straight after
        {"\xe4\xb8\xad", "\\u20013\\'3f"},                     // 中
        {"\xef\xa3\xbf", "\\u-1793\\'3f"},                     // U+F8FF: past 32767, so negative
        {"\xf0\x9f\x98\x80!", "\\u-10179\\'3f\\u-8704\\'3f!"}, // 😀 as its surrogate pair
        {"1\t2", "1\\tab 2"},
        {"up\xe2\x80\xa8"
         "down",
         "up\\line down"}, // the pane's line break in a paragraph
        {"bell\x07"
         "end",
         "bell\\u7\\'3fend"}, // control characters have no RTF word of their own
        {std::string("\x01\x1f\x7f\x0b\x0c", 5), "\\u1\\'3f\\u31\\'3f\\u127\\'3f\\u11\\'3f\\u12\\'3f"},
        // What a line may hold: breaks within the line, U+FFFD for a NUL and the pane's frame marks.
        {std::string("nul\0end", 7), "nul\\u-3\\'3fend"},
        {"lf\ncr\rps\xe2\x80\xa9.", "lf\\line cr\\line ps\\line ."},
        {"frame\xef\xb7\x90\xef\xb7\x91", "frame\\u-3\\'3f\\u-3\\'3f"},
        {"bad\xff"
         "byte",
         "bad\\u-3\\'3fbyte"}, // U+FFFD for broken UTF-8
        {"cut\xc3", "cut\\u-3\\'3f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(body({line(c.text)}), "\\fs20\\cf0 " + c.expected + "\\par\n}\n") << c.text;
}

// UTF-8 of UTF-16 text as the pane reader makes it: a lone surrogate becomes U+FFFD.
std::string utf8Of(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bounds test comes before the look at the next unit. For d83d de00 the sum is 0x10000
        // + (0x3d << 10) + 0x200 = 0x1f600, and ++i consumes the low half so that it is not read
        // again as a lone one.
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 &&
            text[i + 1] <= 0xdfff)
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
        else if (c >= 0xd800 && c <= 0xdfff)
            c = 0xfffd;
        // The ranges pick one to four bytes. U+00E9 takes two, c3 a9; a replaced surrogate takes
        // three, ef bf bd.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

TEST(RtfWriter, UTF16TextGivesTheBytesOfItsUTF8)
{
    const std::u16string cases[] = {
        u"Purse: 12 gp",
        u"a\\b{c}d\ttab",
        u"Caf\u00e9 \u20ac5 \u4e2d \uf8ff",
        u"\U0001F600!",
        std::u16string(u"lone \xd800 high, lone \xdc00 low, at the end \xd83d", 38),
        u"up\u2028down",
        std::u16string(u"\x01\x1f\x7f\x0b\x0c\x07 nul\0end", 15),
        std::u16string(200000, u'x') + u"\u00e9" + std::u16string(70000, u'y'), // past any chunk
    };
    for (const std::u16string& text : cases) {
        std::string fromUtf16, fromUtf8;
        // The sink appends, since one document may arrive over several calls.
        core::RtfWriter a([&](std::string_view bytes) { fromUtf16 += bytes; });
        a.text(std::u16string_view(text), 12, Colour::Red);
        a.endParagraph(12, Colour::Red);
        a.finish();
        core::RtfWriter b([&](std::string_view bytes) { fromUtf8 += bytes; });
        // The temporary string lives until the end of this statement, so the view stays valid
        // throughout the call.
        b.text(std::string_view(utf8Of(text)), 12, Colour::Red);
        b.endParagraph(12, Colour::Red);
        b.finish();
        EXPECT_EQ(fromUtf16, fromUtf8) << utf8Of(text).substr(0, 60);
    }
}

TEST(RtfWriter, StreamsTheSameBytesInChunksAsItGoes)
{
    std::vector<Paragraph> paragraphs;
    // Sizes cycle through 10, 12 and 14 and colours through four values, so neighbouring
    // paragraphs differ in both and format codes are needed at each one. For example, i = 5 gives
    // size 14 and colour value 1.
    for (int i = 0; i < 20000; ++i)
        paragraphs.push_back(line("Purse: " + std::to_string(i) + " gp, caf\xc3\xa9", 10 + i % 3 * 2,
                                  static_cast<Colour>(i % 4)));
    paragraphs.push_back(line(std::string(300000, 'x'))); // one line longer than any chunk
    const std::string whole = core::toRtf(paragraphs);

    std::string streamed;
    std::size_t chunks = 0;
    core::RtfWriter writer([&](std::string_view bytes) {
        streamed += bytes;
        ++chunks;
    });
    for (const Paragraph& paragraph : paragraphs)
        writer.paragraph(paragraph);
    // This has to be checked before finish(), so that the count covers only chunks handed over
    // while paragraphs were still coming in.
    EXPECT_GT(chunks, 1u) << "held everything until the end";
    writer.finish();
    EXPECT_EQ(streamed, whole);

    std::ostringstream out;
    core::RtfWriter toStream(out);
    for (const Paragraph& paragraph : paragraphs)
        toStream.paragraph(paragraph);
    toStream.finish();
    EXPECT_EQ(out.str(), whole);
}

TEST(RtfWriter, AParagraphInPiecesIsTheSameAsWhole)
{
    // A line too long to hold is written as it comes: it must give the bytes of the whole line.
    const Paragraph counts = line("1   2   3   4   caf\xc3\xa9", 12);
    std::string pieces;
    core::RtfWriter writer([&](std::string_view bytes) { pieces += bytes; });
    // The seams fall after blanks, which must survive, and the empty piece must leave no trace.
    // Size and colour stay the same throughout, so the format codes may appear only once, before
    // the first piece.
    for (std::string_view piece : {"1   ", "2   ", "", "3   ", "4   caf\xc3\xa9"})
        writer.text(piece, 12, Colour::Default);
    writer.endParagraph(12, Colour::Default);
    writer.finish();
    EXPECT_EQ(pieces, core::toRtf({counts}));
}

} // namespace
