// Tables of the game master's own in the window, street tables and pocket item tables: loaded
// from the pane's menu for the session, all or nothing, back to the built-in ones on request; a
// line rolled again comes from the table that made it; the players' copy leaves the table's
// secrets out.

#include "app/Application.h"
#include "app/pane/LineOrigin.h"
#include "app/PaneEdit.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/RollAgain.h"
#include "app/Unit1.h"
#include "app/Unit4.h"
#include "app/core/Dice.h"
#include "pickpocket/ItemTables.h"
#include "streetscene/StreetTables.h"
#include "streetscene/WardTable.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "Fifo.h"
#include "MainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class StreetTablesInTheWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        QApplication::setActiveWindow(form); // the shortcuts are the window's
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        pane->setFocus();
        // Street scenes in the Dock Ward on a summer morning are never deserted.
        app.frmConfig()->findChild<QRadioButton*>(QStringLiteral("rbSSDock"))->setChecked(true);
        app.frmConfig()->findChild<QRadioButton*>(QStringLiteral("RBSSSummer"))->setChecked(true);
    }

    QString file(const QString& name, const QByteArray& text)
    {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return out.fileName();
    }

    // Ctrl+Shift+O with these names typed into the dialog; the text of the error box, if one came.
    QString loadByKeys(const QStringList& names)
    {
        QString error;
        bool asked = false;
        int waited = 0;
        // Looks now and then: the dialog, and then the error box, run loops of their own.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                error = box->text().remove(QChar(0x200b)); // the breaks the box allows in long words
                box->accept();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !asked) {
                // Once the dialog shows the folder's files, as a user sees them before typing:
                // the dialog then has those named selected in its view too.
                if (dialog->directory() != QDir(folder.path()))
                    dialog->setDirectory(folder.path());
                auto* model = dialog->findChild<QFileSystemModel*>();
                if (model && model->rowCount(model->index(folder.path())) == 0 && ++waited < 50)
                    return;
                asked = true;
                EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
                QString typed;
                for (const QString& name : names)
                    typed += u'"' + name + QStringLiteral("\" ");
                // Typed into the name box, several names in quotes, as a user gives them.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(typed.trimmed());
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        answer.start(20);
        QApplication::setActiveWindow(form); // as it is again once an error box has gone
        QTest::keyClick(pane, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(asked) << "Ctrl+Shift+O opened no file dialog";
        return error;
    }

    // The texts of the scene elements in the pane.
    std::set<std::string> elements()
    {
        std::set<std::string> texts;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            const auto origin = originOf(block);
            if (origin && origin->role == core::LineRole::SceneElement)
                texts.insert(block.text().toStdString());
        }
        return texts;
    }

    QTextBlock firstElement()
    {
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            const auto origin = originOf(block);
            if (origin && origin->role == core::LineRole::SceneElement)
                return block;
        }
        ADD_FAILURE() << "no scene element";
        return {};
    }

    void streetScene()
    {
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    }

    void pickPockets()
    {
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    }

    // The texts of the pocket items in the pane.
    std::set<std::string> items()
    {
        std::set<std::string> texts;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            const auto origin = originOf(block);
            if (origin && origin->role == core::LineRole::PocketItem)
                texts.insert(block.text().toStdString());
        }
        return texts;
    }

    QTemporaryDir folder;
};

TEST_F(StreetTablesInTheWindow, TheTablesSubmenuComesAfterThePlayersCopyAndSaysWhichTablesAreInUse)
{
    // The Tables submenu as the pane's menu shows it now: its two commands, then one greyed
    // note a line.
    const auto tablesMenu = [this](QStringList& submenus) {
        std::unique_ptr<QMenu> menu(pane->createMenu(pane->textCursor()));
        QList<QAction*> entries;
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                submenus << action->text();
                if (action->text() == u"Tables")
                    entries = action->menu()->actions();
            }
        }
        QStringList notes;
        for (int i = 3; i < entries.size(); ++i)
            notes << entries[i]->text() +
                         (entries[i]->isEnabled() ? QStringLiteral(" (enabled)") : QString());
        EXPECT_GE(entries.size(), 3);
        if (entries.size() >= 3) {
            EXPECT_EQ(entries[0], form->loadTablesAction());
            EXPECT_EQ(entries[1], form->builtInTablesAction());
            EXPECT_TRUE(entries[2]->isSeparator());
        }
        return notes;
    };
    QStringList submenus;
    EXPECT_EQ(tablesMenu(submenus), QStringList{"Built-in tables in use"});
    EXPECT_EQ(submenus, (QStringList{"Lists", "Players' Copy", "Tables", "Print Preview", "Find", "Zoom"}));
    EXPECT_EQ(form->loadTablesAction()->text(), "Load Tables...");
    EXPECT_EQ(form->loadTablesAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_EQ(form->builtInTablesAction()->text(), "Use Built-in Tables");
    EXPECT_FALSE(form->builtInTablesAction()->isEnabled()) << "offered while the built-in tables are in use";

    // Wards in the dialog's order, then the pockets' tables, whatever order they were chosen in.
    file(QStringLiteral("mine.txt"), "table: common\n01-100 A button\n");
    file(QStringLiteral("dock.txt"), "ward: dock\n[any]\nMy sailor\n");
    file(QStringLiteral("sea.txt"), "ward: sea\n[any]\nMy gull\n");
    EXPECT_EQ(loadByKeys({QStringLiteral("mine.txt"), QStringLiteral("dock.txt"), QStringLiteral("sea.txt")})
                  .toStdString(),
              "");
    EXPECT_EQ(tablesMenu(submenus),
              (QStringList{"Sea Ward: sea.txt", "Dock Ward: dock.txt", "common items: mine.txt"}));
    form->builtInTablesAction()->trigger();
    EXPECT_EQ(tablesMenu(submenus), QStringList{"Built-in tables in use"});
}

TEST_F(StreetTablesInTheWindow, ALoadedTableRollsItsRowsUntilTheBuiltInOnesAreChosenAgain)
{
    streetScene();
    const std::set<std::string> builtIn = elements();
    EXPECT_GT(builtIn.size(), 3u);

    const QString dock =
        file(QStringLiteral("dock.txt"), "# mine\nward: dock\n[day]\nMy smuggler\n[any]\nMy sailor\n");
    const QString sea = file(QStringLiteral("sea.txt"), "ward: sea\n[any]\nMy gull\n");
    EXPECT_EQ(loadByKeys({QStringLiteral("dock.txt"), QStringLiteral("sea.txt")}).toStdString(), "");
    ASSERT_TRUE(form->streetTables().loaded(core::Ward::Dock));
    EXPECT_EQ(form->streetTables().loaded(core::Ward::Dock)->file(), dock.toStdString());
    EXPECT_EQ(form->streetTables().loaded(core::Ward::Sea)->file(), sea.toStdString());
    EXPECT_TRUE(form->builtInTablesAction()->isEnabled());
    // Loading rolls nothing: the list in the pane stays as it was.
    EXPECT_EQ(elements(), builtIn);

    streetScene();
    EXPECT_EQ(elements(), (std::set<std::string>{"My smuggler", "My sailor"}));

    form->builtInTablesAction()->trigger();
    EXPECT_FALSE(form->streetTables().anyLoaded());
    EXPECT_FALSE(form->builtInTablesAction()->isEnabled());
    streetScene();
    const std::set<std::string> again = elements();
    EXPECT_FALSE(again.contains("My smuggler"));
    EXPECT_FALSE(again.contains("My sailor"));
}

TEST_F(StreetTablesInTheWindow, AFaultInAnyChosenFileIsReportedWithItsPlaceAndNothingIsLoaded)
{
    file(QStringLiteral("sea.txt"), "ward: sea\n[any]\nMy gull\n");
    const QString bad = file(QStringLiteral("dock.txt"), "ward: dock\n[any]\nBeggar{thief 10% 1-6\n");
    const QString error = loadByKeys({QStringLiteral("sea.txt"), QStringLiteral("dock.txt")});
    EXPECT_EQ(error.toStdString(),
              bad.toStdString() +
                  ":3:7: unbalanced '{': no '}' closes it on this line (write {{ for a brace)");
    EXPECT_FALSE(form->streetTables().anyLoaded()) << "the good file was loaded";
    EXPECT_FALSE(form->builtInTablesAction()->isEnabled());

    // With tables loaded before, a refused load keeps them.
    EXPECT_EQ(loadByKeys({QStringLiteral("sea.txt")}).toStdString(), "");
    const auto sea = form->streetTables().loaded(core::Ward::Sea);
    file(QStringLiteral("sea2.txt"), "ward: sea\n[any]\nOther gull\n");
    EXPECT_NE(loadByKeys({QStringLiteral("sea2.txt"), QStringLiteral("dock.txt")}).toStdString(), "");
    EXPECT_EQ(form->streetTables().loaded(core::Ward::Sea), sea);
    EXPECT_TRUE(form->builtInTablesAction()->isEnabled());
}

TEST_F(StreetTablesInTheWindow, AFifoOrADeviceIsRefusedAtOnceNamedAndNothingIsLoaded)
{
    // Without a writer, opening the FIFO would hold the window's only thread for good; the FIFO
    // here answers a reader that should never come, so that a fault fails instead of hanging.
    const Fifo pipe(folder.filePath(QStringLiteral("dock.txt")).toStdString(), "ward: dock\n[any]\nPiped\n");
    ASSERT_TRUE(pipe.made());
    file(QStringLiteral("sea.txt"), "ward: sea\n[any]\nMy gull\n");
    const struct {
        QStringList names;
        std::string message;
    } cases[] = {
        {{QStringLiteral("sea.txt"), QStringLiteral("dock.txt")},
         pipe.path() + ": cannot be read (a FIFO, not a regular file)"},
        {{QStringLiteral("/dev/zero")}, "/dev/zero: cannot be read (a character device, not a regular file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(loadByKeys(c.names).toStdString(), c.message);
        EXPECT_FALSE(form->streetTables().anyLoaded());
        EXPECT_FALSE(form->builtInTablesAction()->isEnabled());
    }
    EXPECT_EQ(pipe.readers(), 0) << "the window opened the FIFO";
}

TEST_F(StreetTablesInTheWindow, TheErrorBoxShowsAFileNamesControlCharactersEscaped)
{
    const QString name = QString::fromUtf8("dock\x1b[2J.txt");
    file(name, "ward: dock\n[any]\nBrace } alone\n");
    const std::string shown = folder.filePath(QStringLiteral("dock\\x1b[2J.txt")).toStdString();
    EXPECT_EQ(loadByKeys({name}).toStdString(),
              shown + ":3:7: unbalanced '}': no '{' opens it (write }} for a brace)");
    EXPECT_FALSE(form->streetTables().anyLoaded());
}

TEST_F(StreetTablesInTheWindow, ALineRolledAgainComesFromTheTableThatMadeIt)
{
    file(QStringLiteral("dock.txt"), "ward: dock\n[any]\nOnly mine{secret  (a smuggler)}\n");
    ASSERT_EQ(loadByKeys({QStringLiteral("dock.txt")}).toStdString(), "");
    streetScene();
    // Other tables come in or go; the list keeps the one it was rolled from.
    form->builtInTablesAction()->trigger();
    core::SeededDice dice(8);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(rollLineAgain(*pane->document(), firstElement(), dice));
        EXPECT_EQ(firstElement().text().toStdString(), "Only mine (a smuggler)");
        ASSERT_TRUE(rollSceneAgain(*pane->document(), firstElement(), dice));
        EXPECT_EQ(elements(), std::set<std::string>{"Only mine (a smuggler)"});
    }
    // The players' copy of the pane leaves the table's secret out.
    const auto copy = playersCopy(*pane->document());
    EXPECT_FALSE(copy->toPlainText().contains("smuggler"));
    EXPECT_TRUE(copy->toPlainText().contains("Only mine\n"));
}

TEST_F(StreetTablesInTheWindow, TheStatusBarSaysWhichFileStandsForWhichWardAndWhenTheBuiltInOnesAreBack)
{
    auto* status = form->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    file(QStringLiteral("dock.txt"), "ward: dock\n[any]\nMy sailor\n");
    file(QStringLiteral("sea.txt"), "ward: sea\n[any]\nMy gull\n");
    file(QStringLiteral("dead.txt"), "ward: dead\n[any]\nMy ghost\n");
    file(QStringLiteral("bad.txt"), "ward: north\n[any]\nBeggar{thief 10% 1-6\n");
    const struct {
        QStringList names;
        const char* said;
    } loads[] = {
        {{"dock.txt"}, "Loaded dock.txt: the Dock Ward's street table for this session."},
        {{"sea.txt", "dock.txt"},
         "Loaded 2 street tables for this session: sea.txt for the Sea Ward and dock.txt for the Dock Ward."},
        // Tables loaded before stay, and the note names every ward that uses one of them.
        {{"dead.txt"},
         "Loaded dead.txt for the City of the Dead. Own street tables this session: Sea Ward, Dock Ward, "
         "City of the Dead."},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.names.join(u' ').toStdString());
        ASSERT_EQ(loadByKeys(load.names).toStdString(), "");
        EXPECT_EQ(status->currentMessage().toStdString(), load.said);
    }
    // A refused load says why in its error box, and nothing in the status bar.
    status->clearMessage();
    EXPECT_NE(loadByKeys({QStringLiteral("bad.txt")}).toStdString(), "");
    EXPECT_EQ(status->currentMessage().toStdString(), "");

    form->builtInTablesAction()->trigger();
    EXPECT_EQ(status->currentMessage().toStdString(),
              "Street scenes and pockets use the built-in tables again.");
}

TEST_F(StreetTablesInTheWindow, TheStatusBarNamesItemTablesByWhatTheyStandFor)
{
    auto* status = form->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    file(QStringLiteral("dock.txt"), "ward: dock\n[any]\nMy sailor\n");
    file(QStringLiteral("sea.txt"), "ward: sea\n[any]\nMy gull\n");
    file(QStringLiteral("mine.txt"), "table: common\n01-100 Lint\n");
    file(QStringLiteral("gold.txt"), "table: valuables\n1-100 {purse 1}\n");
    const struct {
        QStringList names;
        const char* said;
    } loads[] = {
        {{"mine.txt"}, "Loaded mine.txt: the pockets' table of common items for this session."},
        {{"gold.txt", "dock.txt"},
         "Loaded dock.txt for the Dock Ward and gold.txt for the valuables. Own tables this session: Dock "
         "Ward, common items, valuables."},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.names.join(u' ').toStdString());
        ASSERT_EQ(loadByKeys(load.names).toStdString(), "");
        EXPECT_EQ(status->currentMessage().toStdString(), load.said);
    }
    form->builtInTablesAction()->trigger();
    EXPECT_EQ(status->currentMessage().toStdString(),
              "Street scenes and pockets use the built-in tables again.");
    EXPECT_EQ(loadByKeys({QStringLiteral("sea.txt"), QStringLiteral("mine.txt")}).toStdString(), "");
    EXPECT_EQ(
        status->currentMessage().toStdString(),
        "Loaded 2 tables for this session: sea.txt for the Sea Ward and mine.txt for the common items.");
}

TEST_F(StreetTablesInTheWindow, ItemTablesComeInWithStreetTablesAllOrNothingAndRollAgainFromTheirOwn)
{
    file(QStringLiteral("dock.txt"), "ward: dock\n[any]\nMy sailor\n");
    file(QStringLiteral("common.txt"), "table: common\n# all lint\n01-100 Lint\n");
    file(QStringLiteral("valuables.txt"),
         "table: valuables\n01-50 A {amount 2-3} gp ring\n51-100 {purse 2} in a sock\n");
    const QString bad = file(QStringLiteral("bad.txt"), "table: valuables\n01-50 Ring\n52-100 Coin\n");
    // A gap in one file refuses the whole choice.
    EXPECT_EQ(
        loadByKeys({QStringLiteral("dock.txt"), QStringLiteral("common.txt"), QStringLiteral("bad.txt")})
            .toStdString(),
        bad.toStdString() + ":3:1: no row for 51: the bands leave a gap before this one.");
    EXPECT_FALSE(form->streetTables().anyLoaded());
    EXPECT_FALSE(form->itemTables().anyLoaded());

    ASSERT_EQ(loadByKeys(
                  {QStringLiteral("dock.txt"), QStringLiteral("common.txt"), QStringLiteral("valuables.txt")})
                  .toStdString(),
              "");
    EXPECT_TRUE(form->itemTables().loaded(pickpocket::ItemTableKind::Common));
    EXPECT_TRUE(form->itemTables().loaded(pickpocket::ItemTableKind::Valuables));
    app.frmConfig()->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("40"));
    pickPockets();
    // Every item is lint, a ring, a purse or the special item: nothing of the built-in tables.
    const std::set<std::string> rolled = items();
    ASSERT_GT(rolled.size(), 3u);
    const auto ours = [](const std::string& item) {
        return item == "Lint" || item == "Special Item*" || item == "A 2 gp ring" || item == "A 3 gp ring" ||
               item.ends_with("sp. in a sock");
    };
    for (const std::string& item : rolled)
        EXPECT_TRUE(ours(item)) << item;

    // Back to the built-in ones, the list rolls its items again from its own tables.
    form->builtInTablesAction()->trigger();
    EXPECT_FALSE(form->itemTables().anyLoaded());
    QTextBlock first;
    for (QTextBlock block = pane->document()->begin(); block.isValid() && !first.isValid();
         block = block.next())
        if (const auto origin = originOf(block); origin && origin->role == core::LineRole::PocketItem)
            first = block;
    ASSERT_TRUE(first.isValid());
    core::SeededDice dice(8);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(rollLineAgain(*pane->document(), first, dice));
        EXPECT_TRUE(ours(first.text().toStdString())) << first.text().toStdString();
    }
    pickPockets();
    EXPECT_FALSE(items().contains("Lint"));
}

} // namespace
