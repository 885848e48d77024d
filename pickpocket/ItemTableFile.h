#pragma once

// The pocket item tables as text files, for a game master to read, copy and change:
//
//   # The common items of my campaign's pockets
//   table: common
//   01-05 A silver thimble
//   06-40 Lint
//   41-100 Nothing worth the risk
//
//   table: valuables
//   01-60 {purse 2}
//   61-90 Gem worth {amount 100-600} gp.
//   91-99 Gold ring{secret  (stolen from the Duke)}
//   100 A letter of credit
//
// "table:" names the table the file stands for, before the rows. A row is a band of the d100
// (01-05, or 67 for one number) and its item as written; the bands cover 1 to 100 without gap
// or overlap, in any order. A valuable may hold one step that draws: {purse N} for a purse of
// the first N coin kinds, {amount L-H} for a number from L to H; a common item is text only.
// Either may hold {secret TEXT}, the game master's own, as a street table's row does: the one
// blank after the word belongs to it, a secret may hold the valuable's step or stand beside it,
// and inside one }} is a brace and } ends it. {{ and }} are braces. Comments, blank lines, the
// size bound and the rule on characters are those of every table file (app/core/TableText.h),
// so are the errors' places.

#include "app/core/InputFile.h"
#include "app/core/Settings.h"
#include "app/core/TableSource.h"
#include "app/core/TableText.h"
#include "pickpocket/PocketTables.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pickpocket {

enum class ItemTableKind : unsigned char { Common, Valuables };

struct ItemTableName {
    ItemTableKind value;
    std::string_view key;  // the word after "table:"
    std::string_view name; // what it is, for a message
};
inline constexpr std::array<ItemTableName, 2> kItemTableNames = {
    {{ItemTableKind::Common, "common", "common items"},
     {ItemTableKind::Valuables, "valuables", "valuables"}}};
static_assert(core::inEnumOrder(kItemTableNames));

const ItemTableName& namesOf(ItemTableKind kind);

// An item table read from a file: the same rows as a built-in table, over texts it keeps
// itself, and the file's text as it was read, so that a list rolled from it can carry it.
// Made only by parseItemTable, and shared: the items drawn from it hold it. The file's name and
// text are its TableSource, so that a saved list carries the table beside the street tables.
class LoadedItemTable final : public core::TableSource {
public:
    LoadedItemTable(const LoadedItemTable&) = delete;
    LoadedItemTable& operator=(const LoadedItemTable&) = delete;

    ItemTableKind kind() const { return m_kind; }
    int tableLine() const { return m_tableLine; } // the line of its "table:"
    const std::string& file() const { return name; }
    const std::string& text() const { return core::TableSource::text; } // the whole file, byte for byte
    // The rows in the order of their bands; the one of the other kind is empty.
    std::span<const CommonItem> common() const { return m_common; }
    std::span<const ValuableRow> valuables() const { return m_valuables; }
    int rowCount() const { return static_cast<int>(m_common.size() + m_valuables.size()); }

    struct Parsed;
    LoadedItemTable(Parsed&& parsed, std::string file, std::string text); // parseItemTable's

private:
    ItemTableKind m_kind;
    int m_tableLine;
    std::string m_texts;               // every text of every row, one after the other
    std::vector<core::Span> m_secrets; // every secret of every row, so too
    std::vector<CommonItem> m_common;
    std::vector<ValuableRow> m_valuables;
};

// Reads a table from the whole text of a file; name is the file as errors are to name it.
// Throws core::TableError at the first fault.
std::shared_ptr<const LoadedItemTable> parseItemTable(std::string_view text, const std::string& name);

// Reads the file by the rule and parses it.
std::shared_ptr<const LoadedItemTable> readItemTable(const std::string& path, core::ReadRule rule);

// A table's file as the export names it: "common-items.txt", "valuables.txt".
std::string itemTableFileName(ItemTableKind kind);

// The kind a saved list's data calls a table of this kind by, and back.
core::TableKind sourceKindOf(ItemTableKind kind);

// The built-in tables in the file format, each under comments saying how to edit it.
std::string writeItemTable(std::span<const CommonItem> rows);
std::string writeItemTable(std::span<const ValuableRow> rows);

} // namespace pickpocket
