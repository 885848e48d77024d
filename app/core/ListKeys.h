#pragma once

// The words a saved list and the command line's JSON name settings, runs and roles by, each
// spelled here once (docs/list-format.md says what they mean): the settings' keys are the ones
// every part of the program uses (Settings.h); a role has a word in each format.

#include "app/core/Origin.h"

#include <array>
#include <optional>
#include <string_view>

namespace core {

struct RoleKeys {
    LineRole value;
    std::string_view rtf;  // in a saved list's \vmline group
    std::string_view json; // in a JSON line's "role"
};
inline constexpr std::array<RoleKeys, 7> kRoleKeys{{
    {LineRole::Heading, "heading", "heading"},
    {LineRole::Counts, "counts", "counts"},
    {LineRole::PocketItem, "item", "pocket-item"},
    {LineRole::SceneTitle, "title", "scene-title"},
    {LineRole::SceneElement, "element", "scene-element"},
    {LineRole::Deserted, "deserted", "deserted"},
    {LineRole::Blank, "blank", "blank"},
}};
static_assert(inEnumOrder(kRoleKeys));

std::string_view wardKey(Ward ward);       // north, sea, dock, trades, southern, castle, dead
std::string_view timeKey(TimeOfDay time);  // morning, midday, evening, night, witching
std::string_view seasonKey(Season season); // winter, spring, summer, autumn
std::string_view runKey(RunKind run);      // pockets, scenes
std::string_view roleKey(LineRole role);   // the RTF word
std::string_view jsonRoleKey(LineRole role);
std::optional<Ward> wardFromKey(std::string_view key);
std::optional<TimeOfDay> timeFromKey(std::string_view key);
std::optional<Season> seasonFromKey(std::string_view key);
std::optional<RunKind> runFromKey(std::string_view key);
std::optional<LineRole> roleFromKey(std::string_view key); // from the RTF word, exactly
std::optional<LineRole> roleFromJsonKey(std::string_view key);
// A JSON line's "colour", exactly as kColourNames spells it.
std::optional<Colour> colourFromJsonKey(std::string_view key);

} // namespace core
