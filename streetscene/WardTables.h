#pragma once

// Drawing one street element from a ward's table. By day the roll reaches rows 1 to D, at
// night (Night and Witching Hour) rows 21 to D + 20, where the night life and the monsters are.

#include "app/core/Dice.h"
#include "app/core/Settings.h"
#include "streetscene/Rollers.h"
#include "streetscene/WardTable.h"

#include <string>

namespace streetscene {

const WardTable& wardTable(core::Ward ward);

bool isNight(core::TimeOfDay time);

// The row a roll of 1 to D names at this time of day.
int rowFor(int roll, core::TimeOfDay time);

// Replaces the element text with one row of the table, composed with its detail rollers.
void drawElement(const WardTable& table, Element& element, core::TimeOfDay time, core::Dice& dice);

// The seven ward operations; each reads the time of day from the settings at every call.
void SSCastle(Element& element, const core::Settings& settings, core::Dice& dice);
void SSDock(Element& element, const core::Settings& settings, core::Dice& dice);
void SSCity(Element& element, const core::Settings& settings, core::Dice& dice);
void SSNorth(Element& element, const core::Settings& settings, core::Dice& dice);
void SSSea(Element& element, const core::Settings& settings, core::Dice& dice);
void SSSouth(Element& element, const core::Settings& settings, core::Dice& dice);
void SSTrades(Element& element, const core::Settings& settings, core::Dice& dice);

using WardOperation = void (*)(Element& element, const core::Settings& settings, core::Dice& dice);

WardOperation wardOperation(core::Ward ward);

} // namespace streetscene
