// The one codec: every boundary of UTF-8 and UTF-16, malformed input included.

#include "app/core/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The loop has no step of its own: decodeUtf8 takes i by reference and moves it past what it read.
// It ends only because each call uses up at least one byte, malformed input included.
std::vector<char32_t> decodeAll(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();)
        out.push_back(core::decodeUtf8(text, i));
    return out;
}

struct Utf8Case {
    const char* name;
    // A literal given here alone ends at its first NUL, so the case with a NUL inside passes its
    // length of 3 as well.
    std::string bytes;
    // One entry for each call of decodeUtf8, so a malformed sequence has R once per byte: the
    // cut-off "\xe2\x82z" gives R, R, z.
    std::vector<char32_t> decoded;
};

TEST(Utf, DecodesUtf8AtEveryBoundaryAndReplacesWhatIsMalformedOneByteAtATime)
{
    const char32_t R = core::kReplacementCharacter;
    const Utf8Case cases[] = {
        {"ASCII and NUL", std::string("a\0z", 3), {U'a', 0, U'z'}},
        {"last one-byte", "\x7f", {0x7f}},
        {"first two-byte", "\xc2\x80", {0x80}},
        {"last two-byte", "\xdf\xbf", {0x7ff}},
        {"first three-byte", "\xe0\xa0\x80", {0x800}},
        {"last before surrogates", "\xed\x9f\xbf", {0xd7ff}},
        {"first after surrogates", "\xee\x80\x80", {0xe000}},
        {"last three-byte", "\xef\xbf\xbf", {0xffff}},
        {"first four-byte", "\xf0\x90\x80\x80", {0x10000}},
        {"largest code point", "\xf4\x8f\xbf\xbf", {0x10ffff}},
        {"past the largest", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"surrogate encoded", "\xed\xa0\x80", {R, R, R}},
        {"overlong two-byte", "\xc0\xaf", {R, R}},
        {"overlong three-byte", "\xe0\x80\xaf", {R, R, R}},
        {"overlong four-byte", "\xf0\x80\x80\xaf", {R, R, R, R}},
        {"lone continuation", "\x80z", {R, U'z'}},
        {"cut off at the end", "a\xe2\x82", {U'a', R, R}},
        {"cut off by ASCII", "\xe2\x82z", {R, R, U'z'}},
        {"bytes never used", "\xf5\xff\xfe", {R, R, R}},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(decodeAll(c.bytes), c.decoded) << c.name;
        // The length says whether the first character is whole.
        EXPECT_EQ(core::utf8Length(c.bytes) == 0, c.decoded.front() == R) << c.name;
    }
}

TEST(Utf, EncodesEveryCodePointItDecodes)
{
    // Each pair stands on both sides of a change in length: 0x7f takes one byte and 0x80 two,
    // 0x7ff two and 0x800 three, 0xffff three and 0x10000 four.
    for (const char32_t c : {char32_t(0), char32_t(0x7f), char32_t(0x80), char32_t(0x7ff), char32_t(0x800),
                             char32_t(0xffff), char32_t(0x10000), char32_t(0x10ffff)}) {
        std::string bytes;
        core::appendUtf8(bytes, c);
        std::size_t i = 0;
        EXPECT_EQ(core::decodeUtf8(bytes, i), c);
        EXPECT_EQ(i, bytes.size());
        EXPECT_EQ(core::utf8Length(bytes), bytes.size());
    }
}

TEST(Utf, Utf16BecomesUtf8WithLoneSurrogatesReplaced)
{
    const struct {
        const char* name;
        std::u16string text;
        // A hex escape takes in every hex digit after it, so a literal is split before a letter
        // such as 'b'.
        std::string utf8;
    } cases[] = {
        {"ASCII", u"Beggar", "Beggar"},
        {"BMP", u"\u00e9\u2028\uffff", "\xc3\xa9\xe2\x80\xa8\xef\xbf\xbf"},
        {"pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
        {"largest", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {"lone high", std::u16string{u'a', char16_t(0xd800), u'b'},
         "a\xef\xbf\xbd"
         "b"},
        {"lone low", std::u16string{char16_t(0xdc00)}, "\xef\xbf\xbd"},
        {"high at the end", std::u16string{u'a', char16_t(0xdbff)}, "a\xef\xbf\xbd"},
        {"two highs", std::u16string{char16_t(0xd800), char16_t(0xd800), char16_t(0xdc00)},
         "\xef\xbf\xbd\xf0\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        // The "x" shows that appendUtf8 adds to the end and keeps what the string already held.
        std::string out = "x";
        core::appendUtf8(out, c.text);
        EXPECT_EQ(out, "x" + c.utf8) << c.name;
        // The size foretold must count a replacement as its three bytes: a, a lone high surrogate
        // and b make 1 + 3 + 1 = 5.
        EXPECT_EQ(core::utf8Size(c.text), c.utf8.size()) << c.name;
    }
}

TEST(Utf, CountsCharactersAndHoldsBackAnUnfinishedTail)
{
    EXPECT_EQ(core::codePoints(""), 0u);
    EXPECT_EQ(core::codePoints("a\xc3\xa9\xf0\x9f\x98\x80"), 3u);
    EXPECT_EQ(core::unfinishedTail("abc"), 0u);
    EXPECT_EQ(core::unfinishedTail("a\xc3"), 1u);
    EXPECT_EQ(core::unfinishedTail("a\xc3\xa9"), 0u);
    // The lead byte F0 announces four bytes and three are there, so all three are held back; the
    // next line adds the fourth and nothing is.
    EXPECT_EQ(core::unfinishedTail("a\xf0\x9f\x98"), 3u);
    EXPECT_EQ(core::unfinishedTail("a\xf0\x9f\x98\x80"), 0u);
    EXPECT_EQ(core::unfinishedTail("\xe2\x82"), 2u);
}

} // namespace
