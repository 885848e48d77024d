/*
 * Loads a mixed choice of table files in two phases: all are parsed and checked into local lists
 * first, and the tables in use are touched after that, so a throw while reading or checking leaves
 * both sets as they were.
 */
#include "app/TablesInUse.h"

#include "app/core/TableText.h"

void TablesInUse::load(const std::vector<std::string>& paths, core::ReadRule rule)
{
    std::vector<std::shared_ptr<const streetscene::LoadedTable>> readStreets;
    std::vector<std::shared_ptr<const pickpocket::LoadedItemTable>> readItems;
    for (const std::string& path : paths) {
        const std::string text = core::readTableText(path, rule);
        if (core::tableFileKind(text) == core::TableFileKind::Item)
            readItems.push_back(pickpocket::parseItemTable(text, path));
        else
            readStreets.push_back(streetscene::parseTable(text, path));
    }
    streetscene::StreetTables::checkOnePerWard(readStreets);
    pickpocket::ItemTables::checkOneOfEach(readItems);
    streets.load(readStreets);
    items.load(readItems);
}
