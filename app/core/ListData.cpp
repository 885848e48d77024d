/*
 * Translates enum values to and from the words that saved lists use, checks spans against their
 * text, and picks the reader for a file's bytes. Both directions search the same table of pairs,
 * so a word from a Key function comes back as the same value through its FromKey partner.
 * readListFile judges by the first bytes alone and leaves the parsing to readRtfList or
 * readJsonList.
 */
#include "app/core/ListData.h"

#include "app/core/Error.h"
#include "app/core/ListKeys.h"
#include "app/core/ListReaders.h"

#include <array>
#include <utility>

namespace core {

namespace {

template <typename T, std::size_t N> using Keys = std::array<std::pair<std::string_view, T>, N>;

// The size must equal the number of pairs: a surplus slot would hold an empty word, which fromKey
// would then accept.
constexpr Keys<Ward, 7> kWards{{{"north", Ward::North},
                                {"sea", Ward::Sea},
                                {"dock", Ward::Dock},
                                {"trades", Ward::Trades},
                                {"southern", Ward::Southern},
                                {"castle", Ward::Castle},
                                {"dead", Ward::CityOfTheDead}}};
constexpr Keys<TimeOfDay, 5> kTimes{{{"morning", TimeOfDay::Morning},
                                     {"midday", TimeOfDay::Midday},
                                     {"evening", TimeOfDay::Evening},
                                     {"night", TimeOfDay::Night},
                                     {"witching", TimeOfDay::WitchingHour}}};
constexpr Keys<Season, 4> kSeasons{
    {{"winter", Season::Winter}, {"spring", Season::Spring}, {"summer", Season::Summer}, {"autumn", Season::Autumn}}};
constexpr Keys<RunKind, 2> kRuns{{{"pockets", RunKind::PickingPockets}, {"scenes", RunKind::StreetScene}}};
constexpr Keys<LineRole, 7> kRoles{{{"heading", LineRole::Heading},
                                    {"counts", LineRole::Counts},
                                    {"item", LineRole::PocketItem},
                                    {"title", LineRole::SceneTitle},
                                    {"element", LineRole::SceneElement},
                                    {"deserted", LineRole::Deserted},
                                    {"blank", LineRole::Blank}}};

template <typename T, std::size_t N> std::string_view keyOf(const Keys<T, N>& keys, T value)
{
    for (const auto& [key, choice] : keys)
        if (choice == value)
            return key;
    // A value without a pair gets the table's first word, so a Ward missing from kWards would come
    // out as "north"; a new enumerator needs its pair.
    return keys.front().first;
}

// Matches the whole word, case included: "North" finds nothing.
template <typename T, std::size_t N> std::optional<T> fromKey(const Keys<T, N>& keys, std::string_view key)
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

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string_view wardKey(Ward ward)
{
    return keyOf(kWards, ward);
}
std::string_view timeKey(TimeOfDay time)
{
    return keyOf(kTimes, time);
}
std::string_view seasonKey(Season season)
{
    return keyOf(kSeasons, season);
}
std::string_view runKey(RunKind run)
{
    return keyOf(kRuns, run);
}
std::string_view roleKey(LineRole role)
{
    return keyOf(kRoles, role);
}
std::optional<Ward> wardFromKey(std::string_view key)
{
    return fromKey(kWards, key);
}
std::optional<TimeOfDay> timeFromKey(std::string_view key)
{
    return fromKey(kTimes, key);
}
std::optional<Season> seasonFromKey(std::string_view key)
{
    return fromKey(kSeasons, key);
}
std::optional<RunKind> runFromKey(std::string_view key)
{
    return fromKey(kRuns, key);
}
std::optional<LineRole> roleFromKey(std::string_view key)
{
    return fromKey(kRoles, key);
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
    // Taken off once, before the blanks; a mark that follows blanks stays and the file is refused
    // below.
    if (startsWith(body, "\xef\xbb\xbf"))
        body.remove_prefix(3);
    while (!body.empty() && (body.front() == ' ' || body.front() == '\t' || body.front() == '\r' ||
                             body.front() == '\n'))
        body.remove_prefix(1);
    // Tested before the bare brace, which Rich Text begins with too.
    if (startsWith(body, "{\\rtf"))
        return readRtfList(body, name);
    if (startsWith(body, "{"))
        return readJsonList(body, name);
    // Asks bytes, not body: a file of blanks alone is reported as not a list.
    if (bytes.empty())
        throw Error(name + ": the file is empty");
    throw Error(name + ": not a list: neither Rich Text nor the JSON of vellmarch-roll");
}

} // namespace core
