#include "pickpocket/ItemTables.h"

#include <string>

namespace pickpocket {

const std::shared_ptr<const LoadedItemTable>& ItemTables::loaded(ItemTableKind kind) const
{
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
    for (const auto& table : tables)
        m_loaded.at(static_cast<std::size_t>(table->kind())) = table;
}

void ItemTables::useBuiltIn()
{
    m_loaded.fill(nullptr);
}

std::span<const CommonItem> commonOf(const core::Origin& origin)
{
    return origin.commonTable ? origin.commonTable->common() : std::span<const CommonItem>(kCommonItems);
}

std::span<const ValuableRow> valuablesOf(const core::Origin& origin)
{
    return origin.valuablesTable ? origin.valuablesTable->valuables()
                                 : std::span<const ValuableRow>(kValuables);
}

} // namespace pickpocket
