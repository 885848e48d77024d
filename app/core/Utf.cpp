/*
 * Converts between UTF-8, UTF-16 and code points, and measures text without converting it.
 * utf8Length alone decides what is well-formed UTF-8, and decodeUtf8 relies on its answer before
 * it takes bits from the bytes. UTF-16 goes to UTF-8 through decodeUtf16 and the one-character
 * appendUtf8, whose lengths utf8Size has to match. codePoints and unfinishedTail look only at the
 * class of each byte and do not check that the text is well formed.
 */
#include "app/core/Utf.h"

#include <algorithm>

namespace core {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xc0) == 0x80;
}

bool isHighSurrogate(char32_t c)
{
    return c >= 0xd800 && c <= 0xdbff;
}

bool isLowSurrogate(char32_t c)
{
    return c >= 0xdc00 && c <= 0xdfff;
}

} // namespace

std::size_t utf8Length(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The second byte's range is what rules out overlong forms, surrogates and values past
    // U+10FFFF; the bytes after it are any continuation.
    unsigned char low = 0x80, high = 0xbf;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2. The
    // limits below work alike: E0 80 is overlong, ED A0 would begin the surrogate U+D800, and F4
    // 90 would be U+110000.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i)))
            return 0;
    return length;
}

// i has to be below the text's size; at the end it would still give U+FFFD and step past it.
char32_t decodeUtf8(std::string_view text, std::size_t& i)
{
    const std::size_t length = utf8Length(text.substr(i));
    if (length == 0) {
        ++i;
        return kReplacementCharacter;
    }
    // Indexed by the length, this keeps the lead byte's payload bits. E2 82 AC has length 3: 0x2,
    // then 0x82, then 0x20AC.
    static constexpr unsigned char kLeadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    char32_t value = static_cast<unsigned char>(text[i]) & kLeadBits[length];
    for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    i += length;
    return value;
}

char32_t decodeUtf16(std::u16string_view text, std::size_t& i)
{
    // i already stands on the next unit when the pair is tested, so a lone surrogate uses up one
    // unit and what follows is read afresh. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    const char32_t c = text[i++];
    if (isHighSurrogate(c) && i < text.size() && isLowSurrogate(text[i]))
        return 0x10000 + ((c - 0xd800) << 10) + (char32_t(text[i++]) - 0xdc00);
    if (isHighSurrogate(c) || isLowSurrogate(c))
        return kReplacementCharacter;
    return c;
}

// c is not checked: a surrogate or a value past U+10FFFF would be written as malformed UTF-8.
// decodeUtf8 and decodeUtf16 return neither.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    }
    out += static_cast<char>(0x80 | (c & 0x3f));
}

void appendUtf8(std::string& out, std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t ascii = i;
        while (ascii < text.size() && text[ascii] < 0x80)
            ++ascii;
        // Units below 0x80 are the same single byte in UTF-8, so narrowing them in the copy loses
        // nothing. With no such run, one code point is decoded instead, so each pass advances i.
        if (ascii != i) {
            const std::size_t at = out.size();
            out.resize(at + (ascii - i));
            std::copy(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(ascii),
                      out.begin() + std::ptrdiff_t(at));
            i = ascii;
            continue;
        }
        appendUtf8(out, decodeUtf16(text, i));
    }
}

std::size_t utf8Size(std::u16string_view text)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            // A surrogate pair is one character of four bytes, and its second unit is skipped so
            // as not to count again. A lone surrogate falls through to three, the size of U+FFFD.
            bytes += 2;
        } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

std::size_t codePoints(std::string_view utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(),
                                     [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

std::size_t unfinishedTail(std::string_view utf8)
{
    // Three bytes back are enough, since a lead byte four from the end has all the bytes it can
    // need. For 61 E2 82 the lead E2 is found at 2 and needs 3, so the answer is 2; with AC added
    // it is found at 3 and the answer is 0.
    for (std::size_t back = 1; back <= 3 && back <= utf8.size(); ++back) {
        const auto c = static_cast<unsigned char>(utf8[utf8.size() - back]);
        if (isContinuation(c))
            continue;
        const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace core
