// Lists the main window's commands as the window itself has them, for its manual page: the
// buttons on the left, top to bottom, then what the pane's menu adds above Qt's own entries on
// each line of a pickpocket list and of street scenes (the entries that depend on the line
// come from the lines that have them), submenus with their entries. One command a line:
//   button<TAB><TAB>Picking Pockets
//   menu<TAB><TAB>Roll This Item Again
//   menu<TAB>Lists<TAB>Open List...
// The lists of the session, which the Lists submenu names one by one, are no commands.
//
// vellmarch-window-commands OUTPUT

#include "app/Application.h"
#include "app/PaneEdit.h"
#include "app/Unit1.h"
#include "app/core/Dice.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

class Commands {
public:
    void add(const char* kind, const QString& submenu, QString entry)
    {
        entry.remove(QLatin1Char('&'));
        const QString line = QString::fromLatin1(kind) + u'\t' + submenu + u'\t' + entry;
        if (!m_seen.contains(line)) {
            m_seen.insert(line);
            m_lines << line;
        }
    }
    QByteArray text() const { return (m_lines.join(u'\n') + u'\n').toUtf8(); }
    bool empty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
    QSet<QString> m_seen;
};

void addButtons(TForm1& form, Commands& commands)
{
    QList<QPushButton*> buttons;
    for (QGroupBox* group : form.findChildren<QGroupBox*>())
        for (QPushButton* button : group->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            buttons << button;
    const auto top = [](const QWidget* widget) { return widget->mapTo(widget->window(), QPoint()).y(); };
    std::stable_sort(buttons.begin(), buttons.end(),
                     [&](const QWidget* a, const QWidget* b) { return top(a) < top(b); });
    for (const QPushButton* button : buttons)
        commands.add("button", {}, button->text());
}

bool isWindowsOwn(const QAction* action)
{
    return action->objectName().startsWith(QLatin1String("act")) &&
           !action->objectName().startsWith(QLatin1String("actShowList"));
}

void addMenuAt(PaneEdit& pane, const QTextBlock& block, const QSet<QString>& qtOwn, Commands& commands)
{
    const std::unique_ptr<QMenu> menu(pane.createMenu(QTextCursor(block)));
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || qtOwn.contains(action->text()))
            continue;
        if (const QMenu* submenu = action->menu()) {
            for (const QAction* entry : submenu->actions())
                if (!entry->isSeparator() && isWindowsOwn(entry))
                    commands.add("menu", submenu->title().remove(u'&'), entry->text());
        } else if (isWindowsOwn(action)) {
            commands.add("menu", {}, action->text());
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: vellmarch-window-commands OUTPUT\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    Application application;
    application.createForms();
    TForm1& form = *application.Form1();
    auto* pane = form.findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    if (!pane) {
        std::fputs("vellmarch-window-commands: the window has no pane\n", stderr);
        return 1;
    }

    Commands commands;
    addButtons(form, commands);
    QSet<QString> qtOwn;
    const std::unique_ptr<QMenu> standard(pane->createStandardContextMenu());
    for (const QAction* action : standard->actions())
        qtOwn.insert(action->text());
    // The same lists on every build: the dice from a fixed seed.
    for (const char* run : {"Button1", "Button2"}) {
        core::processDice().seed(1);
        form.findChild<QPushButton*>(QString::fromLatin1(run))->click();
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
            addMenuAt(*pane, block, qtOwn, commands);
    }
    if (commands.empty()) {
        std::fputs("vellmarch-window-commands: the window has no commands\n", stderr);
        return 1;
    }

    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(commands.text()) < 0 ||
        !output.flush()) {
        std::fprintf(stderr, "vellmarch-window-commands: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
