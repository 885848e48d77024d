#pragma once

// Export List...: the list shown written as plain text, Markdown or JSON, the game master's or
// the players' copy, in the very bytes the command line writes for the same list. The pane is
// read as Save Current List saves it and converted as `vellmarch-roll convert` converts the
// saved file (convert/ConvertList.h), through the core's writers, the ones `vellmarch-roll`
// rolls into; the file is written by the one rule for output files (app/core/OutputFile.h).
// A list rolled in the window has no seed and no count's text of its own: its JSON says
// neither, as convert's of a saved list does not.

#include "app/pane/PaneSecrets.h"
#include "convert/ConvertList.h"

#include <QString>
#include <QStringList>

#include <string>

class QTextDocument;

// Text, Markdown or JSON.
using ExportFormat = convert::Format;

// The file types the export dialog offers, in order, the first chosen at first.
QStringList exportNameFilters();
// The format a file type of the dialog stands for; text for any other.
ExportFormat exportFormatOf(const QString& nameFilter);
// The name chosen, with the type's extension added where it has none.
QString completedExportName(const QString& chosen, ExportFormat format);

// The pane's list as the format writes it; name is the file as a refusal names it.
std::string exportedList(const QTextDocument& pane, ExportFormat format, Copy copy,
                         const std::string& name = "the list");

// Writes it to the file. Throws core::Error: "Cannot create file <fileName>" and the rest of
// the output rule's refusals, as Save Current List words them, and, for JSON, where no line
// knows its run and the heading is none of the program's, "<fileName>: its heading names no
// list of the program's, which its JSON must say"; nothing is written then.
void exportList(const QTextDocument& pane, const QString& fileName, ExportFormat format, Copy copy);
