#pragma once

// "Picking Pockets": a heading naming the ward, a line with the number of items in each
// pocket picking list, then one line per item.

#include "app/core/Dice.h"
#include "app/core/OutputDocument.h"
#include "app/core/Settings.h"

#include <string_view>

namespace pickpocket {

std::string_view heading(core::Ward ward);

// Added to the d6 of every list: richer pockets in the North and Sea Wards, poorer in the Docks.
int itemModifier(core::Ward ward);

void run(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice);

} // namespace pickpocket
