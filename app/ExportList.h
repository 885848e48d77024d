#pragma once

// Export List...: the list shown written as plain text or Markdown, the game master's or the
// players' copy, in the very bytes the command line writes for the same list. The pane is
// read as Save Current List saves it and taken up again as a saved list is read, then written
// through the core's documents (app/core/StreamDocuments.h, app/core/ListLines.h), the ones
// `vellmarch-roll` rolls and converts into; the file is written by the one rule for output
// files (app/core/OutputFile.h).

#include "app/pane/PaneSecrets.h"

#include <QString>
#include <QStringList>

#include <string>

class QTextDocument;

enum class ExportFormat { Text, Markdown };

// The file types the export dialog offers, in order, the first chosen at first.
QStringList exportNameFilters();
// The format a file type of the dialog stands for; text for any other.
ExportFormat exportFormatOf(const QString& nameFilter);
// The name chosen, with the type's extension added where it has none.
QString completedExportName(const QString& chosen, ExportFormat format);

// The pane's list as the format writes it.
std::string exportedList(const QTextDocument& pane, ExportFormat format, Copy copy);

// Writes it to the file. Throws core::Error: "Cannot create file <fileName>" and the rest of
// the output rule's refusals, as Save Current List words them.
void exportList(const QTextDocument& pane, const QString& fileName, ExportFormat format, Copy copy);
