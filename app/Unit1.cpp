/*
 * Builds the main window around one text pane, ui->RichEdit1, and ties buttons, shortcuts and the
 * pane's context menu to handlers that act on it. The two runs go through generate(), which gives
 * them the pane's document, the settings and the shared dice; much of the work that may throw goes
 * through guarded(), which turns an exception into an error box. The window's actions are made
 * once and lent to each context menu, so names and check marks that depend on the line are set as
 * a menu opens. m_tables holds what the runs draw from and m_history the session's lists. File and
 * print dialogs are made on first use and then kept.
 */
#include "app/Unit1.h"
#include "ui_Unit1.h"

#include "app/FormLook.h"
#include "app/MainWindowHost.h"
#include "app/HelpViewer.h"
#include "app/ModalDialogs.h"
#include "app/PaneView.h"
#include "app/pane/KeepLines.h"
#include "app/pane/ListHistory.h"
#include "app/pane/OpenList.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/Reveal.h"
#include "app/PlayersView.h"
#include "app/ExportList.h"
#include "app/FindBar.h"
#include "app/PaneZoom.h"
#include "app/PrintList.h"
#include "app/pane/RollAgain.h"
#include "app/pane/SaveList.h"
#include "app/StatusMessages.h"
#include "app/StatusNote.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "app/core/Dice.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "app/TablesInUse.h"
#include "streetscene/StreetTables.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMenu>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace {
// The window's outer size, frame included.
constexpr QSize kOuterSize(696, 510);

// A standard file dialog of the window's, made on first use and kept: it stays where the user
// put it, and its list of completions stays inside it.
struct FileDialogKind {
    const char* name;
    // Empty for the save dialog, because saveThroughDialog() sets its title before each showing.
    QString title;
    QFileDialog::AcceptMode mode;
    // AnyFile lets a name be chosen that does not exist yet, as saving needs; ExistingFiles lets
    // several files be picked at once, as loading tables and opening lists do.
    QFileDialog::FileMode files;
    QStringList filters;
};

// The parent owns the dialog. Callers keep the plain pointer, test it for null to know whether the
// dialog has been made, and must not delete it.
QFileDialog* makeFileDialog(QWidget& parent, const FileDialogKind& kind)
{
    auto* dialog = new QFileDialog(&parent, kind.title);
    dialog->setObjectName(QString::fromLatin1(kind.name));
    dialog->setAcceptMode(kind.mode);
    dialog->setFileMode(kind.files);
    dialog->setNameFilters(kind.filters);
    keepPlace(*dialog);
    keepCompletionsInTheDialog(*dialog);
    return dialog;
}

// The menu owns the separator, so it goes when the menu does. The window's own actions are only
// lent to a menu and outlive it.
QAction* separatorIn(QMenu& menu)
{
    auto* separator = new QAction(&menu);
    separator->setSeparator(true);
    return separator;
}
} // namespace

// The order in here matters: setupUi() makes the widgets that the view, the document, the history
// and the note take by reference, and addCommands() connects to the history and asks it for its
// neighbours at once.
TForm1::TForm1(MainWindowHost& host, QWidget* parent)
    : QMainWindow(parent), m_host(host), ui(std::make_unique<Ui::TForm1>()),
      m_tables(std::make_unique<TablesInUse>())
{
    ui->setupUi(this);
    m_view = std::make_unique<PaneView>(*ui->RichEdit1);
    m_document = std::make_unique<PaneDocument>(*m_view);
    m_history = std::make_unique<ListHistory>(*m_view);
    m_note = std::make_unique<StatusNote>(*ui->StatusBar1);
    // A plain pointer: the window keeps the ownership, so a history put in place of this one would
    // have to be handed to the document again.
    m_document->setHistory(m_history.get());
    ui->RichEdit1->setAcceptRichText(false); // pasted text comes in plain, in the pane's font
    setPaperLook(*ui->RichEdit1);
    // This sets the size without the frame, which is not known yet. showEvent() takes the frame's
    // margins off once the window has them.
    resize(kOuterSize);

    // The handlers' names do not follow Qt's on_<object>_<signal> pattern, so setupUi() does not
    // connect them by itself; a new button needs its own line here.
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(ui->Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    addCommands();

    // Comes last, since it clears the pane through m_document, which by now has its history and
    // the listeners connected to that history.
    FormCreate();
}

// Defined here, where the includes give the full types: a unique_ptr cannot delete a type that is
// only declared.
TForm1::~TForm1() = default;

// m_printer is made together with the dialog and before it, because the dialog keeps a pointer to
// it. Once this has been called the printer is there, which previewList() relies on. Both are
// kept, so the printer and options chosen for one print are still set for the next.
QPrintDialog* TForm1::PrintDialog1()
{
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        keepPlace(*m_printDialog);
    }
    return m_printDialog;
}

// One dialog serves the game master's copy and the players' copy.
QFileDialog* TForm1::SaveDialog1()
{
    if (!m_saveDialog) {
        m_saveDialog = makeFileDialog(*this, {"SaveDialog1",
                                              {},
                                              QFileDialog::AcceptSave,
                                              QFileDialog::AnyFile,
                                              {QStringLiteral("Rich Text Files (*.rtf)")}});
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite); // saving over a list asks nothing
    }
    return m_saveDialog;
}

QFileDialog* TForm1::OpenDialog1()
{
    if (!m_openDialog)
        m_openDialog =
            makeFileDialog(*this, {"OpenDialog1",
                                   QStringLiteral("Load Tables"),
                                   QFileDialog::AcceptOpen,
                                   QFileDialog::ExistingFiles,
                                   {QStringLiteral("Tables (*.txt)"), QStringLiteral("All Files (*)")}});
    return m_openDialog;
}

// Apart from OpenDialog1(), so that the folder and filter used for tables and those used for lists
// do not disturb each other.
QFileDialog* TForm1::OpenDialog2()
{
    if (!m_openListDialog)
        m_openListDialog = makeFileDialog(
            *this, {"OpenDialog2",
                    QStringLiteral("Open List"),
                    QFileDialog::AcceptOpen,
                    QFileDialog::ExistingFiles,
                    {QStringLiteral("Lists (*.rtf *.json)"), QStringLiteral("All Files (*)")}});
    return m_openListDialog;
}

// The actions are made first, then the menu extension that offers them is set. addPreviewActions()
// also fills m_lists.exportList and m_players.exportCopy, so these two are not there until it has
// run.
void TForm1::addCommands()
{
    addButtonShortcuts();
    addLineActions();
    addListActions();
    addPlayersActions();
    addTableActions();
    addZoomActions();
    addFindActions();
    addPreviewActions();
    // Runs for each context menu, with the cursor the menu was opened at. The roll entries go in
    // first; addListEntries() then steps over them to find where its submenus belong.
    ui->RichEdit1->setMenuExtension([this](QMenu& menu, const QTextCursor& at) {
        addRollEntries(menu, at);
        addListEntries(menu, at);
    });
}

void TForm1::addButtonShortcuts()
{
    // A shortcut does exactly what its button does; the button's tooltip names it.
    const struct {
        QPushButton* button;
        QKeySequence keys;
        // A pointer to a member, so that one loop can connect handlers that take and return
        // nothing.
        void (TForm1::*handler)();
    } commands[] = {
        {ui->Button1, QKeySequence(Qt::CTRL | Qt::Key_1), &TForm1::Button1Click},
        {ui->Button2, QKeySequence(Qt::CTRL | Qt::Key_2), &TForm1::Button2Click},
        {ui->Button4, QKeySequence(Qt::CTRL | Qt::Key_P), &TForm1::Button4Click},
        {ui->Button5, QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Button5Click},
        {ui->Button3, QKeySequence(Qt::Key_F1), &TForm1::Button3Click},
        {ui->Button9, QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm1::Button9Click},
    };
    for (const auto& command : commands) {
        auto* action = new QAction(command.button->text(), this);
        action->setShortcut(command.keys);
        // The action calls the handler itself, not the button's click(), so disabling a button
        // would leave its shortcut working.
        connect(action, &QAction::triggered, this, command.handler);
        addAction(action);
        command.button->setToolTip(command.button->text() + QStringLiteral(" (") +
                                   command.keys.toString(QKeySequence::NativeText) + u')');
    }
}

// Outside a menu these actions stay enabled whatever line the cursor is on. The handlers find out
// whether there is anything to act on and say so in the status bar if not.
void TForm1::addLineActions()
{
    m_line.rollLine = addCommand(QStringLiteral("Roll This Item Again"), "actRollLine",
                                 QKeySequence(Qt::CTRL | Qt::Key_R), &TForm1::RollLineAgain);
    m_line.rollScene = addCommand(QStringLiteral("Roll This Scene Again"), "actRollScene",
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), &TForm1::RollSceneAgain);
    m_line.keepLine = addCommand(QStringLiteral("Keep This Item"), "actKeepLine",
                                 QKeySequence(Qt::CTRL | Qt::Key_K), &TForm1::KeepLine);
    m_line.keepScene = addCommand(QStringLiteral("Keep This Scene"), "actKeepScene",
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), &TForm1::KeepScene);
    // Triggering a checkable action flips its mark, but the handlers do not read the mark: they
    // toggle what the line itself holds. addRollEntries() sets the mark from the line whenever it
    // offers the entry, so a mark left over from a shortcut is not seen there.
    m_line.keepLine->setCheckable(true); // checked where the line is kept
    m_line.keepScene->setCheckable(true);
    m_line.rollRest = addCommand(QStringLiteral("Roll the Rest Again"), "actRollRest",
                                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), &TForm1::RollTheRestAgain);
    // The pane's undo and redo from anywhere in the window, as the commands above: with the
    // focus on a button or a tab nothing else takes the keys; the pane and an edit box take
    // them for their own undo, which for the pane is this one.
    const struct {
        const char* text;
        const char* name;
        QKeySequence keys;
        // These point at the pane's own slots and not at the window's handlers, which is why the
        // two actions are made here and not by addCommand().
        void (QTextEdit::*act)();
    } edits[] = {{"Undo", "actUndo", QKeySequence(Qt::CTRL | Qt::Key_Z), &QTextEdit::undo},
                 {"Redo", "actRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &QTextEdit::redo}};
    for (const auto& edit : edits) {
        auto* action = new QAction(QString::fromLatin1(edit.text), this);
        action->setObjectName(QString::fromLatin1(edit.name));
        action->setShortcut(edit.keys);
        connect(action, &QAction::triggered, ui->RichEdit1, edit.act);
        addAction(action);
    }
}

void TForm1::addListActions()
{
    m_lists.open = addCommand(QStringLiteral("Open List..."), "actOpenList",
                              QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::OpenList);
    // These two go without a tooltip of their own: the menu names them as they are.
    m_lists.previous =
        addPlainAction(QStringLiteral("Previous List"), "actPreviousList", &TForm1::showPreviousList);
    m_lists.previous->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_lists.next = addPlainAction(QStringLiteral("Next List"), "actNextList", &TForm1::showNextList);
    m_lists.next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // Previous and Next are enabled only while there is a list on that side. This follows the
    // history's changed() signal.
    const auto updateLists = [this] {
        m_lists.previous->setEnabled(m_history->hasPrevious());
        m_lists.next->setEnabled(m_history->hasNext());
    };
    connect(m_history.get(), &ListHistory::changed, this, updateLists);
    connect(m_history.get(), &ListHistory::oldestDropped, this,
            [this](const QString& name) { say(oldestListDropped(name)); });
    // Called once by hand, as the history has not signalled a change since the connection above
    // was made.
    updateLists();
    ui->RichEdit1->setFileDrop([this](const QStringList& files) { openFiles(files); });
    // Goes through the actions, so the mouse buttons do what the shortcuts do, and a change to
    // either action reaches both.
    ui->RichEdit1->setMouseNavigation([this] { m_lists.previous->trigger(); },
                                      [this] { m_lists.next->trigger(); });
}

void TForm1::addPlayersActions()
{
    m_players.showView = addCommand(QStringLiteral("Show Players' View"), "actShowPlayersView",
                                    QKeySequence(Qt::Key_F12), &TForm1::ShowPlayersView);
    m_players.revealLine = addCommand(QStringLiteral("Reveal This Item"), "actRevealLine",
                                      QKeySequence(Qt::CTRL | Qt::Key_E), &TForm1::RevealLine);
    m_players.revealScene = addCommand(QStringLiteral("Reveal This Scene"), "actRevealScene",
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &TForm1::RevealScene);
    // As with the keep actions, playersEntries() sets the mark from the line as a menu is built,
    // and the handler does not read it.
    m_players.revealLine->setCheckable(true); // checked where the players see the line
    m_players.revealScene->setCheckable(true);
    m_players.revealAll = addCommand(QStringLiteral("Reveal All"), "actRevealAll",
                                     QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), &TForm1::RevealAll);
    m_players.hideAll = addCommand(QStringLiteral("Hide All"), "actHideAll",
                                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), &TForm1::HideAll);
    m_players.copy = addCommand(QStringLiteral("Copy for Players"), "actCopyForPlayers",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TForm1::CopyForPlayers);
    m_players.print = addCommand(QStringLiteral("Print Players' Copy..."), "actPrintPlayers",
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TForm1::PrintPlayersCopy);
    m_players.save = addCommand(QStringLiteral("Save Players' Copy..."), "actSavePlayers",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TForm1::SavePlayersCopy);
}

void TForm1::addTableActions()
{
    m_tableActions.load =
        addCommand(QStringLiteral("Load Tables..."), "actLoadTables",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &TForm1::LoadStreetTables);
    m_tableActions.builtIn =
        addPlainAction(QStringLiteral("Use Built-in Tables"), "actBuiltInTables", &TForm1::UseBuiltInTables);
    // From here on LoadStreetTables() and UseBuiltInTables() keep this in step with m_tables.
    m_tableActions.builtIn->setEnabled(false); // until a table is loaded
}

void TForm1::addZoomActions()
{
    m_zoom = new PaneZoom(*ui->RichEdit1);
    // setShortcuts() below replaces the shortcut given here, so its list has to repeat ZoomIn. The
    // tooltip is written by addCommand() and names that key alone.
    m_zoomActions.in =
        addCommand(QStringLiteral("Zoom In"), "actZoomIn", QKeySequence::ZoomIn, &TForm1::ZoomIn);
    // Ctrl+= as well, for the + that needs Shift on most keyboards.
    m_zoomActions.in->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_zoomActions.out =
        addCommand(QStringLiteral("Zoom Out"), "actZoomOut", QKeySequence::ZoomOut, &TForm1::ZoomOut);
    m_zoomActions.actual = addCommand(QStringLiteral("Actual Size"), "actActualSize",
                                      QKeySequence(Qt::CTRL | Qt::Key_0), &TForm1::ActualSize);
    // Only %1 is replaced and the lone percent sign stays: 120 gives "Zoom 120 %".
    connect(m_zoom, &PaneZoom::zoomed, this,
            [this](int percent) { say(QStringLiteral("Zoom %1 %").arg(percent)); });
}

void TForm1::addFindActions()
{
    m_findBar = new FindBar(*ui->RichEdit1);
    m_findActions.find =
        addCommand(QStringLiteral("Find..."), "actFind", QKeySequence(Qt::CTRL | Qt::Key_F), &TForm1::Find);
    m_findActions.next =
        addCommand(QStringLiteral("Find Next"), "actFindNext", QKeySequence(Qt::Key_F3), &TForm1::FindNext);
    m_findActions.previous = addCommand(QStringLiteral("Find Previous"), "actFindPrevious",
                                        QKeySequence(Qt::SHIFT | Qt::Key_F3), &TForm1::FindPrevious);
}

// These come under three groups of actions because the menu shows them in three places: the list's
// export under Lists, the players' export under Players' Copy, and both previews in a submenu of
// their own.
void TForm1::addPreviewActions()
{
    m_lists.exportList = addCommand(QStringLiteral("Export List..."), "actExportList",
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), &TForm1::ExportList);
    m_players.exportCopy =
        addCommand(QStringLiteral("Export Players' Copy..."), "actExportPlayers",
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_X), &TForm1::ExportPlayersCopy);
    m_previewActions.list = addCommand(QStringLiteral("Print Preview..."), "actPrintPreview",
                                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), &TForm1::PrintPreview);
    m_previewActions.players =
        addCommand(QStringLiteral("Print Preview of Players' Copy..."), "actPreviewPlayers",
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_P), &TForm1::PreviewPlayersCopy);
}

// Asks nothing first: the question in playersCopyMayGoOn() is about secrets showing to the
// players, and this copy is the game master's own.
void TForm1::ExportList()
{
    exportThroughDialog(Copy::GameMaster);
}

void TForm1::ExportPlayersCopy()
{
    if (playersCopyMayGoOn())
        exportThroughDialog(Copy::Players);
}

// Unlike SaveDialog1(), this one keeps the file dialog's own question before an existing file is
// replaced.
QFileDialog* TForm1::ExportDialog1()
{
    if (!m_exportDialog)
        m_exportDialog =
            makeFileDialog(*this, {"ExportDialog1", QStringLiteral("Export List"), QFileDialog::AcceptSave,
                                   QFileDialog::AnyFile, exportNameFilters()});
    return m_exportDialog;
}

void TForm1::exportThroughDialog(Copy copy)
{
    QFileDialog* dialog = ExportDialog1();
    // One dialog for both copies, titled for each, so that nobody exports the wrong one.
    dialog->setWindowTitle(copy == Copy::Players ? QStringLiteral("Export Players' Copy")
                                                 : QStringLiteral("Export List"));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // The format comes from the filter picked in the dialog, not from the name typed.
    // exportFormatOf() therefore has to know each filter that exportNameFilters() offers.
    const ExportFormat format = exportFormatOf(dialog->selectedNameFilter());
    const QString target = completedExportName(dialog->selectedFiles().constFirst(), format);
    // The lambda may capture locals by reference because guarded() runs it before returning.
    guarded([&] { exportList(*ui->RichEdit1->document(), target, format, copy); });
}

void TForm1::PrintPreview()
{
    previewList(*ui->RichEdit1->document(), QStringLiteral("Print Preview"));
}

void TForm1::PreviewPlayersCopy()
{
    if (!playersCopyMayGoOn())
        return;
    // Holds the document made for the players until previewList() is done with it; the pane's own
    // document is not touched.
    const auto copy = playersCopy(*ui->RichEdit1->document());
    previewList(*copy, QStringLiteral("Print Preview of Players' Copy"));
}

void TForm1::previewList(const QTextDocument& document, const QString& title)
{
    // Called for what it sets up: without it m_printer would still be null when a preview is the
    // first thing asked for.
    PrintDialog1(); // the printer chosen last, as Print would print on
    QPrintPreviewDialog preview(m_printer.get(), this);
    preview.setObjectName(QStringLiteral("PrintPreview1"));
    preview.setWindowTitle(title);
    // The printing is handed back through guarded(), so an exception thrown while it runs ends in
    // the error box and does not pass through Qt's event handling, which cannot carry one.
    previewDocument(preview, document, [this](const std::function<void()>& print) { guarded(print); });
}

void TForm1::Find()
{
    m_findBar->open();
}

void TForm1::FindNext()
{
    m_findBar->findNext();
}

void TForm1::FindPrevious()
{
    m_findBar->findPrevious();
}

void TForm1::ZoomIn()
{
    m_zoom->zoomIn();
}

void TForm1::ZoomOut()
{
    m_zoom->zoomOut();
}

void TForm1::ActualSize()
{
    m_zoom->reset();
}

// The check is needed even though the action is disabled at the first list: indexes are unsigned,
// and stepping back from 0 would ask for a huge one.
void TForm1::showPreviousList()
{
    if (m_history->hasPrevious())
        showList(m_history->shownIndex() - 1);
}

void TForm1::showNextList()
{
    if (m_history->hasNext())
        showList(m_history->shownIndex() + 1);
}

// For a command with one shortcut. NativeText writes the keys as the platform does, so the tooltip
// for Ctrl+F reads "Find... (Ctrl+F)" where the key has that name.
QAction* TForm1::addCommand(const QString& text, const char* name, const QKeySequence& keys,
                            void (TForm1::*handler)())
{
    QAction* action = addPlainAction(text, name, handler);
    action->setShortcut(keys);
    // Named with its shortcut where the menu shows tooltips, as the buttons are.
    action->setToolTip(text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')');
    return action;
}

// The handlers take no argument; Qt drops the checked flag that triggered() carries. The object
// name lets an action be looked up without its text, which the menu may change.
QAction* TForm1::addPlainAction(const QString& text, const char* name, void (TForm1::*handler)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    // An action's shortcut works only once the action belongs to a widget. On the window it works
    // wherever in the window the focus is, unless the focused widget takes the keys for itself.
    addAction(action);
    return action;
}

void TForm1::addRollEntries(QMenu& menu, const QTextCursor& at)
{
    // What acts on the line comes first, above Qt's own edit entries: rolling it again, keeping
    // it, and rolling again all that is not kept.
    const QTextBlock line = lineAt(at);
    const RollChoices choices = rollChoicesAt(line);
    const KeepChoices keep = keepChoicesAt(line);
    QList<QAction*> entries;
    if (choices.line) {
        // One command for items and elements; the menu names what the line is.
        m_line.rollLine->setText(choices.item ? QStringLiteral("Roll This Item Again")
                                              : QStringLiteral("Roll This Element Again"));
        // A line may have the command and still not be one to roll: a deserted street's line shows
        // the entry greyed, while a heading does not show it at all.
        m_line.rollLine->setEnabled(choices.lineEnabled);
        entries << m_line.rollLine;
    }
    if (choices.scene)
        entries << m_line.rollScene;
    if (keep.line) {
        m_line.keepLine->setText(keep.item ? QStringLiteral("Keep This Item")
                                           : QStringLiteral("Keep This Element"));
        m_line.keepLine->setChecked(keep.lineKept);
        entries << m_line.keepLine;
    }
    if (keep.scene) {
        m_line.keepScene->setChecked(keep.sceneKept);
        entries << m_line.keepScene;
    }
    // With nothing to do on this line the menu gets neither a separator nor the command for the
    // rest, and starts with the submenus that addListEntries() adds.
    if (entries.isEmpty())
        return;
    // Acts on the whole list, not on this line, but is offered only beside entries that do act on
    // the line.
    entries << m_line.rollRest;
    // Null when the menu is empty, and then the inserts below append.
    QAction* before = menu.actions().value(0);
    menu.insertActions(before, entries);
    menu.insertSeparator(before);
    // A greyed entry is greyed for this menu only: its shortcut still works on another line.
    connect(&menu, &QMenu::aboutToHide, m_line.rollLine,
            [line = m_line.rollLine] { line->setEnabled(true); });
}

void TForm1::addListEntries(QMenu& menu, const QTextCursor& at)
{
    // A submenu of its own, after what acts on the line and before Qt's edit entries.
    const QList<QAction*> actions = menu.actions();
    // Finds the first of Qt's own entries by passing over separators and the five actions
    // addRollEntries() may have put in. An action added there must be named here as well, or it is
    // taken for Qt's and the submenus land above it.
    const auto qt = std::find_if(actions.begin(), actions.end(), [this](const QAction* action) {
        return action != m_line.rollLine && action != m_line.rollScene && action != m_line.keepLine &&
               action != m_line.keepScene && action != m_line.rollRest && !action->isSeparator();
    });
    // With no entry of Qt's the pointer is null, and the submenus go to the end of the menu.
    QAction* qtFirst = qt == actions.end() ? nullptr : *qt;
    // Each submenu goes in before the same entry, so the order of the calls below is the order in
    // the menu. The submenu belongs to the menu; the window's actions in it do not.
    const auto submenu = [&](const QString& title, const QList<QAction*>& entries) {
        auto* sub = new QMenu(title, &menu);
        // A QMenu shows no tooltips unless told to, and the tooltips are where addCommand() puts
        // the shortcuts.
        sub->setToolTipsVisible(true);
        sub->addActions(entries);
        menu.insertMenu(qtFirst, sub);
    };
    submenu(QStringLiteral("Lists"), listsEntries(menu));
    submenu(QStringLiteral("Players' Copy"), playersEntries(menu, at));
    submenu(QStringLiteral("Tables"), tablesEntries(menu));
    submenu(QStringLiteral("Print Preview"), {m_previewActions.list, m_previewActions.players});
    submenu(QStringLiteral("Find"), {m_findActions.find, m_findActions.next, m_findActions.previous});
    submenu(QStringLiteral("Zoom"), {m_zoomActions.in, m_zoomActions.out, m_zoomActions.actual});
    menu.insertSeparator(qtFirst);
}

QList<QAction*> TForm1::listsEntries(QMenu& menu)
{
    // The lists of the session by name, newest first, the one shown checked: one click shows it.
    QList<QAction*> lists{m_lists.open, m_lists.exportList, m_lists.previous, m_lists.next,
                          separatorIn(menu)};
    // The group belongs to the menu and the entries to the group, so all of them go with the menu.
    // Being exclusive by default, the group lets one entry at most be checked.
    auto* shown = new QActionGroup(&menu);
    // Counts down with an unsigned index: three lists give 2, 1, 0, and an empty history gives no
    // round at all, where a test for i >= 0 would never end.
    for (std::size_t i = m_history->size(); i-- > 0;) {
        auto* entry = new QAction(m_history->name(i), shown);
        entry->setObjectName(QStringLiteral("actShowList%1").arg(i));
        entry->setCheckable(true);
        entry->setChecked(i == m_history->shownIndex());
        // The index is taken by value, as it is when the menu is built; each menu makes its
        // entries anew, so they follow a history that has changed since.
        connect(entry, &QAction::triggered, this, [this, i] { showList(i); });
        lists << entry;
    }
    return lists;
}

QList<QAction*> TForm1::playersEntries(QMenu& menu, const QTextCursor& at)
{
    // The players' view and what it shows of the line, then the copies for the players.
    QList<QAction*> players{m_players.showView, separatorIn(menu)};
    // Uses lineAt() as the roll entries do, so both parts of the menu speak of the same line.
    const RevealChoices reveal = revealChoicesAt(lineAt(at));
    if (reveal.line) {
        m_players.revealLine->setText(reveal.item ? QStringLiteral("Reveal This Item")
                                                  : QStringLiteral("Reveal This Element"));
        m_players.revealLine->setChecked(reveal.lineRevealed);
        players << m_players.revealLine;
    }
    if (reveal.scene) {
        m_players.revealScene->setChecked(reveal.sceneRevealed);
        players << m_players.revealScene;
    }
    players << m_players.revealAll << m_players.hideAll << separatorIn(menu) << m_players.copy
            << m_players.print << m_players.save << m_players.exportCopy;
    return players;
}

QList<QAction*> TForm1::tablesEntries(QMenu& menu)
{
    // Which tables of one's own are in use now, greyed: a note, not a command.
    QList<QAction*> tables{m_tableActions.load, m_tableActions.builtIn, separatorIn(menu)};
    // There is at least one entry: with no table loaded tablesInUseEntries() gives the line that
    // says the built-in ones are in use, so the separator above is never the last thing in the
    // submenu.
    for (const QString& table : tablesInUseEntries(*m_tables)) {
        auto* entry = new QAction(table, &menu);
        entry->setEnabled(false);
        tables << entry;
    }
    return tables;
}

void TForm1::RollLineAgain()
{
    // lineAt() moves from an empty last line up to the nearest line with text, so the command
    // still finds the last item when the cursor stands below it.
    const QTextBlock line = lineAt(ui->RichEdit1->menuTarget());
    // The result is the cursor to set, or nothing if the line could not be rolled. Only in that
    // case is the line asked for its choices again, since the note points to the scene command
    // where that one would work.
    if (const auto at = rollLineAgain(*ui->RichEdit1->document(), line, core::processDice(), m_view.get()))
        ui->RichEdit1->setTextCursor(*at);
    else
        say(nothingToRollLine(rollChoicesAt(line)));
}

void TForm1::RollSceneAgain()
{
    const QTextBlock line = lineAt(ui->RichEdit1->menuTarget());
    if (const auto at = rollSceneAgain(*ui->RichEdit1->document(), line, core::processDice(), m_view.get()))
        ui->RichEdit1->setTextCursor(*at);
    else
        say(nothingToRollScene());
}

void TForm1::KeepLine()
{
    if (!toggleKeepLine(*ui->RichEdit1->document(), lineAt(ui->RichEdit1->menuTarget()), m_view.get()))
        say(nothingToKeep());
    ui->RichEdit1->showMarks();
}

void TForm1::KeepScene()
{
    if (!toggleKeepScene(*ui->RichEdit1->document(), lineAt(ui->RichEdit1->menuTarget()), m_view.get()))
        say(nothingToKeepScene());
    ui->RichEdit1->showMarks();
}

// The view is made the first time and kept for as long as the window lives; later calls only
// present it again.
void TForm1::ShowPlayersView()
{
    if (!m_playersView)
        m_playersView = std::make_unique<PlayersView>(*ui->RichEdit1);
    m_playersView->present();
}

void TForm1::RevealLine()
{
    if (!toggleRevealLine(*ui->RichEdit1->document(), lineAt(ui->RichEdit1->menuTarget())))
        say(nothingToReveal());
    ui->RichEdit1->showMarks();
}

void TForm1::RevealScene()
{
    if (!toggleRevealScene(*ui->RichEdit1->document(), lineAt(ui->RichEdit1->menuTarget())))
        say(nothingToRevealScene());
    ui->RichEdit1->showMarks();
}

void TForm1::RevealAll()
{
    revealAll(*ui->RichEdit1->document());
    ui->RichEdit1->showMarks();
}

void TForm1::HideAll()
{
    hideAll(*ui->RichEdit1->document());
    ui->RichEdit1->showMarks();
}

void TForm1::RollTheRestAgain()
{
    const RestRolled rest = rollTheRestAgain(*ui->RichEdit1->document(), core::processDice(), m_view.get());
    // Nothing rolled has two causes, and the count of kept lines tells them apart: 0 rolled with 5
    // kept says that everything is kept, 0 with 0 that there is nothing to roll.
    if (rest.rolled == 0)
        say(nothingToRollTheRest(rest.kept > 0));
    ui->RichEdit1->showMarks();
}

// A new note takes the place of the one shown, so two things to be said together must be joined
// into one message, as openFiles() does.
void TForm1::say(const QString& message)
{
    // For a few seconds only: a note about what just happened, not a state to clear by hand.
    m_note->show(message);
}

void TForm1::showList(std::size_t index)
{
    m_history->showList(index);
    const std::size_t shown = m_history->shownIndex();
    // Indexes start at 0 and the note counts from 1: index 2 of 7 reads "List 3 of 7".
    say(listShown(shown + 1, m_history->size(), m_history->name(shown)));
}

// True means go on. It asks only when the list shown was opened as plain lines: such a list came
// without the data that marks secrets, and those of one's own tables may then pass for public
// text. The size is tested first, as an empty history has no shown list to ask about. Callers ask
// before they build a copy or open a dialog.
bool TForm1::playersCopyMayGoOn()
{
    if (m_history->size() == 0 || !m_history->hasPlainLines(m_history->shownIndex()))
        return true;
    if (!m_plainLinesQuestion) {
        m_plainLinesQuestion = new CopyQuestion(this, QStringLiteral("Secrets of your own tables may show"),
                                                QStringLiteral("Click OK to make the players' copy"));
        m_plainLinesQuestion->setObjectName(QStringLiteral("frmPlainLines"));
    }
    return m_plainLinesQuestion->ask(QStringLiteral("This list was opened without its data"));
}

void TForm1::CopyForPlayers()
{
    if (!playersCopyMayGoOn())
        return;
    // With a selection only that part is copied, otherwise the whole list.
    const QTextCursor selection = ui->RichEdit1->textCursor();
    const auto copy =
        selection.hasSelection() ? playersCopy(selection) : playersCopy(*ui->RichEdit1->document());
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(clipboardData(*copy).release());
}

void TForm1::PrintPlayersCopy()
{
    if (!playersCopyMayGoOn())
        return;
    guarded([&] {
        QPrintDialog* dialog = PrintDialog1();
        // Set each time, because Button4Click() uses the same dialog under another title.
        dialog->setWindowTitle(QStringLiteral("Print Players' Copy"));
        // The copy is built only after the dialog has been accepted, and lives until
        // printDocument() returns.
        if (runPrintDialog(*dialog))
            printDocument(*playersCopy(*ui->RichEdit1->document()), *dialog->printer());
    });
}

void TForm1::SavePlayersCopy()
{
    if (!playersCopyMayGoOn())
        return;
    // Offered beside the game master's copy, under its name marked for the players: the file
    // the list shown was opened from, else the list last saved.
    const QString& opened = m_history->size() > 0 ? m_history->fileOf(m_history->shownIndex()) : QString();
    // m_lastPlayersName is offered as it is, being the name of a players' copy already; the other
    // names are marked by playersName() first. With no name known at all, the suggestion is made
    // from "List.rtf".
    const QString suggested = !opened.isEmpty()              ? playersName(saveNameFor(opened))
                              : !m_lastSaveName.isEmpty()    ? playersName(m_lastSaveName)
                              : !m_lastPlayersName.isEmpty() ? m_lastPlayersName
                                                             : playersName(QStringLiteral("List.rtf"));
    // m_lastPlayersName is passed to be written to, so the players' copies and the game master's
    // lists remember their names apart.
    saveThroughDialog(suggested, m_lastPlayersName, Copy::Players);
}

// offered is the name the dialog starts with. chosen receives the name picked as soon as the
// dialog is accepted, so it is remembered even when the question below is declined or the save
// fails.
void TForm1::saveThroughDialog(const QString& offered, QString& chosen, Copy copy)
{
    QFileDialog* dialog = SaveDialog1();
    // One dialog for both copies, titled for each, so that nobody saves the wrong one.
    dialog->setWindowTitle(copy == Copy::Players ? QStringLiteral("Save Players' Copy")
                                                 : QStringLiteral("Save As"));
    dialog->selectFile(offered);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    chosen = dialog->selectedFiles().constFirst();
    // The completed name is the one checked for secrets and written: a choice of "night" is looked
    // up and saved as "night.rtf", while chosen keeps it without the ending.
    const QString target = completedRtfName(chosen);
    // The game master's own list saved over asks nothing, as ever; a players' copy over a list
    // with secrets would lose them for good.
    if (copy == Copy::Players && holdsSecrets(target)) {
        if (!m_replaceQuestion) {
            m_replaceQuestion =
                new CopyQuestion(this, QStringLiteral("Its secrets will be lost for good"),
                                 QStringLiteral("Click OK to replace it with the players' copy"));
            m_replaceQuestion->setObjectName(QStringLiteral("frmReplaceSecrets"));
        }
        // Declining leaves the file as it is.
        if (!m_replaceQuestion->ask(QFileInfo(target).fileName() +
                                    QStringLiteral(" holds a list with secrets")))
            return;
    }
    guarded([&] { saveRtf(*ui->RichEdit1->document(), target, copy); });
}

void TForm1::OpenList()
{
    QFileDialog* dialog = OpenDialog2();
    if (dialog->exec() != QDialog::Accepted)
        return;
    openFiles(chosenFiles(*dialog));
}

// Serves both the open dialog and files dropped on the pane. With no files, or with all of them
// refused, it adds no note.
void TForm1::openFiles(const QStringList& files)
{
    int opened = 0, plain = 0;
    std::size_t secrets = 0;
    // What opened is said last, and must not hide that a list went to make room for it.
    QString dropped;
    // A second listener, beside the one addListActions() made. It writes to a local by reference,
    // so it has to be disconnected before this method returns.
    const QMetaObject::Connection droppedNote = connect(m_history.get(), &ListHistory::oldestDropped, this,
                                                        [&dropped](const QString& name) { dropped = name; });
    for (const QString& file : files) {
        // Each file on its own: one refused says why, and the others still come in.
        guarded([&] {
            OpenedList list = openList(file, ui->RichEdit1->document()->defaultFont());
            // Kept whole: a name relative to where the program started would be taken by the
            // save dialog as relative to whatever folder it shows by then.
            m_history->add(list.document.release(), QFileInfo(file).absoluteFilePath(), list.plainLines);
            // Counted only after the list is in the history: openList() or add() throwing skips
            // all three counts, so of three files with one refused the note speaks of two.
            ++opened;
            plain += list.plainLines ? 1 : 0;
            secrets += list.secretsFound;
        });
    }
    disconnect(droppedNote);
    const QString droppedToo = dropped.isEmpty() ? QString() : u' ' + oldestListDropped(dropped);
    // The name is read from the list shown, which relies on add() leaving the new list as the one
    // in the pane.
    if (opened == 1)
        say(listOpened(m_history->name(m_history->shownIndex()), plain > 0, secrets) + droppedToo);
    else if (opened > 1)
        say(listsOpened(opened, plain, secrets) + droppedToo);
}

void TForm1::LoadStreetTables()
{
    QFileDialog* dialog = OpenDialog1();
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QStringList files = chosenFiles(*dialog);
    if (files.isEmpty())
        return;
    // Encoded with QFile::encodeName(), because tablesLoaded() encodes the chosen names the same
    // way to match them with the files the tables came from. Another encoding here would leave
    // files out of the note.
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    // guarded() does not tell its caller about a failure, so this is set after load() to show that
    // it got through.
    bool loaded = false;
    // Regular files only: a FIFO or a device chosen here must not hold the window.
    guarded([&] {
        // All the files go in one call: a fault in one of them throws and leaves the tables in use
        // as they were.
        m_tables->load(paths, core::ReadRule::RegularOnly);
        loaded = true;
    });
    // Asks the tables and not the loaded flag: after a refused load, tables loaded earlier are
    // still in use, and the way back to the built-in ones must stay open.
    m_tableActions.builtIn->setEnabled(m_tables->anyLoaded());
    if (loaded) // a refused load has said why in its error box
        say(tablesLoaded(std::vector<QString>(files.cbegin(), files.cend()), *m_tables));
}

// The reference stays good across loads, since m_tables is made once and changed in place; whoever
// holds it sees the new tables.
const streetscene::StreetTables& TForm1::streetTables() const
{
    return m_tables->streets;
}

const pickpocket::ItemTables& TForm1::itemTables() const
{
    return m_tables->items;
}

void TForm1::UseBuiltInTables()
{
    m_tables->useBuiltIn();
    m_tableActions.builtIn->setEnabled(false);
    say(builtInTablesAgain());
}

void TForm1::FormCreate()
{
    m_document->clear(); // removes the placeholder text the form carries
    m_document->flush();
    // Seeded once, at the start. The runs and the commands that roll again then draw from this one
    // generator, each going on where the last one stopped.
    core::processDice().seed(core::clockSeed());
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window hidden and shown again stays where the user put it: only the first showing sizes
    // and centres it.
    if (m_shown)
        return;
    m_shown = true;
    centreOnScreen(*this);
    // Under a window manager the frame, not the client, is 696 x 510; it is known only once
    // the window is mapped and framed.
    whenFrameKnown(
        *this,
        [this] {
            // With a frame of 1 pixel left, right and below and 30 above, the client becomes 694 x
            // 479, which makes 696 x 510 with the frame.
            resize(kOuterSize.shrunkBy(windowHandle()->frameMargins()));
            centreOnScreen(*this);
        },
        [this] {
            const QRect outer = frameGeometry();
            // Without a screen the window's centre is compared with itself, so only the size
            // counts.
            const QPoint middle = screen() ? screen()->availableGeometry().center() : outer.center();
            // The size must match exactly, while the centre may be off by 2 pixels, across and
            // down added together: 1 and 1 passes, 2 and 1 does not. Centres are whole pixels, and
            // halving an odd length rounds.
            return outer.size() == kOuterSize && (outer.center() - middle).manhattanLength() <= 2;
        });
}

// Fetched from the host on each call, so each run takes the settings as they are when it starts.
core::Settings TForm1::settings() const
{
    return m_host.settings();
}

// Runs body at once and shows the message of anything derived from std::exception; other
// exceptions pass through. The document is flushed before the error box, so that what a run wrote
// before it failed is on the pane while the box is open. A caller that must know about a failure
// has to set a flag in body, as LoadStreetTables() does.
template <typename Body> void TForm1::guarded(Body body)
{
    try {
        body();
    } catch (const std::exception& error) {
        m_document->flush();
        m_host.showError(error.what());
    }
}

// The shared path of both runs. settings() is called inside guarded(), so a failure there is
// reported too, and the flush afterwards happens whether the run ended well or not.
template <typename Run> void TForm1::generate(Run run)
{
    guarded([&] { run(*m_document, settings(), core::processDice()); });
    m_document->flush();
}

void TForm1::Button9Click()
{
    if (m_host.frmClose()->exec() == QDialog::Accepted)
        QApplication::quit();
}

void TForm1::Button7Click()
{
    m_host.frmAbout()->exec();
}

void TForm1::Button1Click()
{
    generate([this](core::OutputDocument& document, const core::Settings& settings, core::Dice& dice) {
        // Takes the item tables as they are at the click: one's own where loaded, the built-in
        // ones otherwise.
        pickpocket::runWith(document, settings, dice, m_tables->items);
    });
}

void TForm1::Button4Click()
{
    guarded([&] {
        QPrintDialog* dialog = PrintDialog1();
        dialog->setWindowTitle(QStringLiteral("Print")); // one dialog for both copies, titled for each
        printList(*dialog, *ui->RichEdit1->document());
    });
}

void TForm1::Button10Click()
{
    m_host.frmConfig()->exec();
}

void TForm1::Button5Click()
{
    // A list opened from a file is offered under that file's name.
    const QString& opened = m_history->fileOf(m_history->shownIndex());
    // The file the shown list came from goes before the name last saved under. Either way the name
    // picked is kept in m_lastSaveName, which is offered for the next list that came from no file.
    saveThroughDialog(opened.isEmpty() ? m_lastSaveName : saveNameFor(opened), m_lastSaveName,
                      Copy::GameMaster);
}

void TForm1::Button6Click()
{
    // Anything but OK in the confirmation leaves the list as it is.
    if (m_host.frmConfirm()->exec() != QDialog::Accepted)
        return;
    m_document->clear();
    m_document->flush();
}

void TForm1::Button2Click()
{
    generate([this](core::OutputDocument& document, const core::Settings& settings, core::Dice& dice) {
        streetscene::run(document, settings, dice, m_tables->streets);
    });
}

void TForm1::Button3Click()
{
    showHelp(this, m_host.helpFile(), 10);
}
