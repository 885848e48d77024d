/*
 * Turns a saved list into a document not yet shown: openList reads and parses the file, then
 * listDocument attaches its tables and writes its lines.
 */
#include "app/pane/OpenList.h"

#include "app/pane/CompactList.h"
#include "app/pane/LineOrigin.h"
#include "app/core/Error.h"
#include "app/core/InputFile.h"
#include "pickpocket/ItemTables.h"
#include "streetscene/StreetTables.h"

#include <QFile>
#include <QTextDocument>


std::unique_ptr<QTextDocument> listDocument(const core::ListFile& list, const std::string& name,
                                            const QFont& defaultFont)
{
    // The tables first: a table the file carries that does not read refuses the whole file.
    core::ListFile alive = list;
    streetscene::attachTables(alive, name);
    pickpocket::attachItemTables(alive, name);
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(defaultFont);
    CompactList(alive.paragraphs, alive.lines, defaultFont).writeInto(*document);
    // Only once the lines are in, as PaneDocument::flush does, so that origins follow later edits
    // at a line's start.
    keepOriginsWithTheirText(*document);
    return document;
}

std::unique_ptr<QTextDocument> openList(const QString& fileName, const QFont& defaultFont)
{
    // UTF-8, for messages; the path opened goes through encodeName, whose bytes may differ.
    const std::string name = fileName.toStdString();
    const std::string bytes =
        core::readInputFile(QFile::encodeName(fileName).toStdString(), kMaxListFileBytes, core::ReadRule::RegularOnly);
    return listDocument(core::readListFile(bytes, name), name, defaultFont);
}

QString saveNameFor(const QString& opened)
{
    // Cuts the five characters of the ending, whatever its case: "Dock.JSON" gives "Dock.rtf",
    // while "Dock.rtf" comes back unchanged.
    if (opened.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        return opened.left(opened.size() - 5) + QStringLiteral(".rtf");
    return opened;
}
