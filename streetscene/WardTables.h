#pragma once

// Drawing one street element from a ward's table. By day the roll reaches rows 1 to D, at
// night (Night and Witching Hour) rows 21 to D + 20, where the night life and the monsters are.

#include "app/core/Dice.h"
#include "app/core/Settings.h"
#include "streetscene/WardTable.h"

#include <string>

namespace streetscene {

const WardTable& wardTable(core::Ward ward);

bool isNight(core::TimeOfDay time);

// The row a roll of 1 to D names at this time of day.
int rowFor(int roll, core::TimeOfDay time);

// Replaces the element text with one row of the table, composed with its detail rollers.
void drawElement(const WardTable& table, std::string& element, core::TimeOfDay time, core::Dice& dice);

// The seven ward operations; each reads the time of day from the settings at every call.
void SSCastle(std::string& element, const core::Settings& settings, core::Dice& dice);
void SSDock(std::string& element, const core::Settings& settings, core::Dice& dice);
void SSCity(std::string& element, const core::Settings& settings, core::Dice& dice);
void SSNorth(std::string& element, const core::Settings& settings, core::Dice& dice);
void SSSea(std::string& element, const core::Settings& settings, core::Dice& dice);
void SSSouth(std::string& element, const core::Settings& settings, core::Dice& dice);
void SSTrades(std::string& element, const core::Settings& settings, core::Dice& dice);

using WardOperation = void (*)(std::string& element, const core::Settings& settings, core::Dice& dice);

WardOperation wardOperation(core::Ward ward);

} // namespace streetscene
