#include "streetscene/StreetTables.h"

#include "streetscene/WardTables.h"

namespace streetscene {

namespace {

std::size_t indexOf(core::Ward ward)
{
    return static_cast<std::size_t>(ward);
}

} // namespace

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
    load(read);
}

void StreetTables::checkOnePerWard(const std::vector<std::shared_ptr<const LoadedTable>>& tables)
{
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
    const std::size_t index = indexOf(table->ward());
    m_loaded.at(index) = std::move(table);
}

void StreetTables::useBuiltIn()
{
    m_loaded.fill(nullptr);
}

const WardTable& tableOf(const core::Origin& origin)
{
    return origin.table ? origin.table->table() : wardTable(origin.ward);
}

} // namespace streetscene
