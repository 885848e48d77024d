/*
 * Turns the list shown in a text pane into Markdown, plain text or JSON, held in memory or put in
 * a file. exportedList and exportList differ in the sink they hand to write, which takes the pane
 * to RTF, the RTF to a converted list and that list to the format asked for. One table of types
 * serves the dialog's filters, the way back from a filter to its format, and the extension.
 */
#include "app/ExportList.h"

#include "app/pane/PaneReader.h"
#include "app/pane/SaveList.h"
#include "app/core/Error.h"
#include "app/core/OutputFile.h"
#include "app/core/RtfWriter.h"
#include "app/core/Sink.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct Type {
    ExportFormat format;
    const char* filter;
    const char* suffix;
};
constexpr Type kTypes[] = {
    {ExportFormat::Markdown, "Markdown (*.md)", "md"},
    {ExportFormat::Text, "Text (*.txt)", "txt"},
    {ExportFormat::Json, "JSON (*.json)", "json"},
};

// The list as the save writes it, read back as convert reads the saved file, so that both
// write it from the same lines, secrets and tables.
void write(const QTextDocument& pane, ExportFormat format, Copy copy, core::Sink& sink,
           const std::string& name)
{
    std::string rtf;
    core::RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; }, true);
    RtfSink saved(writer);
    // Read as the game master's copy whichever copy is asked for; the players' copy is made at the
    // end, by the flag given to writeConverted.
    readPane(pane, saved, Copy::GameMaster);
    writer.finish();
    const convert::ConvertedList list = convert::readConverted(rtf, name);
    convert::writeConverted(list, format, copy == Copy::Players, sink, name);
}

} // namespace

QStringList exportNameFilters()
{
    QStringList filters;
    for (const Type& type : kTypes)
        filters << QString::fromLatin1(type.filter);
    return filters;
}

ExportFormat exportFormatOf(const QString& nameFilter)
{
    for (const Type& type : kTypes)
        if (nameFilter == QLatin1String(type.filter))
            return type.format;
    return ExportFormat::Text;
}

QString completedExportName(const QString& chosen, ExportFormat format)
{
    // A suffix counts whether or not it is the format's: party.txt stays so for JSON, while party
    // becomes party.json.
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    for (const Type& type : kTypes)
        if (type.format == format)
            return chosen + u'.' + QLatin1String(type.suffix);
    return chosen;
}

std::string exportedList(const QTextDocument& pane, ExportFormat format, Copy copy, const std::string& name)
{
    core::StringSink sink;
    write(pane, format, copy, sink, name);
    return sink.text();
}

void exportList(const QTextDocument& pane, const QString& fileName, ExportFormat format, Copy copy)
{
    try {
        core::OutputFile file(QFile::encodeName(fileName).toStdString());
        core::OutputFileSink sink(file);
        write(pane, format, copy, sink, fileName.toStdString());
        // Reached only once write has returned: when it throws, commit is not called.
        file.commit();
    } catch (const core::FileError& error) {
        throwSaveError(error, fileName); // worded as the save words them: the same rule refuses
    }
}
