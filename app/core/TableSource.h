#pragma once

// A table of one's own as the user's file gave it: its name and its text, byte for byte. The
// lines drawn from it hold it, so that a saved list can carry the table's text and the list
// rolls again from it when it is opened on another machine. What the text means is the
// business of the library that parses it; the core only keeps and writes it.

#include <cstdint>
#include <string>

namespace core {

// Which library's table it is, and which of its tables, so that each library can tell its own
// tables back from the others: a ward's street table, or one of the two pocket item tables.
enum class TableKind : std::uint8_t { Street, CommonItems, Valuables };

struct TableSource {
    TableKind kind = TableKind::Street;
    std::string name; // the file as messages name it
    std::string text; // the file's text as it was read
};

} // namespace core
