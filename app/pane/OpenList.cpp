#include "app/pane/OpenList.h"

#include "app/pane/CompactList.h"
#include "app/pane/LineOrigin.h"
#include "app/core/BuiltInSecrets.h"
#include "app/core/Error.h"
#include "app/core/InputFile.h"
#include "pickpocket/ItemTables.h"
#include "streetscene/StreetTables.h"

#include <QFile>
#include <QTextDocument>

OpenedList listDocument(const core::ListFile& list, const std::string& name, const QFont& defaultFont)
{
    // The tables first: a table the file carries that does not read refuses the whole file.
    core::ListFile alive = list;
    streetscene::attachTables(alive, name);
    pickpocket::attachItemTables(alive, name);
    OpenedList opened;
    opened.document = std::make_unique<QTextDocument>();
    opened.document->setDefaultFont(defaultFont);
    if (alive.alive) {
        CompactList(alive.paragraphs, alive.lines, defaultFont).writeInto(*opened.document);
    } else {
        // Plain lines as another program left them: the built-in tables' secrets are known by
        // their forms, and are marked as the rollers marked them.
        const core::FoundSecrets found = core::builtInSecrets(alive.paragraphs);
        CompactList(alive.paragraphs, found, defaultFont).writeInto(*opened.document);
        opened.plainLines = true;
        opened.secretsFound = found.count;
    }
    keepOriginsWithTheirText(*opened.document);
    return opened;
}

OpenedList openList(const QString& fileName, const QFont& defaultFont)
{
    const std::string name = fileName.toStdString();
    const std::string bytes = core::readInputFile(QFile::encodeName(fileName).toStdString(),
                                                  kMaxListFileBytes, core::ReadRule::RegularOnly);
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
