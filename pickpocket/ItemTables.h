#pragma once

// The pocket item tables in use: the built-in ones, and for either of them a table read from a
// file in its place. Held for the session only; nothing of it is stored.

#include "app/core/ListData.h"
#include "app/core/Origin.h"
#include "pickpocket/ItemTableFile.h"
#include "pickpocket/PocketTables.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pickpocket {

class ItemTables {
public:
    // The kind's loaded table, or none where the built-in one is in use.
    const std::shared_ptr<const LoadedItemTable>& loaded(ItemTableKind kind) const;
    std::span<const CommonItem> common() const;
    std::span<const ValuableRow> valuables() const;
    bool anyLoaded() const;

    // Two tables of one kind among them throw a core::TableError; nothing is changed then.
    static void checkOneOfEach(const std::vector<std::shared_ptr<const LoadedItemTable>>& tables);
    // Checks them, then each replaces the table of its kind.
    void load(const std::vector<std::shared_ptr<const LoadedItemTable>>& tables);

    void useBuiltIn();

private:
    std::array<std::shared_ptr<const LoadedItemTable>, 2> m_loaded{};
};

// The tables a pocket item was drawn from, to roll it again from the same ones.
std::span<const CommonItem> commonOf(const core::Origin& origin);
std::span<const ValuableRow> valuablesOf(const core::Origin& origin);

// The item table of one's own of this kind a pocket item was drawn from, or none for the
// built-in one.
const LoadedItemTable* loadedItemTableOf(const core::Origin& origin, ItemTableKind kind);

// Parses the item tables of one's own a list read from a file carries (those its lines name as
// their common items or valuables) and gives every line drawn from one its table, so the opened
// list rolls again as it did. A table that does not parse, or that is not of the kind the lines
// drawn from it name it as, throws core::Error naming the list file and the table; the list is
// left as it was then. The street tables are streetscene::attachTables's.
void attachItemTables(core::ListFile& list, const std::string& fileName);

} // namespace pickpocket
