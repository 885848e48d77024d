#pragma once

// The words a saved list, the command line and its JSON name settings, runs and roles by. In
// a header of their own: the street-scene library has a wardKey of its own for its table files.

#include "app/core/Origin.h"

#include <optional>
#include <string_view>

namespace core {

std::string_view wardKey(Ward ward); // north, sea, dock, trades, southern, castle, dead
std::string_view timeKey(TimeOfDay time);  // morning, midday, evening, night, witching
std::string_view seasonKey(Season season); // winter, spring, summer, autumn
std::string_view runKey(RunKind run);      // pockets, scenes
std::string_view roleKey(LineRole role);   // heading, counts, item, title, element, deserted, blank
std::optional<Ward> wardFromKey(std::string_view key);
std::optional<TimeOfDay> timeFromKey(std::string_view key);
std::optional<Season> seasonFromKey(std::string_view key);
std::optional<RunKind> runFromKey(std::string_view key);
std::optional<LineRole> roleFromKey(std::string_view key);

} // namespace core
