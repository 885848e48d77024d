#pragma once

// "Picking Pockets": a heading naming the ward, a line with the number of items in each
// pocket picking list, then one line per item.

#include "app/core/Dice.h"
#include "app/core/OutputDocument.h"
#include "app/core/Settings.h"
#include "pickpocket/PocketTables.h"

#include <optional>
#include <string>
#include <string_view>

namespace pickpocket {

// "Picking Pockets - Dock Ward".
std::string heading(core::Ward ward);
// The ward a heading names, where it is one of the run's: a list read back without its data.
std::optional<core::Ward> wardOfHeading(std::string_view heading);

// Added to the d6 of every list: richer pockets in the North and Sea Wards, poorer in the Docks.
int itemModifier(core::Ward ward);

// One item line as the run draws it for the ward: a common article 80 times in 100, a purse
// or another valuable 15, a red "Special Item*" 5, and black after it. scratch is the
// text being built, kept by the caller from item to item.
void item(core::OutputDocument& document, core::Dice& dice, std::string& scratch);
// The same from these tables, which may be ones read from files.
void item(core::OutputDocument& document, core::Dice& dice, std::string& scratch,
          std::span<const CommonItem> common, std::span<const ValuableRow> valuables);

void run(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice);

class ItemTables;
// The same with the item tables in use; the lines name the loaded ones in their origin.
void runWith(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice,
             const ItemTables& tables);

} // namespace pickpocket
