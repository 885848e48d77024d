#pragma once

// Street scenes that hold the game master's secrets, for the tests of the players' copy: the
// Dock Ward in summer with one element more, where seed 3 rolls thieves (the young couple's
// two among them) and an evil cleric in the first scenes.

#include "app/core/Settings.h"

#include <cstdint>

inline constexpr std::uint64_t kSecretScenesSeed = 3;

inline core::Settings secretScenes(const char* count)
{
    core::Settings settings;
    settings.sceneWard = core::Ward::Dock;
    settings.season = core::Season::Summer;
    settings.addOneItem = true;
    settings.streetScenesText = count;
    return settings;
}
