// The help's table of keyboard shortcuts, which the manual page vellmarch(1) is made from,
// against the keys the main window really has: a shortcut added or moved in the window and
// not in the table (or the other way round) fails here.

#include "app/Application.h"
#include "app/PlayersView.h"
#include "app/Unit1.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every key of the "Keyboard shortcuts" table, as its rows write them ("Alt+Left, Alt+Right"
// is two keys).
QSet<QString> keysOfTheHelp()
{
    QFile file(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../help/vellmarch.hlp")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString help = QString::fromUtf8(file.readAll());
    const qsizetype start = help.indexOf(QStringLiteral(">Keyboard shortcuts</a></h3>"));
    const qsizetype end = help.indexOf(QStringLiteral("</table>"), start);
    if (start < 0 || end < 0)
        return {};
    QSet<QString> keys;
    static const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td>"));
    for (const auto& match : row.globalMatch(help.mid(start, end - start)))
        for (const QString& key : match.captured(1).split(QStringLiteral(", ")))
            keys.insert(key.trimmed());
    return keys;
}

TEST(KeysInHelp, TheHelpsTableListsExactlyTheWindowsShortcutsAndThePanesOwnKeys)
{
    const QSet<QString> help = keysOfTheHelp();
    ASSERT_FALSE(help.isEmpty()) << "no keyboard shortcuts table in the help";

    Application app;
    app.createForms();
    QSet<QString> window;
    // The main window's, and the players' view's own.
    app.Form1()->ShowPlayersView();
    QList<QAction*> actions = app.Form1()->findChildren<QAction*>();
    actions += app.Form1()->playersView()->findChildren<QAction*>();
    for (const QAction* action : actions)
        for (const QKeySequence& keys : action->shortcuts())
            window.insert(keys.toString(QKeySequence::PortableText));
    ASSERT_FALSE(window.isEmpty());
    for (const QString& key : window)
        EXPECT_TRUE(help.contains(key)) << "the window's " << key.toStdString() << " is not in the help's table";

    // Keys of the pane and of Qt's own, which no action of the window carries.
    const QSet<QString> panes = {
        QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Menu"),
        QStringLiteral("Shift+F10"), QStringLiteral("Tab"), QStringLiteral("Shift+Tab"),
        QStringLiteral("Back"), QStringLiteral("Forward (mouse buttons)")};
    for (const QString& key : help)
        EXPECT_TRUE(window.contains(key) || panes.contains(key))
            << "the help's " << key.toStdString() << " is no shortcut of the window";
}

} // namespace
