#include "app/StatusMessages.h"

#include "app/pane/RollAgain.h"
#include "streetscene/StreetTables.h"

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

QString nothingToRollTheRest(bool anyKept)
{
    return anyKept ? QStringLiteral("Everything in this list is kept: nothing to roll again.")
                   : QStringLiteral("Nothing in this list to roll again.");
}

QString tablesLoaded(const std::vector<QString>& files, const streetscene::StreetTables& tables)
{
    // Ward by ward, in the order the configuration dialog lists them, whatever order the
    // files were chosen in.
    QStringList loaded, wards, own;
    for (const core::Ward ward : kWards) {
        const auto& table = tables.loaded(ward);
        if (!table)
            continue;
        own << wardName(ward).remove(0, 4); // without its "the ", to stay on the one line
        for (const QString& file : files) {
            if (table->file() == QFile::encodeName(file).toStdString()) {
                loaded << QFileInfo(file).fileName() + QStringLiteral(" for ") + wardName(ward);
                wards << wardName(ward);
            }
        }
    }
    // With tables loaded before, the wards that use one of them all; then the files loaded
    // now are named more briefly, to keep the note on the one line the bar shows.
    if (own.size() > wards.size())
        return QStringLiteral("Loaded ") + listed(loaded) +
               QStringLiteral(". Own street tables this session: ") + own.join(QStringLiteral(", ")) + u'.';
    QString text;
    if (files.size() == 1 && wards.size() == 1) {
        text = QStringLiteral("Loaded ") + QFileInfo(files.front()).fileName() + QStringLiteral(": ") +
               wards.first() + QStringLiteral("'s street table for this session.");
    } else {
        text = QStringLiteral("Loaded %1 street tables for this session: ").arg(loaded.size()) +
               listed(loaded) + u'.';
    }
    return text;
}

QString builtInTablesAgain()
{
    return QStringLiteral("Street scenes use the built-in tables again.");
}

QString oldestListDropped(const QString& name)
{
    return QStringLiteral("The oldest list of the session, %1, is no longer kept.").arg(name);
}

QString listsOpened(int opened)
{
    return QStringLiteral("%1 lists opened.").arg(opened);
}
