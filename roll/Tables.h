#pragma once

// vellmarch-roll tables: the street tables and the pocket item tables as files.
//
//   vellmarch-roll tables --export DIR [--force]  writes the nine built-in tables, DIR/dock.txt
//                                                 and so on, DIR/common-items.txt and
//                                                 DIR/valuables.txt, all or none; files already
//                                                 there are replaced only with --force
//   vellmarch-roll tables --check [--] FILE...    reads each file, of either kind, and reports
//                                                 its first fault as FILE:LINE:COLUMN: message;
//                                                 exit status 1 if any

#include "roll/Sink.h"

#include <optional>
#include <string>
#include <vector>

namespace roll {

struct TablesOptions {
    std::optional<std::string> exportTo;
    bool force = false; // --export replaces files that are there
    std::vector<std::string> check;
};

// The words after "tables"; throws UsageError.
TablesOptions parseTablesArguments(const std::vector<std::string>& arguments);

// Returns the exit status: 0, or 1 when a file could not be written or a checked file has a fault.
int runTables(const TablesOptions& options, Sink& standardOutput, Sink& standardError);

// Writes the nine built-in tables (the wards', then the common items and the valuables) into
// the folder, making it if need be, all of them or none: on any failure the folder is as it was.
// Without force, a table file that is there already (of any kind) stops it before anything is
// written, and the message names every such file. Returns the files' names; throws core::Error.
std::vector<std::string> exportTables(const std::string& folder, bool force);

} // namespace roll
