#pragma once

// "Save Current List": the pane as a Rich Text file.

#include <QString>

class QTextDocument;

// The name the list is saved under: ".rtf" is appended unless those four characters, in
// exactly that case, occur anywhere in the chosen path, a folder's name included.
QString completedRtfName(const QString& chosen);

// Writes the pane, as it stands, to fileName (already completed), replacing any file there
// without a question, by the one rule for output files (app/core/OutputFile.h): a regular file
// is put in place only when whole, so a save that fails leaves the old file as it was; a link
// is followed; a device or FIFO is written through. Throws core::Error: "Cannot create file
// <fileName>" when it cannot be opened for writing ("... (Permission denied)" when the user
// may not write it), "Failed to Save Stream" when writing stops part of the way.
void saveRtf(const QTextDocument& pane, const QString& fileName);
