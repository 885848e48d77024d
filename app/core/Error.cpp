/*
 * Turns outside text into text fit for a message, one UTF-8 sequence at a time, and ends a report
 * with a full stop where needed.
 */
#include "app/core/Error.h"

#include "app/core/Utf.h"

#include <cstdio>

namespace core {

namespace {

void appendEscape(std::string& out, const char* format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

} // namespace

std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8Length(text.substr(i));
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            appendEscape(out, "\\x%02x", byte);
            ++i;
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so the second byte is itself the code
            // point.
            appendEscape(out, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string reportText(std::string_view message)
{
    std::string text = printable(message);
    // Compared unsigned, so a message ending in a non-ASCII letter, whose last byte is at least
    // 0x80, gets its full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

} // namespace core
