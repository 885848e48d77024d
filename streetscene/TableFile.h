#pragma once

// Street tables as text files, one ward a file, for a game master to read, copy and change:
//
//   # Street scenes in the Dock Ward of my campaign
//   ward: dock
//   [day]
//   Messenger in the livery of a guild{guild}
//   [any]
//   Beggar{thief 10% 1-6}
//   Smuggler with a limp{secret  (works for the Harbourmaster)}
//   [night]
//   Lamplighter at work
//
// A row is its line as written, with the detail rollers' steps inline: {guild}, {thief P% L-H},
// {level L-H}, {good}, {dead P%}, {evil}; {secret TEXT} for text of the game master's own,
// which may hold steps; {{ and }} for braces. A line whose first character apart from blanks is
// # is a comment; blank lines are skipped; no line may hold a control character but the tab.
// "ward:" comes before the rows. By day the dice reach the [day] rows and then the [any] rows,
// by night the [any] rows and then the [night] rows, each in file order, so the built-in tables
// written out and read again draw as they do.

#include "app/core/Error.h"
#include "app/core/InputFile.h"
#include "app/core/Settings.h"
#include "app/core/TableSource.h"
#include "app/core/TableText.h"
#include "streetscene/WardTable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace streetscene {

// The bound on a file's size and the error type are those of every table file (TableText.h).
using core::kMaxTableBytes;
using TableError = core::TableError;
inline constexpr int kMaxTableRows = 10000;

// A ward table read from a file: the same shape as a built-in table over rows, steps and texts
// it keeps itself. Made only by parseTable, and shared: the lines drawn from it hold it. It
// keeps the file's text too (as its TableSource), so that a saved list carries the table.
class LoadedTable final : public core::TableSource {
public:
    LoadedTable(const LoadedTable&) = delete;
    LoadedTable& operator=(const LoadedTable&) = delete;

    core::Ward ward() const { return m_ward; }
    int wardLine() const { return m_wardLine; } // the line of its "ward:"
    const std::string& file() const { return name; }
    const WardTable& table() const { return m_table; }

    int dayRows() const { return m_table.nightShift; }                   // by day only
    int anyRows() const { return m_table.dieSize - m_table.nightShift; } // at any hour
    int nightRows() const { return m_table.rowCount() - m_table.dieSize; }

    struct Parsed;
    LoadedTable(Parsed&& parsed, std::string file, std::string text); // parseTable's

private:
    core::Ward m_ward;
    int m_wardLine;
    std::string m_texts; // every text of every row, one after the other
    std::vector<Step> m_steps;
    std::vector<Row> m_rows;
    WardTable m_table;
};

// Reads a table from the whole text of a file; name is the file as errors are to name it.
// Throws TableError at the first fault.
std::shared_ptr<const LoadedTable> parseTable(std::string_view text, const std::string& name);

// Reads the file by the rule (the window reads regular files only, the command line FIFOs too),
// refusing one over kMaxTableBytes before reading more, and parses it.
std::shared_ptr<const LoadedTable> readTable(const std::string& path, core::ReadRule rule);

// A table's file as the export names it, after its ward's key ("dock.txt").
std::string tableFileName(core::Ward ward);

// The table in the file format, under a comment naming the ward.
std::string writeTable(const WardTable& table, core::Ward ward);

} // namespace streetscene
