#include "app/ExportList.h"

#include "app/pane/PaneReader.h"
#include "app/pane/SaveList.h"
#include "app/core/BuiltInSecrets.h"
#include "app/core/Error.h"
#include "app/core/ListData.h"
#include "app/core/ListLines.h"
#include "app/core/OutputFile.h"
#include "app/core/RtfWriter.h"
#include "app/core/Sink.h"
#include "app/core/StreamDocuments.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

struct Type {
    ExportFormat format;
    const char* filter;
    const char* suffix;
};
constexpr Type kTypes[] = {
    {ExportFormat::Markdown, "Markdown (*.md)", "md"},
    {ExportFormat::Text, "Text (*.txt)", "txt"},
};

// The list as the save writes it and Open List reads it back: what the command line's convert
// reads from the saved file, so that both write it from the same lines and secrets.
core::ListFile savedList(const QTextDocument& pane, std::vector<std::vector<core::Span>>& found)
{
    std::string rtf;
    core::RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; }, true);
    RtfSink sink(writer);
    readPane(pane, sink, Copy::GameMaster);
    writer.finish();
    core::ListFile list = core::readListFile(rtf, "the list");
    if (!list.alive) {
        found.resize(list.paragraphs.size());
        for (core::FoundSecrets::Line& line : core::builtInSecrets(list.paragraphs).lines)
            found[line.paragraph] = std::move(line.secrets);
    }
    return list;
}

void write(const QTextDocument& pane, ExportFormat format, Copy copy, core::Sink& sink)
{
    std::vector<std::vector<core::Span>> found;
    const core::ListFile list = savedList(pane, found);
    const auto through = [&](core::OutputDocument& document) {
        document.setPlayersCopy(copy == Copy::Players);
        core::writeListLines(list, found, document);
    };
    if (format == ExportFormat::Markdown) {
        core::MarkdownDocument document(sink);
        through(document);
    } else {
        core::TextDocument document(sink);
        through(document);
    }
    sink.flush();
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
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    for (const Type& type : kTypes)
        if (type.format == format)
            return chosen + u'.' + QLatin1String(type.suffix);
    return chosen;
}

std::string exportedList(const QTextDocument& pane, ExportFormat format, Copy copy)
{
    core::StringSink sink;
    write(pane, format, copy, sink);
    return sink.text();
}

void exportList(const QTextDocument& pane, const QString& fileName, ExportFormat format, Copy copy)
{
    try {
        core::OutputFile file(QFile::encodeName(fileName).toStdString());
        core::OutputFileSink sink(file);
        write(pane, format, copy, sink);
        file.commit();
    } catch (const core::FileError& error) {
        throwSaveError(error, fileName); // worded as the save words them: the same rule refuses
    }
}
