#pragma once

// Every table of the game master's own that the window rolls from this session: the street
// tables and the pocket item tables, loaded together from one choice of files.

#include "app/core/InputFile.h"
#include "pickpocket/ItemTables.h"
#include "streetscene/StreetTables.h"

#include <string>
#include <vector>

struct TablesInUse {
    streetscene::StreetTables streets;
    pickpocket::ItemTables items;

    bool anyLoaded() const { return streets.anyLoaded() || items.anyLoaded(); }
    void useBuiltIn()
    {
        streets.useBuiltIn();
        items.useBuiltIn();
    }

    // Reads every file first, each as the kind its first line says: the first fault in any of
    // them, or two files for one table, throws a core::TableError and changes nothing. Then
    // each replaces the built-in table it names.
    void load(const std::vector<std::string>& paths, core::ReadRule rule);
};
