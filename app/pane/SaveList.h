#pragma once

// "Save Current List": the pane as a Rich Text file.

#include "app/pane/PaneReader.h"

#include <QString>

class QTextDocument;

namespace core {
class FileError;
class RtfWriter;
} // namespace core

// The pane's runs straight into an RTF writer, UTF-16 as the pane holds them.
class RtfSink final : public ParagraphSink {
public:
    explicit RtfSink(core::RtfWriter& writer) : m_writer(writer) {}
    void run(QStringView text, int size, core::Colour colour) override;
    void run(std::string_view utf8, int size, core::Colour colour) override;
    bool wantsLineData() const override { return true; } // a writer without data drops it
    void lineData(const core::LineData& line) override;
    void endParagraph(int size, core::Colour colour) override;

private:
    core::RtfWriter& m_writer;
};

// The name the list is saved under: ".rtf" is appended unless those four characters, in
// exactly that case, occur anywhere in the chosen path, a folder's name included.
QString completedRtfName(const QString& chosen);

// Writes the pane, as it stands, to fileName (already completed), replacing any file there
// without a question, by the one rule for output files (app/core/OutputFile.h): a regular file
// is put in place only when whole, so a save that fails leaves the old file as it was; a link
// is followed; a device or FIFO is written through. Throws core::Error: "Cannot create file
// <fileName>" when it cannot be opened for writing ("... (Permission denied)" when the user
// may not write it), "Failed to Save Stream" when writing stops part of the way.
// The game master's copy carries each line's data beside its text (its origin, the tables of
// one's own it came from, its secret and typed parts), so that the list opens alive again;
// a players' copy leaves the secrets out, and carries no data at all.
void saveRtf(const QTextDocument& pane, const QString& fileName, Copy copy = Copy::GameMaster);

// The window's own words for what the file rule refuses, for every command that writes a file:
// throws core::Error "Failed to Save Stream" for a failed write, "Cannot create file NAME"
// (with " (Permission denied)" where that is why) for a file that cannot be made.
[[noreturn]] void throwSaveError(const core::FileError& error, const QString& fileName);

// Whether the file there holds a game master's list with secrets, which a players' copy put
// in its place would lose for good: a list of the program's own kind whose data marks secrets,
// or plain lines with the built-in tables' secrets in them. A file the program's data marks
// as its own that cannot be read counts as one, for nobody can tell. Only a regular file is
// looked into, at most as much of it as a list may be; no file, a device or a FIFO holds none.
bool holdsSecrets(const QString& fileName);

// The name a players' copy is first offered under: the game master's, with " (players)"
// before its extension ("Dock.rtf" gives "Dock (players).rtf").
QString playersName(const QString& name);
