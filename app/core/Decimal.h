#pragma once

// Numbers written into text (the lines of a list, the tables' files, the list's data) and the
// digits read back from it.

#include <charconv>
#include <string>

namespace core {

// The number in decimal, appended to the text.
inline void appendDecimal(std::string& text, long long value)
{
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The value of a hexadecimal digit, either case; -1 for any other character.
constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace core
