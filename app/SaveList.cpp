#include "app/SaveList.h"

#include "app/PaneReader.h"
#include "app/core/Error.h"
#include "app/core/RtfWriter.h"

#include <QSaveFile>

QString completedRtfName(const QString& chosen)
{
    if (chosen.contains(QStringLiteral(".rtf"), Qt::CaseSensitive))
        return chosen;
    return chosen + QStringLiteral(".rtf");
}

void saveRtf(const QTextDocument& pane, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw core::Error("Cannot create file " + fileName.toStdString());
    const auto failed = [] { return core::Error("Failed to Save Stream"); };
    // On a throw the unfinished file is dropped with `file`; the old one is never touched.
    core::RtfWriter writer([&file, &failed](std::string_view bytes) {
        if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            throw failed();
    });
    forEachParagraph(pane, [&writer](const core::Paragraph& paragraph) { writer.paragraph(paragraph); });
    writer.finish();
    if (!file.commit())
        throw failed();
}
