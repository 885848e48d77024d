#include "app/pane/SaveList.h"

#include "app/pane/PaneReader.h"
#include "app/pane/PlayersCopy.h"
#include "app/core/Error.h"
#include "app/core/OutputFile.h"
#include "app/core/RtfWriter.h"

#include <QFile>

#include <cerrno>

QString completedRtfName(const QString& chosen)
{
    if (chosen.contains(QStringLiteral(".rtf"), Qt::CaseSensitive))
        return chosen;
    return chosen + QStringLiteral(".rtf");
}

QString playersName(const QString& name)
{
    static const QString mark = QStringLiteral(" (players)");
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // An extension is a dot in the file's own name, not at its start.
    if (dot > slash + 1)
        return name.left(dot) + mark + name.mid(dot);
    return name + mark;
}

void RtfSink::run(QStringView text, int size, core::Colour colour)
{
    m_writer.text(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())), size,
        colour);
}

void RtfSink::run(std::string_view utf8, int size, core::Colour colour)
{
    m_writer.text(utf8, size, colour);
}

void RtfSink::lineData(const core::LineData& line)
{
    m_writer.lineData(line);
}

void RtfSink::endParagraph(int size, core::Colour colour)
{
    m_writer.endParagraph(size, colour);
}

void saveRtf(const QTextDocument& pane, const QString& fileName, Copy copy)
{
    // The window's own texts for the file rule's failures: a refusal for want of permission
    // says so; any other file it cannot create reads as it always has.
    try {
        core::OutputFile file(QFile::encodeName(fileName).toStdString());
        core::RtfWriter writer([&file](std::string_view bytes) { file.write(bytes); }, copy == Copy::GameMaster);
        RtfSink sink(writer);
        readPane(pane, sink, copy);
        writer.finish();
        file.commit();
    } catch (const core::FileError& error) {
        if (error.stage() == core::FileError::Stage::Write)
            throw core::Error("Failed to Save Stream");
        const bool refused = error.error() == EACCES || error.error() == EPERM;
        throw core::Error("Cannot create file " + fileName.toStdString() +
                          (refused ? " (Permission denied)" : ""));
    }
}
