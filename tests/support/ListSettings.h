#pragma once

// Settings the window tests roll their lists with, for the kinds of list they need.

#include "app/core/Settings.h"

#include <string>

// A few pickpocket lists in the Dock Ward.
inline core::Settings dockPockets(const char* lists)
{
    core::Settings settings;
    settings.pickpocketWard = core::Ward::Dock;
    settings.pocketListsText = std::string(lists);
    return settings;
}

// Never deserted: Dock Ward, summer, morning.
inline core::Settings busyScenes()
{
    core::Settings settings;
    settings.sceneWard = core::Ward::Dock;
    settings.season = core::Season::Summer;
    settings.streetScenesText = std::string("4");
    return settings;
}

// Always deserted: the City of the Dead at the witching hour in winter.
inline core::Settings desertedScenes()
{
    core::Settings settings;
    settings.sceneWard = core::Ward::CityOfTheDead;
    settings.timeOfDay = core::TimeOfDay::WitchingHour;
    settings.streetScenesText = std::string("3");
    return settings;
}
