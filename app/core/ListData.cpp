#include "app/core/ListData.h"

#include "app/core/Error.h"
#include "app/core/LineCharacters.h"
#include "app/core/ListKeys.h"
#include "app/core/ListReaders.h"
#include "app/core/Utf.h"

#include <array>
#include <cstdio>
#include <utility>

namespace core {

namespace {

template <typename T, std::size_t N> using Keys = std::array<std::pair<std::string_view, T>, N>;

constexpr Keys<RunKind, 2> kRuns{{{"pockets", RunKind::PickingPockets}, {"scenes", RunKind::StreetScene}}};
template <typename T, std::size_t N> std::string_view keyIn(const Keys<T, N>& keys, T value)
{
    for (const auto& [key, choice] : keys)
        if (choice == value)
            return key;
    return keys.front().first;
}

template <typename T, std::size_t N> std::optional<T> fromKeyIn(const Keys<T, N>& keys, std::string_view key)
{
    for (const auto& [name, value] : keys)
        if (name == key)
            return value;
    return std::nullopt;
}

bool startsCharacter(std::string_view text, std::size_t at)
{
    // UTF-8 continuation bytes have 10 as their top bits. In "é" (c3 a9), c3 masks to c0 and
    // starts a character, while a9 masks to 80 and does not. The end of the text counts as a
    // boundary and is tested first, so text[at] is not read there.
    return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80;
}

// The first character of text a line may not hold (LineCharacters.h), or none. One look at each
// byte: all of them but the three line ends and NUL are printable or above ASCII, and of those
// only the lead bytes of U+2029 and of the pane's frame marks are worth decoding.
std::optional<char32_t> foreignInLine(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != 0xe2 && c != 0xef)
            continue;
        std::size_t at = i;
        const char32_t decoded = decodeUtf8(text, at);
        if (changesInLine(decoded))
            return decoded;
    }
    return std::nullopt;
}

// Whatever a reader took in, no paragraph's text may hold what would start another paragraph
// in the pane, where the text would go one way and its data another: a net under both readers.
void checkLinesHold(const ListFile& file, const std::string& name)
{
    for (std::size_t p = 0; p < file.paragraphs.size(); ++p)
        for (const TextRun& run : file.paragraphs[p].runs)
            if (const auto c = foreignInLine(run.text)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*c));
                throw Error(name + ": line " + std::to_string(p + 1) +
                            ": its text holds a character no line may hold (" + code + ")");
            }
}

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string_view wardKey(Ward ward)
{
    return keyOf(kWardNames, ward);
}
std::string_view timeKey(TimeOfDay time)
{
    return keyOf(kTimeNames, time);
}
std::string_view seasonKey(Season season)
{
    return keyOf(kSeasonNames, season);
}
std::string_view runKey(RunKind run)
{
    return keyIn(kRuns, run);
}
std::string_view roleKey(LineRole role)
{
    return kRoleKeys[static_cast<std::size_t>(role)].rtf;
}
std::string_view jsonRoleKey(LineRole role)
{
    return kRoleKeys[static_cast<std::size_t>(role)].json;
}
std::optional<Ward> wardFromKey(std::string_view key)
{
    return valueOfKey(kWardNames, key);
}
std::optional<TimeOfDay> timeFromKey(std::string_view key)
{
    return valueOfKey(kTimeNames, key);
}
std::optional<Season> seasonFromKey(std::string_view key)
{
    return valueOfKey(kSeasonNames, key);
}
std::optional<RunKind> runFromKey(std::string_view key)
{
    return fromKeyIn(kRuns, key);
}
std::optional<LineRole> roleFromKey(std::string_view key)
{
    for (const RoleKeys& row : kRoleKeys)
        if (row.rtf == key)
            return row.value;
    return std::nullopt;
}
std::optional<LineRole> roleFromJsonKey(std::string_view key)
{
    for (const RoleKeys& row : kRoleKeys)
        if (row.json == key)
            return row.value;
    return std::nullopt;
}
std::optional<Colour> colourFromJsonKey(std::string_view key)
{
    for (const ColourNames& row : kColourNames)
        if (row.key == key)
            return row.value;
    return std::nullopt;
}

bool spansFit(const std::vector<Span>& spans, std::string_view text)
{
    std::size_t after = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        // Spans that touch are refused: 0-3 then 3-5 fails, 0-3 then 4-5 passes. The bounds must
        // hold before startsCharacter indexes the text.
        if (span.begin >= span.end || span.end > text.size() || (i > 0 && span.begin <= after))
            return false;
        if (!startsCharacter(text, span.begin) || !startsCharacter(text, span.end))
            return false;
        after = span.end;
    }
    return true;
}

ListFile readListFile(std::string_view bytes, const std::string& name)
{
    // A word processor may put a byte order mark or blanks before either kind of file.
    std::string_view body = bytes;
    if (startsWith(body, "\xef\xbb\xbf"))
        body.remove_prefix(3);
    while (!body.empty() &&
           (body.front() == ' ' || body.front() == '\t' || body.front() == '\r' || body.front() == '\n'))
        body.remove_prefix(1);
    if (startsWith(body, "{\\rtf") || startsWith(body, "{")) {
        ListFile file = startsWith(body, "{\\rtf") ? readRtfList(body, name) : readJsonList(body, name);
        checkLinesHold(file, name);
        return file;
    }
    if (bytes.empty())
        throw Error(name + ": the file is empty");
    throw Error(name + ": not a list: neither Rich Text nor the JSON of vellmarch-roll");
}

} // namespace core
