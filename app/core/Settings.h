#pragma once

// The user's choices for the two generators, with the values every start begins with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class Ward : std::uint8_t { North, Sea, Dock, Trades, Southern, Castle, CityOfTheDead };
enum class TimeOfDay : std::uint8_t { Morning, Midday, Evening, Night, WitchingHour };
enum class Season : std::uint8_t { Winter, Spring, Summer, Autumn };

// How the program names each ward, time of day and season, for all its parts at once. A key is
// the word the command line and a table file take ("dock"), matched in any case; the rest is
// what the lists print. Each table is in the order of its enum, which is also the order in which
// the accepted words are listed.
struct WardNames {
    Ward value;
    std::string_view key;         // vellmarch-roll's --ward, a table file's "ward:" and its name
    std::string_view name;        // the heading of a pickpocket list: "Picking Pockets - Dock Ward"
    std::string_view scenePhrase; // the heading of the street scenes: "Street scenes for Dock Ward"
};
inline constexpr std::array<WardNames, 7> kWardNames = {{
    {Ward::North, "north", "North Ward", "North Ward"},
    {Ward::Sea, "sea", "Sea Ward", "Sea Ward"},
    {Ward::Dock, "dock", "Dock Ward", "Dock Ward"},
    {Ward::Trades, "trades", "Trades Ward", "Trades Ward"},
    {Ward::Southern, "southern", "Southern Ward", "Southern Ward"},
    // The street scenes' heading has always said "ward" in lower case here.
    {Ward::Castle, "castle", "Castle Ward", "Castle ward"},
    {Ward::CityOfTheDead, "dead", "City of the Dead", "The City of the Dead"},
}};

struct TimeNames {
    TimeOfDay value;
    std::string_view key;
    std::string_view text; // as the street scenes' heading gives it, with its hours
};
inline constexpr std::array<TimeNames, 5> kTimeNames = {{
    {TimeOfDay::Morning, "morning", "Morning (Dawn to 10:00 AM)"},
    {TimeOfDay::Midday, "midday", "Midday (10:00 AM to 4:00 PM)"},
    {TimeOfDay::Evening, "evening", "Evening (4:00 PM to Dusk)"},
    {TimeOfDay::Night, "night", "Night (Dusk to Midnight)"},
    {TimeOfDay::WitchingHour, "witching", "Witching Hour (Midnight to Dawn)"},
}};

struct SeasonNames {
    Season value;
    std::string_view key;
    std::string_view word; // as the street scenes' heading gives it
};
inline constexpr std::array<SeasonNames, 4> kSeasonNames = {{
    {Season::Winter, "winter", "Winter"},
    {Season::Spring, "spring", "Spring"},
    {Season::Summer, "summer", "Summer"},
    {Season::Autumn, "autumn", "Autumn"},
}};

// Whether a table's rows stand in its enum's order, as namesOf finds them by their place.
template <typename Row, std::size_t N> constexpr bool inEnumOrder(const std::array<Row, N>& rows)
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].value) != i)
            return false;
    return true;
}
static_assert(inEnumOrder(kWardNames) && inEnumOrder(kTimeNames) && inEnumOrder(kSeasonNames));

constexpr const WardNames& namesOf(Ward ward)
{
    return kWardNames[static_cast<std::size_t>(ward)];
}
constexpr const TimeNames& namesOf(TimeOfDay time)
{
    return kTimeNames[static_cast<std::size_t>(time)];
}
constexpr const SeasonNames& namesOf(Season season)
{
    return kSeasonNames[static_cast<std::size_t>(season)];
}

// Whether word is key in any case: "Dock" and "DOCK" are "dock". ASCII letters only, so that
// no locale changes what a command line or a table file means.
constexpr bool isKey(std::string_view word, std::string_view key)
{
    if (word.size() != key.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (c != key[i])
            return false;
    }
    return true;
}

// The value whose key word is, in any case, from any table of rows with a value and a key.
template <typename Rows> constexpr auto valueOfKey(const Rows& rows, std::string_view word)
{
    std::optional<decltype(rows[0].value)> found;
    for (const auto& row : rows)
        if (isKey(word, row.key))
            found = row.value;
    return found;
}

// The key of value in any such table; none where the table lacks it.
template <typename Rows> constexpr std::string_view keyOf(const Rows& rows, decltype(rows[0].value) value)
{
    for (const auto& row : rows)
        if (row.value == value)
            return row.key;
    return {};
}

// The keys as the program lists what it accepts, "north, sea, dock"; with last " or ", the
// last two are joined by it: "text, markdown, rtf or json".
template <typename Rows> std::string listedKeys(const Rows& rows, std::string_view last = ", ")
{
    std::string list;
    std::size_t i = 0;
    for (const auto& row : rows) {
        if (i > 0)
            list += i + 1 == std::size(rows) ? last : std::string_view(", ");
        list += row.key;
        ++i;
    }
    return list;
}

struct Settings {
    Ward pickpocketWard = Ward::North;
    Ward sceneWard = Ward::North;
    TimeOfDay timeOfDay = TimeOfDay::Morning;
    Season season = Season::Winter;
    std::string pocketListsText = "5";
    std::string streetScenesText = "5";
    bool addOneItem = false;
};

// A count as typed, read as a whole as a 32-bit signed number: leading blanks, then either an
// optional sign and decimal digits, or (without a sign) "$", "x", "X", "0x" or "0X" and at most
// eight significant hexadecimal digits taken as a 32-bit pattern. Anything else is refused.
std::optional<std::int32_t> parseCount(std::string_view text);

// parseCount, refusing with "'text' is not a valid integer value".
std::int32_t convertCount(std::string_view text);

} // namespace core
