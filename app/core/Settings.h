#pragma once

// The user's choices for the two generators, with the values every start begins with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class Ward : std::uint8_t { North, Sea, Dock, Trades, Southern, Castle, CityOfTheDead };
enum class TimeOfDay : std::uint8_t { Morning, Midday, Evening, Night, WitchingHour };
enum class Season : std::uint8_t { Winter, Spring, Summer, Autumn };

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
