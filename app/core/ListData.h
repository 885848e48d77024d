#pragma once

// A saved list as the program takes it up again: the paragraphs as they show, and beside them
// what each line is (its origin, its secret spans, what the user typed into it, whether it is
// kept) with the texts of the tables of one's own it was rolled from, so that the file is
// complete on its own. The game master's copy carries all of it, the players' copy none of it.
// Both formats, their groups and keys, the characters a line may hold and the versioning rule
// are written down in docs/list-format.md.

#include "app/core/Origin.h"
#include "app/core/Paragraphs.h"
#include "app/core/Secrets.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr int kListDataVersion = 1;

// As many characters as the pane holds, one a line break: no list read from a file is longer.
inline constexpr std::size_t kMaxListCharacters = 5'000'000;

struct LineData {                 // what a paragraph carries beside its text
    std::optional<Origin> origin; // none: a line of the user's own
    std::vector<Span> secrets;    // into the paragraph's UTF-8 text, sorted and apart
    std::vector<Span> typed;      // what the user typed into a generated line (kept by
                                  // rolling again), sorted and apart
    bool kept = false;            // a mark a later feature sets; written and read already
    bool revealed = false;        // the players' view shows the line (RTF only)

    bool operator==(const LineData&) const = default;
};

struct TableText { // a table of one's own, as it was loaded
    std::string name;
    std::string text;

    bool operator==(const TableText&) const = default;
};

struct ItemTableRefs { // the item tables of one's own a pickpocket line names: indexes, or -1
    int common = -1;
    int valuables = -1;

    bool operator==(const ItemTableRefs&) const = default;
};

struct ListFile { // a list read from a file
    std::vector<Paragraph> paragraphs;
    bool alive = false;                        // the program's data was there
    std::vector<LineData> lines;               // one per paragraph when alive (origin.table unset)
    std::vector<int> lineTables;               // one per paragraph when alive: index into tables, or -1
    std::vector<ItemTableRefs> lineItemTables; // one per paragraph when alive (origin's item tables unset)
    std::vector<TableText> tables;
};

// Reads the program's own RTF (with or without its data), an RTF from elsewhere within what
// the program writes, or the command line's JSON. name is the file as messages name it; any
// fault throws core::Error "NAME: why".
ListFile readListFile(std::string_view bytes, const std::string& name);

// Whether spans fit a text of this many bytes: each begins before it ends, after the one before
// it ends, and on the first byte of a character, as does its end.
bool spansFit(const std::vector<Span>& spans, std::string_view text);

} // namespace core
