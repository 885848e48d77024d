#include "app/StatusMessages.h"

#include "app/pane/RollAgain.h"
#include "app/TablesInUse.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>

namespace {

constexpr std::array kWards{core::Ward::North,        core::Ward::Sea,      core::Ward::Dock,
                            core::Ward::Trades,       core::Ward::Southern, core::Ward::Castle,
                            core::Ward::CityOfTheDead};

// The ward as the configuration dialog names it, with its article.
QString wardName(core::Ward ward)
{
    switch (ward) {
    case core::Ward::North:
        return QStringLiteral("the North Ward");
    case core::Ward::Sea:
        return QStringLiteral("the Sea Ward");
    case core::Ward::Dock:
        return QStringLiteral("the Dock Ward");
    case core::Ward::Trades:
        return QStringLiteral("the Trades Ward");
    case core::Ward::Southern:
        return QStringLiteral("the Southern Ward");
    case core::Ward::Castle:
        return QStringLiteral("the Castle Ward");
    case core::Ward::CityOfTheDead:
        return QStringLiteral("the City of the Dead");
    }
    return {};
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& parts)
{
    if (parts.size() < 2)
        return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

} // namespace

QString nothingToRollLine(const RollChoices& choices)
{
    if (choices.scene)
        return QStringLiteral("Nothing to roll again on this line: Ctrl+Shift+R rolls its scene again.");
    return QStringLiteral("Nothing to roll again on this line.");
}

QString nothingToRollScene()
{
    return QStringLiteral("No scene to roll again on this line.");
}

QString nothingToKeep()
{
    return QStringLiteral("Nothing to keep on this line.");
}

QString nothingToKeepScene()
{
    return QStringLiteral("No scene to keep on this line.");
}

QString nothingToReveal()
{
    return QStringLiteral("Nothing to reveal on this line.");
}

QString nothingToRevealScene()
{
    return QStringLiteral("No scene to reveal on this line.");
}

QString nothingToRollTheRest(bool anyKept)
{
    return anyKept ? QStringLiteral("Everything in this list is kept: nothing to roll again.")
                   : QStringLiteral("Nothing in this list to roll again.");
}

QString tablesLoaded(const std::vector<QString>& files, const TablesInUse& tables)
{
    // A table of one's own, loaded now or before: whose place it takes, as the note says it.
    struct Own {
        const std::string* file;
        QString shortName; // in the list of them all: "Dock Ward", "common items"
        QString place;     // after a file's name: "for the Dock Ward"
        QString alone;     // after a single file's name: "the Dock Ward's street table"
        bool street;
    };
    std::vector<Own> owned;
    // Ward by ward, in the order the configuration dialog lists them, whatever order the
    // files were chosen in; then the pockets' tables.
    for (const core::Ward ward : kWards) {
        if (const auto& table = tables.streets.loaded(ward))
            owned.push_back({&table->file(), wardName(ward).remove(0, 4),
                             QStringLiteral(" for ") + wardName(ward),
                             wardName(ward) + QStringLiteral("'s street table"), true});
    }
    for (const auto& names : pickpocket::kItemTableNames) {
        if (const auto& table = tables.items.loaded(names.value)) {
            const QString name = QString::fromUtf8(names.name.data(), qsizetype(names.name.size()));
            owned.push_back({&table->file(), name, QStringLiteral(" for the ") + name,
                             QStringLiteral("the pockets' table of ") + name, false});
        }
    }
    QStringList loaded, own;
    QString alone;
    bool streetsOnly = true;
    for (const Own& table : owned) {
        own << table.shortName;
        for (const QString& file : files) {
            if (*table.file == QFile::encodeName(file).toStdString()) {
                loaded << QFileInfo(file).fileName() + table.place;
                alone = table.alone;
                streetsOnly = streetsOnly && table.street;
            }
        }
    }
    const bool ownStreetsOnly = !tables.items.anyLoaded();
    // With tables loaded before, all that are of one's own now; then the files loaded now are
    // named more briefly, to keep the note on the one line the bar shows.
    if (own.size() > loaded.size())
        return QStringLiteral("Loaded ") + listed(loaded) +
               (ownStreetsOnly ? QStringLiteral(". Own street tables this session: ")
                               : QStringLiteral(". Own tables this session: ")) +
               own.join(QStringLiteral(", ")) + u'.';
    if (files.size() == 1 && loaded.size() == 1)
        return QStringLiteral("Loaded ") + QFileInfo(files.front()).fileName() + QStringLiteral(": ") +
               alone + QStringLiteral(" for this session.");
    return (streetsOnly ? QStringLiteral("Loaded %1 street tables for this session: ")
                        : QStringLiteral("Loaded %1 tables for this session: "))
               .arg(loaded.size()) +
           listed(loaded) + u'.';
}

QString builtInTablesAgain()
{
    return QStringLiteral("Street scenes and pockets use the built-in tables again.");
}

QString oldestListDropped(const QString& name)
{
    return QStringLiteral("The oldest list of the session, %1, is no longer kept.").arg(name);
}

namespace {

// What the plain lines of a file without the program's data came to, after "as plain lines".
QString secretsMarked(std::size_t secretsFound)
{
    if (secretsFound == 0)
        return {};
    return (secretsFound == 1
                ? QStringLiteral("; 1 secret of the built-in tables marked again")
                : QStringLiteral("; %1 secrets of the built-in tables marked again").arg(secretsFound));
}

} // namespace

QString listOpened(const QString& name, bool plainLines, std::size_t secretsFound)
{
    if (!plainLines)
        return QStringLiteral("%1 opened.").arg(name);
    return QStringLiteral("%1 opened as plain lines").arg(name) + secretsMarked(secretsFound) + u'.';
}

QString listsOpened(int opened, int plainLines, std::size_t secretsFound)
{
    const QString lists = QStringLiteral("%1 lists opened").arg(opened);
    if (plainLines == 0)
        return lists + u'.';
    return lists + QStringLiteral(", %1 of them as plain lines").arg(plainLines) +
           secretsMarked(secretsFound) + u'.';
}

QString listShown(std::size_t number, std::size_t count, const QString& name)
{
    return QStringLiteral("List %1 of %2: %3").arg(number).arg(count).arg(name);
}

QStringList tablesInUseEntries(const TablesInUse& tables)
{
    QStringList entries;
    const auto fileName = [](const std::string& file) {
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).fileName();
    };
    for (const core::Ward ward : kWards)
        if (const auto& table = tables.streets.loaded(ward))
            entries << wardName(ward).remove(0, 4) + QStringLiteral(": ") + fileName(table->file());
    for (const auto& names : pickpocket::kItemTableNames)
        if (const auto& table = tables.items.loaded(names.value))
            entries << QString::fromUtf8(names.name.data(), qsizetype(names.name.size())) +
                           QStringLiteral(": ") + fileName(table->file());
    if (entries.isEmpty())
        entries << QStringLiteral("Built-in tables in use");
    return entries;
}
