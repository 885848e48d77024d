/*
 * Checks the raw text of a table file, finds its kind, and supplies the small string steps that a
 * row parser or writer needs. Reading and checking are separate: readTableText bounds the size but
 * does not look at the characters, and checkTableText must pass before columnAt can count
 * characters properly. Faults found here leave as a TableError, which puts the place in front of
 * the message. The views returned here point into the caller's text, so that text must outlive
 * them.
 */
#include "app/core/TableText.h"

#include "app/core/LineCharacters.h"
#include "app/core/Utf.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace core {

namespace {

// Shared by checkTableText and readTableText, so an oversized file reads the same whichever
// notices it. The figure is written out and must follow kMaxTableBytes.
constexpr std::string_view kTooLarge = "larger than 1 MB (1048576 bytes): a table file may hold no more";

std::string located(int line, int column, const std::string& file, std::string_view text)
{
    std::string out = file;
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
        out += ':';
        out += std::to_string(column);
    }
    out += ": ";
    out += text;
    return out;
}

// The first line that is neither blank nor a comment, without its blanks, and its number.
std::pair<std::string_view, int> firstContent(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no line end left, end + 1 would wrap to 0 and the same line would be taken again
        // without end, so the rest is emptied instead.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#')
            return {line, number};
    }
    return {{}, 1};
}

} // namespace

// The base class is built before the members, so located() reads file before it is moved into
// m_file.
TableError::TableError(std::string file, int line, int column, std::string text)
    : Error(located(line, column, file, text)), m_file(std::move(file)), m_line(line), m_column(column),
      m_message(printable(text))
{
}

// A place past the end counts as the end. In a line that starts with a two-byte character, at = 2
// gives column 2.
int columnAt(std::string_view line, std::size_t at)
{
    // The text has been checked to be UTF-8, so every character has one lead byte.
    return 1 + static_cast<int>(codePoints(line.substr(0, std::min(at, line.size()))));
}

void checkTableText(std::string_view text, const std::string& file)
{
    if (text.size() > kMaxTableBytes)
        throw TableError(file, 1, 1, std::string(kTooLarge));
    int line = 1;
    // The byte order mark is no character of the first line: columns count from after it.
    std::size_t lineStart = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // Captures by reference, so it reports the line being scanned at the time of the call. It
    // always throws; the code after a call relies on that.
    const auto failAt = [&](std::size_t i, const std::string& message) {
        throw TableError(file, line, columnAt(text.substr(lineStart), i - lineStart), message);
    };
    for (std::size_t i = lineStart; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) { // most of any table: printable ASCII
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(text.substr(i));
        // Must not fall through: a length of 0 would leave i where it is and the loop would never
        // end.
        if (length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            failAt(i, "not UTF-8 text (byte " + std::string(hex) + "): save the file as UTF-8");
        }
        // A carriage return passes only before a newline or as the text's last byte; anywhere else
        // it is refused as a control character.
        const bool lineEnd = byte == '\n' || (byte == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'));
        // U+0080 to U+009F, the second range of control characters, are the bytes C2 80 to C2 9F.
        // The length test comes first so that text[i + 1] exists.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (((byte < 0x20 || byte == 0x7F) && byte != '\t' && !lineEnd) || c1)
            failAt(i, "control character " + printable(text.substr(i, length)) +
                          ": a table file holds text and tabs only");
        // The paragraph separator, and the two marks the pane keeps for its frames, would start
        // a new line where a rolled line is taken into the list. Refused in comments too: an
        // editor may show one as a line end, and the file would not say what it seems to.
        if (length > 1) {
            // decodeUtf8 advances the index it is given, so it gets a copy and i stays on the
            // character for the message.
            std::size_t at = i;
            const char32_t c = decodeUtf8(text, at);
            if (changesInLine(c)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                failAt(i, "character " + std::string(code) +
                              " would split the line it is rolled into: a row is one line of the list");
            }
        }
        if (byte == '\n') {
            ++line;
            lineStart = i + 1;
        }
        i += length;
    }
}

std::string readTableText(const std::string& path, ReadRule rule)
{
    try {
        return readInputFile(path, kMaxTableBytes, rule);
    } catch (const InputError& error) {
        if (error.reason() == InputError::Reason::TooLarge)
            throw TableError(path, 1, 1, std::string(kTooLarge));
        throw TableError(path, 0, 0, "cannot be read (" + error.reasonText() + ")");
    }
}

TableFileKind tableFileKind(std::string_view text)
{
    std::string_view line = firstContent(text).first;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return TableFileKind::Street;
    // "Table : x" gives the key "Table", which is an item table once lowered; "tables: x" is a
    // street table, as the whole key must match.
    std::string_view key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.remove_suffix(1);
    std::string lowered(key);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered == "table" ? TableFileKind::Item : TableFileKind::Street;
}

int firstContentLine(std::string_view text)
{
    return firstContent(text).second;
}

namespace tabletext {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text)
{
    // Bytes outside A to Z stay as they are, so UTF-8 characters survive and the length does not
    // change.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

std::vector<std::pair<std::string_view, std::size_t>> stepWords(std::string_view line, std::size_t open,
                                                                std::size_t close)
{
    std::vector<std::pair<std::string_view, std::size_t>> words;
    // open is the brace itself and close is exclusive. "{roll  2}" with 0 and 8 gives "roll" at 1
    // and "2" at 7.
    for (std::size_t i = open + 1; i < close;) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < close && !isBlank(line[i]))
            ++i;
        words.emplace_back(line.substr(from, i - from), from);
    }
    return words;
}

void forEachContentLine(std::string_view text, std::string_view& line, int& number,
                        const std::function<void(std::string_view content)>& visit)
{
    std::string_view rest = text;
    if (rest.starts_with(kByteOrderMark))
        rest.remove_prefix(kByteOrderMark.size());
    // The body runs once even for empty text, which therefore counts as one line, while a final
    // newline adds no further line. number is only incremented, so the caller has to start it at
    // 0.
    do {
        const std::size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        ++number;
        const std::string_view content = trimmed(line);
        if (!content.empty() && content.front() != '#')
            visit(content);
    } while (!rest.empty());
}

SecretOpening secretOpening(std::string_view line, std::size_t open, std::size_t& text)
{
    std::size_t word = open + 1;
    while (word < line.size() && isBlank(line[word]))
        ++word;
    const std::string_view after = line.substr(word);
    // The size is tested before after[6] is read. The character after the word must end it, so
    // "{secretly" is no secret.
    if (lowered(after.substr(0, 6)) != "secret" ||
        !(after.size() == 6 || isBlank(after[6]) || after[6] == '}'))
        return SecretOpening::None;
    if (after.size() == 6 || after[6] == '}')
        return SecretOpening::NoText;
    // In "{secret  (stolen)}" the word begins at 1, so the text begins at 8, on the second blank.
    // It may equal the line's length when nothing follows the blank. The other two results leave
    // text untouched.
    text = word + 7; // the one blank after the word belongs to the step
    return SecretOpening::Text;
}

void appendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        out += c;
        if (c == '{' || c == '}')
            out += c;
    }
}

} // namespace tabletext

} // namespace core
