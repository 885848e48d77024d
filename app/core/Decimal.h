#pragma once

// Numbers written into text: the lines of a list, the tables' files, the list's data.

#include <charconv>
#include <string>

namespace core {

// The number in decimal, appended to the text.
inline void appendDecimal(std::string& text, long long value)
{
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

} // namespace core
