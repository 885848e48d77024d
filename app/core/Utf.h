#pragma once

// The one UTF-8 and UTF-16 codec of the program. Text comes in as UTF-8 (tables, generated
// lines) or UTF-16 (the pane); whatever is malformed in it, a broken byte sequence or a lone
// surrogate, reads as U+FFFD one unit at a time, so that nothing a user typed or a file held
// can derail what follows it.

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

inline constexpr char32_t kReplacementCharacter = 0xfffd;

// The length in bytes of the well-formed UTF-8 character at the start of text, or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off by the end.
std::size_t utf8Length(std::string_view text);

// One code point from UTF-8 at text[i], advancing i past it; a malformed sequence gives
// U+FFFD for its first byte only.
char32_t decodeUtf8(std::string_view text, std::size_t& i);

// One code point from UTF-16 at text[i], advancing i past it; a lone surrogate gives U+FFFD.
char32_t decodeUtf16(std::u16string_view text, std::size_t& i);

void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 as UTF-8, straight onto the end of out; ASCII, most of any list, in one go.
void appendUtf8(std::string& out, std::u16string_view text);

// The bytes UTF-16 takes as UTF-8, a lone surrogate as U+FFFD's three, as appendUtf8 writes it.
std::size_t utf8Size(std::u16string_view text);

// Characters, not bytes: the lead bytes of a UTF-8 text.
std::size_t codePoints(std::string_view utf8);

// How many bytes at the end of text begin a character that is not complete yet (0 to 3).
std::size_t unfinishedTail(std::string_view utf8);

} // namespace core
