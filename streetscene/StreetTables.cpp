/*
 * Keeps one slot for each ward, where an empty slot means the built-in table, and ties the lines
 * of an opened list back to the tables they were drawn from. Loading works in two stages:
 * everything is read and checked first, and the slots change only when nothing has thrown.
 * attachTables follows the same order for a list. Tables are shared, so one that a line's origin
 * still holds outlives its replacement in the slot.
 */
#include "streetscene/StreetTables.h"

#include "streetscene/WardTables.h"

namespace streetscene {

namespace {

// The ward's enum value is its slot; callers index with at(), so a value past the last slot throws
// instead of reading outside the array.
std::size_t indexOf(core::Ward ward)
{
    return static_cast<std::size_t>(ward);
}

} // namespace

// The reference is to the slot itself, so a later load or useBuiltIn changes what it shows; copy
// the pointer to keep the table.
const std::shared_ptr<const LoadedTable>& StreetTables::loaded(core::Ward ward) const
{
    return m_loaded.at(indexOf(ward));
}

const WardTable& StreetTables::table(core::Ward ward) const
{
    const auto& table = loaded(ward);
    return table ? table->table() : wardTable(ward);
}

bool StreetTables::anyLoaded() const
{
    for (const auto& table : m_loaded)
        if (table)
            return true;
    return false;
}

void StreetTables::load(const std::vector<std::string>& paths, core::ReadRule rule)
{
    std::vector<std::shared_ptr<const LoadedTable>> read;
    read.reserve(paths.size());
    for (const std::string& path : paths)
        read.push_back(readTable(path, rule));
    // Nothing in m_loaded has changed up to here, so a file that fails to read leaves the tables
    // in use as they were.
    load(read);
}

void StreetTables::checkOnePerWard(const std::vector<std::shared_ptr<const LoadedTable>>& tables)
{
    // Each table is compared with those before it, so the error points at the later file and names
    // the earlier one as the first. The pointers must not be null.
    for (std::size_t i = 0; i < tables.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (tables[j]->ward() == tables[i]->ward())
                throw TableError(
                    tables[i]->file(), tables[i]->wardLine(), 1,
                    "a second table for 'ward: " + std::string(core::namesOf(tables[i]->ward()).key) +
                        "' (the first is " + tables[j]->file() + ")");
}

void StreetTables::load(const std::vector<std::shared_ptr<const LoadedTable>>& tables)
{
    checkOnePerWard(tables);
    for (const auto& table : tables)
        load(table);
}

void StreetTables::load(std::shared_ptr<const LoadedTable> table)
{
    // The slot is worked out before the move, which leaves table empty.
    const std::size_t index = indexOf(table->ward());
    m_loaded.at(index) = std::move(table);
}

void StreetTables::useBuiltIn()
{
    m_loaded.fill(nullptr);
}

// The pointer owns nothing: it holds good only while the origin, or someone else, keeps the table.
const LoadedTable* loadedTableOf(const core::Origin& origin)
{
    // Only this library makes street tables, and every one of them is a LoadedTable.
    if (!origin.table || origin.table->kind != core::TableKind::Street)
        return nullptr;
    return static_cast<const LoadedTable*>(origin.table.get());
}

const WardTable& tableOf(const core::Origin& origin)
{
    const LoadedTable* loaded = loadedTableOf(origin);
    return loaded ? loaded->table() : wardTable(origin.ward);
}

std::vector<std::shared_ptr<const LoadedTable>> attachTables(core::ListFile& list, const std::string& fileName)
{
    // The tables the pickpocket lines name as their item tables are pickpocket::attachItemTables's;
    // every other one is a street table.
    std::vector<bool> itemTable(list.tables.size(), false);
    const auto markItemTable = [&](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < itemTable.size())
            itemTable[static_cast<std::size_t>(index)] = true;
    };
    for (const core::ItemTableRefs& refs : list.lineItemTables) {
        markItemTable(refs.common);
        markItemTable(refs.valuables);
    }
    // This has to follow the marking above: a table named both ways, say index 2 in both lists,
    // ends unmarked and is parsed here.
    for (const int index : list.lineTables)
        if (index >= 0 && static_cast<std::size_t>(index) < itemTable.size())
            itemTable[static_cast<std::size_t>(index)] = false; // named as a street table: must read as one
    std::vector<std::shared_ptr<const LoadedTable>> tables;
    tables.reserve(list.tables.size());
    for (std::size_t i = 0; i < list.tables.size(); ++i) {
        const core::TableText& table = list.tables[i];
        if (itemTable[i]) {
            // The empty place keeps this vector's indexes equal to those of list.tables, which the
            // lines refer to.
            tables.push_back(nullptr);
            continue;
        }
        try {
            tables.push_back(parseTable(table.text, table.name));
        } catch (const core::Error& error) {
            throw core::Error(fileName + ": the street table '" + table.name + "' it holds does not read (" +
                              error.what() + ")");
        }
    }
    // Checked whole before any line is changed.
    for (std::size_t i = 0; i < list.lineTables.size() && i < list.lines.size(); ++i) {
        const int index = list.lineTables[i];
        if (index < 0)
            continue;
        if (static_cast<std::size_t>(index) >= tables.size() || !list.lines[i].origin)
            throw core::Error(fileName + ": line " + std::to_string(i + 1) + " names a table the file does not hold");
        // Never null here: the loop over lineTables above unmarked each index in range, so its
        // table was parsed.
        const LoadedTable& table = *tables[static_cast<std::size_t>(index)];
        if (table.ward() != list.lines[i].origin->ward)
            throw core::Error(fileName + ": line " + std::to_string(i + 1) + " is of the " +
                              std::string(core::keyOf(core::kWardNames, list.lines[i].origin->ward)) + " ward, but its table '" +
                              table.file() + "' is of the " + std::string(core::keyOf(core::kWardNames, table.ward())) + " ward");
    }
    // The first change to the list, made only after every line has passed the checks.
    for (std::size_t i = 0; i < list.lineTables.size() && i < list.lines.size(); ++i)
        if (list.lineTables[i] >= 0)
            list.lines[i].origin->table = tables[static_cast<std::size_t>(list.lineTables[i])];
    return tables;
}

} // namespace streetscene
