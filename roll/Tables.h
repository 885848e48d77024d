#pragma once

// vellmarch-roll tables: the street tables as files.
//
//   vellmarch-roll tables --export DIR      writes the seven built-in tables, DIR/dock.txt and so on
//   vellmarch-roll tables --check FILE...   reads each file and reports its first fault as
//                                           FILE:LINE:COLUMN: message; exit status 1 if any

#include "roll/Sink.h"

#include <optional>
#include <string>
#include <vector>

namespace roll {

struct TablesOptions {
    std::optional<std::string> exportTo;
    std::vector<std::string> check;
};

// The words after "tables"; throws UsageError.
TablesOptions parseTablesArguments(const std::vector<std::string>& arguments);

// Returns the exit status: 0, or 1 when a file could not be written or a checked file has a fault.
int runTables(const TablesOptions& options, Sink& standardOutput, Sink& standardError);

// Writes the seven built-in tables into the folder, making it if need be; throws core::Error.
std::vector<std::string> exportTables(const std::string& folder);

} // namespace roll
