#include "app/SaveList.h"

#include "app/PaneReader.h"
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

void saveRtf(const QTextDocument& pane, const QString& fileName)
{
    // The window's own texts for the file rule's failures: a refusal for want of permission
    // says so; any other file it cannot create reads as it always has.
    try {
        core::OutputFile file(QFile::encodeName(fileName).toStdString());
        core::RtfWriter writer([&file](std::string_view bytes) { file.write(bytes); });
        forEachParagraph(pane, [&writer](const core::Paragraph& paragraph) { writer.paragraph(paragraph); });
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
