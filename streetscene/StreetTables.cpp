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
    for (const std::string& path : paths) {
        auto table = readTable(path, rule);
        for (const auto& earlier : read)
            if (earlier->ward() == table->ward())
                throw TableError(
                    path, table->wardLine(), 1,
                    "a second table for 'ward: " + std::string(core::namesOf(table->ward()).key) +
                        "' (the first is " + earlier->file() + ")");
        read.push_back(std::move(table));
    }
    for (auto& table : read)
        load(std::move(table));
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

} // namespace streetscene
