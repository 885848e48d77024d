#pragma once

// The short notes the main window's status bar shows for a few seconds, where a command has
// nothing to act on or has changed what the next run draws from. A game master reads them
// at a glance between the players' turns: plain words, one line.

#include "app/core/Settings.h"

#include <QString>
#include <QStringList>

#include <cstddef>

#include <vector>

struct RollChoices;

struct TablesInUse;

// How long a note stays, in milliseconds.
inline constexpr int kStatusMessageTime = 5000;

// Roll This Item Again (Ctrl+R) and Roll This Scene Again (Ctrl+Shift+R) on a line they cannot
// roll: a heading, a typed line, an empty one; a deserted street's line points at its scene.
QString nothingToRollLine(const RollChoices& choices);
QString nothingToRollScene();

// Keep This Item (Ctrl+K) and Keep This Scene (Ctrl+Shift+K) on a line with nothing to keep;
// Roll the Rest Again (Ctrl+Alt+R) where nothing is left to roll, all of it kept or not.
QString nothingToKeep();
QString nothingToKeepScene();
QString nothingToRollTheRest(bool anyKept);
QString nothingToReveal();
QString nothingToRevealScene();

// Load Tables... once the files are read: which file now stands for which ward or item table
// (the wards in their order, then the common items and the valuables), and, where other tables
// were loaded before, every one now of the game master's own; short enough for the bar at the
// window's own width.
QString tablesLoaded(const std::vector<QString>& files, const TablesInUse& tables);

// Use Built-in Tables.
QString builtInTablesAgain();

// The lists of the session are bounded: the oldest goes for a new one, and says which.
QString oldestListDropped(const QString& name);

// Opening lists. One says that it opened, with its name; several how many. A file that came
// without the program's data opened as plain lines, and says how many of the built-in tables'
// secrets were marked again in it ("tonight.rtf opened as plain lines; 12 secrets of the
// built-in tables marked again."), nothing about secrets where there were none.
QString listOpened(const QString& name, bool plainLines, std::size_t secretsFound);
QString listsOpened(int opened, int plainLines, std::size_t secretsFound);

// Previous List and Next List: which list is shown now ("List 3 of 7: tonight.rtf").
QString listShown(std::size_t number, std::size_t count, const QString& name);

// The Tables submenu's account of the tables in use: one entry per table of one's own loaded
// now ("Dock Ward: docks.txt"), in the order the configuration dialog lists the wards, then
// the pockets' tables; or one saying that the built-in tables are all in use.
QStringList tablesInUseEntries(const TablesInUse& tables);
