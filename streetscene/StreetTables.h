#pragma once

// The street tables in use: the built-in ones, and for some wards a table read from a file in
// their place. Held for the session only; nothing of it is stored.

#include "app/core/ListData.h"
#include "app/core/Origin.h"
#include "app/core/Settings.h"
#include "streetscene/TableFile.h"
#include "streetscene/WardTable.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace streetscene {

class StreetTables {
public:
    // The ward's loaded table, or none where the built-in one is in use.
    const std::shared_ptr<const LoadedTable>& loaded(core::Ward ward) const;
    const WardTable& table(core::Ward ward) const;
    bool anyLoaded() const;

    // Reads every file first, by the rule (the window's regular files only, the command line's
    // any readable file): the first fault in any of them, or two files for one ward, throws a
    // TableError and changes nothing. Then each replaces its ward's table.
    void load(const std::vector<std::string>& paths, core::ReadRule rule);
    void load(std::shared_ptr<const LoadedTable> table);
    // Tables read already: two for one ward throw a TableError and change nothing.
    static void checkOnePerWard(const std::vector<std::shared_ptr<const LoadedTable>>& tables);
    void load(const std::vector<std::shared_ptr<const LoadedTable>>& tables);

    void useBuiltIn();

private:
    std::array<std::shared_ptr<const LoadedTable>, 7> m_loaded{};
};

// The table a street-scene line was drawn from, to roll it again from the same one.
const WardTable& tableOf(const core::Origin& origin);

// The street table of one's own a line was drawn from, or none for a built-in table.
const LoadedTable* loadedTableOf(const core::Origin& origin);

// Parses the street tables of one's own a list read from a file carries (every table but those
// only pickpocket lines name, which pickpocket::attachItemTables takes), and gives every line
// drawn from one its table, so the opened list rolls again as it did. Returns the tables in the
// file's order, none in an item table's place. A table that does not parse, or that is not of
// the ward of the lines drawn from it, throws core::Error naming the list file and the table;
// the list is left as it was.
std::vector<std::shared_ptr<const LoadedTable>> attachTables(core::ListFile& list, const std::string& fileName);

} // namespace streetscene
