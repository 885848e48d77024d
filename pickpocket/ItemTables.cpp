/*
 * Decides, for each of the two item kinds, whether the built-in rows or a table read from a file
 * are drawn from. ItemTables answers for the session, out of its two slots; commonOf and
 * valuablesOf answer for one line, out of its origin. In both places a null pointer stands for the
 * built-in rows. attachItemTables fills the origins of an opened list from the table texts the
 * list carries, after which the origin lookups find them.
 */
#include "pickpocket/ItemTables.h"

#include "app/core/Error.h"

#include <algorithm>
#include <string>

namespace pickpocket {

const std::shared_ptr<const LoadedItemTable>& ItemTables::loaded(ItemTableKind kind) const
{
    // The enum value is the slot: Common is 0 and Valuables 1.
    return m_loaded.at(static_cast<std::size_t>(kind));
}

std::span<const CommonItem> ItemTables::common() const
{
    const auto& table = loaded(ItemTableKind::Common);
    return table ? table->common() : std::span<const CommonItem>(kCommonItems);
}

std::span<const ValuableRow> ItemTables::valuables() const
{
    const auto& table = loaded(ItemTableKind::Valuables);
    return table ? table->valuables() : std::span<const ValuableRow>(kValuables);
}

bool ItemTables::anyLoaded() const
{
    return m_loaded[0] || m_loaded[1];
}

void ItemTables::checkOneOfEach(const std::vector<std::shared_ptr<const LoadedItemTable>>& tables)
{
    // Each table is compared with those before it, so the error points at the later one's "table:"
    // line and names the earlier as the first.
    for (std::size_t i = 0; i < tables.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (tables[j]->kind() == tables[i]->kind())
                throw core::TableError(
                    tables[i]->file(), tables[i]->tableLine(), 1,
                    "a second table for 'table: " + std::string(namesOf(tables[i]->kind()).key) +
                        "' (the first is " + tables[j]->file() + ")");
}

void ItemTables::load(const std::vector<std::shared_ptr<const LoadedItemTable>>& tables)
{
    checkOneOfEach(tables);
    // A kind without a table here keeps what it has: loading only valuables leaves a loaded common
    // table in use.
    for (const auto& table : tables)
        m_loaded.at(static_cast<std::size_t>(table->kind())) = table;
}

void ItemTables::useBuiltIn()
{
    // Gives up only this object's share; a table that an origin still holds lives on.
    m_loaded.fill(nullptr);
}

const LoadedItemTable* loadedItemTableOf(const core::Origin& origin, ItemTableKind kind)
{
    // Only this library makes tables of the two item kinds, and every one is a LoadedItemTable.
    const auto& table = kind == ItemTableKind::Common ? origin.commonTable : origin.valuablesTable;
    // The cast below checks nothing at run time, so the kind must be compared first. A source of
    // another kind counts as none, and the callers fall back to the built-in rows.
    if (!table || table->kind != sourceKindOf(kind))
        return nullptr;
    // Borrowed: valid while the origin, or another holder, keeps the table.
    return static_cast<const LoadedItemTable*>(table.get());
}

std::span<const CommonItem> commonOf(const core::Origin& origin)
{
    const LoadedItemTable* table = loadedItemTableOf(origin, ItemTableKind::Common);
    return table ? table->common() : std::span<const CommonItem>(kCommonItems);
}

std::span<const ValuableRow> valuablesOf(const core::Origin& origin)
{
    const LoadedItemTable* table = loadedItemTableOf(origin, ItemTableKind::Valuables);
    return table ? table->valuables() : std::span<const ValuableRow>(kValuables);
}

void attachItemTables(core::ListFile& list, const std::string& fileName)
{
    const std::size_t lines = std::min(list.lineItemTables.size(), list.lines.size());
    // What each table is named as by the first line that names it: every other line must name
    // it so too, and it must read as a table of that kind.
    std::vector<std::shared_ptr<const LoadedItemTable>> tables(list.tables.size());
    const auto tableFor = [&](std::size_t line, int index, ItemTableKind kind) {
        // A negative index means the line names no table of this kind.
        if (index < 0)
            return;
        // Tested before either vector is indexed. The line's origin is tested here too, because
        // the second loop writes through it without looking.
        if (static_cast<std::size_t>(index) >= tables.size() || !list.lines[line].origin)
            throw core::Error(fileName + ": line " + std::to_string(line + 1) +
                              " names a table the file does not hold");
        const core::TableText& text = list.tables[static_cast<std::size_t>(index)];
        auto& table = tables[static_cast<std::size_t>(index)];
        // Parsed at the first line that names it, so a table named by ten lines is read once.
        if (!table) {
            try {
                table = parseItemTable(text.text, text.name);
            } catch (const core::Error& error) {
                throw core::Error(fileName + ": the " + std::string(namesOf(kind).name) + " table '" +
                                  text.name + "' it holds does not read (" + error.what() + ")");
            }
        }
        // Asked for every line, not only after the parse: a table first named for common items may
        // be named for valuables further on.
        if (table->kind() != kind)
            throw core::Error(fileName + ": line " + std::to_string(line + 1) + " draws its " +
                              std::string(namesOf(kind).name) + " from '" + text.name +
                              "', which is a table of " + std::string(namesOf(table->kind()).name));
    };
    // Checked whole before any line is changed.
    for (std::size_t i = 0; i < lines; ++i) {
        tableFor(i, list.lineItemTables[i].common, ItemTableKind::Common);
        tableFor(i, list.lineItemTables[i].valuables, ItemTableKind::Valuables);
    }
    // The pass above has checked every index and parsed every table used here, so nothing is left
    // to refuse halfway through the lines.
    for (std::size_t i = 0; i < lines; ++i) {
        const core::ItemTableRefs refs = list.lineItemTables[i];
        if (refs.common >= 0)
            list.lines[i].origin->commonTable = tables[static_cast<std::size_t>(refs.common)];
        if (refs.valuables >= 0)
            list.lines[i].origin->valuablesTable = tables[static_cast<std::size_t>(refs.valuables)];
    }
}

} // namespace pickpocket
