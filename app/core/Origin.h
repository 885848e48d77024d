#pragma once

// Where a generated line came from, kept with it out of sight: which run made it, what the
// line is in its list, and the settings the run used, as they were when the list was rolled.
// What it takes to roll that one line, or its scene, again.

#include "app/core/Settings.h"
#include "app/core/TableSource.h"

#include <cstdint>
#include <memory>

namespace core {

enum class RunKind : std::uint8_t { PickingPockets, StreetScene };

enum class LineRole : std::uint8_t { Heading, Counts, PocketItem, SceneTitle, SceneElement, Deserted, Blank };

struct Origin {
    RunKind run = RunKind::PickingPockets;
    LineRole role = LineRole::Heading;
    Ward ward = Ward::North;
    TimeOfDay time = TimeOfDay::Morning;
    Season season = Season::Winter;
    bool addOne = false;
    // The table a street scene was drawn from when it was not the ward's built-in one. Shared,
    // so that a line rolls again from it after other tables are loaded, and copied cheaply:
    // the built-in tables' lines hold none. The core sees only its name and text; the library
    // that made it (streetscene::tableOf) sees the rest.
    std::shared_ptr<const TableSource> table{};
    // The item tables a pickpocket run drew from where they were not the built-in ones: an item
    // rolls again from both, as the run chose between them. Tables of the kinds CommonItems and
    // Valuables, which only the pickpocket library makes (pickpocket::commonOf reads them).
    std::shared_ptr<const TableSource> commonTable{};
    std::shared_ptr<const TableSource> valuablesTable{};

    bool operator==(const Origin&) const = default;
};

// The origin of a run's lines, its role still to be said.
inline Origin originOf(RunKind run, const Settings& settings)
{
    return {run,
            LineRole::Heading,
            run == RunKind::PickingPockets ? settings.pickpocketWard : settings.sceneWard,
            settings.timeOfDay,
            settings.season,
            settings.addOneItem,
            {}};
}

// The settings a line is rolled again with.
inline Settings settingsOf(const Origin& origin)
{
    Settings settings;
    settings.pickpocketWard = settings.sceneWard = origin.ward;
    settings.timeOfDay = origin.time;
    settings.season = origin.season;
    settings.addOneItem = origin.addOne;
    return settings;
}

} // namespace core
