#include "app/pane/OpenList.h"

#include "app/pane/CompactList.h"
#include "app/pane/LineOrigin.h"
#include "app/core/Error.h"
#include "app/core/InputFile.h"
#include "streetscene/TableFile.h"

#include <QFile>
#include <QTextDocument>

#include <vector>

std::unique_ptr<QTextDocument> listDocument(const core::ListFile& list, const std::string& name,
                                            const QFont& defaultFont)
{
    // The tables first: a table the file carries that does not parse refuses the whole file.
    std::vector<std::shared_ptr<const core::TableSource>> tables;
    for (const core::TableText& table : list.tables) {
        try {
            tables.push_back(streetscene::parseTable(table.text, table.name));
        } catch (const core::Error& error) {
            throw core::Error(name + ": the street table it carries is not one the program reads (" + error.what() +
                              ")");
        }
    }
    std::vector<core::LineData> lines = list.lines;
    for (std::size_t i = 0; i < lines.size() && i < list.lineTables.size(); ++i) {
        const int table = list.lineTables[i];
        if (table < 0 || !lines[i].origin)
            continue;
        if (std::size_t(table) >= tables.size())
            throw core::Error(name + ": a line names a street table the file does not carry");
        lines[i].origin->table = tables[std::size_t(table)];
    }
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(defaultFont);
    CompactList(list.paragraphs, lines, defaultFont).writeInto(*document);
    keepOriginsWithTheirText(*document);
    return document;
}

std::unique_ptr<QTextDocument> openList(const QString& fileName, const QFont& defaultFont)
{
    const std::string name = fileName.toStdString();
    const std::string bytes =
        core::readInputFile(QFile::encodeName(fileName).toStdString(), kMaxListFileBytes, core::ReadRule::RegularOnly);
    return listDocument(core::readListFile(bytes, name), name, defaultFont);
}

QString saveNameFor(const QString& opened)
{
    if (opened.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        return opened.left(opened.size() - 5) + QStringLiteral(".rtf");
    return opened;
}
