#pragma once

// "Open List...": a saved list taken up again, alive. The program's own RTF gives back every
// line as it was saved (its text, sizes and colours, its secrets, what the user typed, where it
// came from, with the tables of one's own the file carries, so that a line rolls again from the
// table that made it whatever tables are loaded now); the command line's JSON as much as it
// says; an RTF without the program's data its lines, as plain lines of the user's, with the
// secrets of the built-in tables found in them marked again (app/core/BuiltInSecrets.h).

#include "app/core/ListData.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string>

class QFont;
class QTextDocument;

// No list the pane can hold comes near it in a file, pictures left aside.
inline constexpr std::size_t kMaxListFileBytes = 256u * 1024 * 1024;

struct OpenedList {
    std::unique_ptr<QTextDocument> document;
    // The file came without the program's data (another program dropped it): its lines are
    // plain, and a secret of a table of one's own in them is not known to be one.
    bool plainLines = false;
    std::size_t secretsFound = 0; // the built-in tables' secrets marked again in plain lines
};

// The list as a document of the pane's kind, not shown yet, with each line's origin and a
// mirror for the fast save. Regular files only: a FIFO or a device is refused at once, never
// waited on. Any fault throws core::Error naming the file and saying why.
OpenedList openList(const QString& fileName, const QFont& defaultFont);

// The same from a file already read; name is the file as messages name it.
OpenedList listDocument(const core::ListFile& list, const std::string& name, const QFont& defaultFont);

// The name Save offers for a list opened from the file: the file's own, a JSON file's with
// ".rtf" in place of ".json", for the save is Rich Text.
QString saveNameFor(const QString& opened);
