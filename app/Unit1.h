#pragma once

// The main window. Data flows one way: the settings (held by the configuration dialog) feed
// a generator, the generator writes into the document, the document is the pane, and the
// pane is what gets printed and saved. The generators live in their own libraries and see
// only the document, the settings and the dice; the handlers here read the settings, call a
// run or a command and report an error, nothing more.

#include "app/pane/PaneDocument.h"
#include "app/pane/PaneSecrets.h"
#include "app/core/Settings.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class CopyQuestion;
class ListHistory;
class MainWindowHost;
class FindBar;
class PaneView;
class PaneZoom;
class PlayersView;
class StatusNote;
class QAction;
class QFileDialog;
class QMenu;
class QTextCursor;
class QTextDocument;
class QPrintDialog;
class QPrinter;

namespace Ui {
class TForm1;
}

namespace streetscene {
class StreetTables;
}
namespace pickpocket {
class ItemTables;
}
struct TablesInUse;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(MainWindowHost& host, QWidget* parent = nullptr);
    ~TForm1() override;

    PaneDocument& document() { return *m_document; }

    void FormCreate();
    void Button9Click();
    void Button7Click();
    void Button1Click();
    void Button4Click();
    void Button10Click();
    void Button5Click();
    void Button6Click();
    void Button2Click();
    void Button3Click();

    // Rolling one line or one scene of the list again: the pane's context menu offers these
    // on the line under the pointer, and Ctrl+R and Ctrl+Shift+R on the line at the text
    // cursor. They do nothing where the menu would offer nothing.
    void RollLineAgain();
    void RollSceneAgain();
    QAction* rollLineAction() const { return m_line.rollLine; }
    QAction* rollSceneAction() const { return m_line.rollScene; }

    // Keeping what the game master likes: Keep This Item / Element (Ctrl+K, on a scene's title
    // its scene) and Keep This Scene (Ctrl+Shift+K) mark the line or the scene kept, the same
    // again lets go; Roll the Rest Again (Ctrl+Alt+R) rolls everything of the list not kept.
    void KeepLine();
    void KeepScene();
    void RollTheRestAgain();
    QAction* keepLineAction() const { return m_line.keepLine; }
    QAction* keepSceneAction() const { return m_line.keepScene; }
    QAction* rollRestAction() const { return m_line.rollRest; }

    // The lists of this session: Previous List (Alt+Left) and Next List (Alt+Right), in the
    // pane's menu, and the mouse's back and forward buttons over the pane.
    ListHistory& history() { return *m_history; }
    StatusNote& statusNote() { return *m_note; }
    QAction* previousListAction() const { return m_lists.previous; }
    QAction* nextListAction() const { return m_lists.next; }
    // Shows another list of the session and says in the status bar which one it is.
    void showList(std::size_t index);

    // The players' copy: the list without the game master's secrets, to the clipboard (the
    // selection, or all of it), to the printer or to a file, from the pane's menu or by
    // Ctrl+Shift+C, Ctrl+Shift+P and Ctrl+Shift+S. Of a list that came from a file without the
    // program's data each asks first, for a secret of a table of one's own is not known there;
    // and a players' copy never replaces a list with secrets without asking.
    void CopyForPlayers();
    void PrintPlayersCopy();
    void SavePlayersCopy();
    QAction* copyForPlayersAction() const { return m_players.copy; }
    QAction* printPlayersAction() const { return m_players.print; }
    QAction* savePlayersAction() const { return m_players.save; }

    // The players' view (Show Players' View, F12, in the Players' Copy submenu): a window of its
    // own with what the players may see, made on first use. What it shows below the headings is
    // revealed by Reveal This Item / Element (Ctrl+E, on a scene's title its scene) and Reveal
    // This Scene (Ctrl+Shift+E), the same again hides it, and Reveal All (Ctrl+Alt+E) and Hide
    // All (Ctrl+Alt+H); each is one step of undo.
    void ShowPlayersView();
    void RevealLine();
    void RevealScene();
    void RevealAll();
    void HideAll();
    PlayersView* playersView() const { return m_playersView.get(); }
    QAction* showPlayersViewAction() const { return m_players.showView; }
    QAction* revealLineAction() const { return m_players.revealLine; }
    QAction* revealSceneAction() const { return m_players.revealScene; }
    QAction* revealAllAction() const { return m_players.revealAll; }
    QAction* hideAllAction() const { return m_players.hideAll; }

    // Open List... (Ctrl+O, in the Lists submenu): saved lists back as lists of the session, at
    // the newest end, alive (see app/pane/OpenList.h). The files given to the program and the
    // files dropped on the pane come in the same way, in order; a file refused says why in the
    // error box and the others still come in. The status bar says what opened.
    void OpenList();
    void openFiles(const QStringList& files);
    QAction* openListAction() const { return m_lists.open; }

    // Tables of the game master's own for this session: Load Tables... (Ctrl+Shift+O) reads one
    // or more table files, street tables and pocket item tables, each in place of the built-in
    // table it names, and Use Built-in Tables goes back to the program's own. Nothing of it is
    // kept after the program ends; a fault in any file is reported and then nothing is loaded.
    void LoadStreetTables();
    void UseBuiltInTables();
    const streetscene::StreetTables& streetTables() const;
    const pickpocket::ItemTables& itemTables() const;
    QAction* loadTablesAction() const { return m_tableActions.load; }
    QAction* builtInTablesAction() const { return m_tableActions.builtIn; }

    // Zoom In (Ctrl++), Zoom Out (Ctrl+-) and Actual Size (Ctrl+0), in the pane's Zoom submenu,
    // and Ctrl+wheel over the pane: what the pane shows only, never the list (app/PaneZoom.h).
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    PaneZoom& zoom() { return *m_zoom; }
    QAction* zoomInAction() const { return m_zoomActions.in; }
    QAction* zoomOutAction() const { return m_zoomActions.out; }
    QAction* actualSizeAction() const { return m_zoomActions.actual; }

    // Find... (Ctrl+F) opens the find bar over the pane; Find Next (F3) and Find Previous
    // (Shift+F3), in the pane's Find submenu, go from match to match (app/FindBar.h).
    void Find();
    void FindNext();
    void FindPrevious();
    FindBar& findBar() { return *m_findBar; }
    QAction* findAction() const { return m_findActions.find; }
    QAction* findNextAction() const { return m_findActions.next; }
    QAction* findPreviousAction() const { return m_findActions.previous; }

    // Print Preview... (Ctrl+Alt+P) and Print Preview of Players' Copy... (Ctrl+Alt+Shift+P), in
    // the pane's Print Preview submenu: the pages Print Current List and Print Players' Copy
    // make, on the printer chosen last, and printed from there as they print them.
    void PrintPreview();
    void PreviewPlayersCopy();
    QAction* printPreviewAction() const { return m_previewActions.list; }
    QAction* previewPlayersAction() const { return m_previewActions.players; }

    // Export List... (Ctrl+Shift+X, in the Lists submenu) and Export Players' Copy...
    // (Ctrl+Alt+Shift+X, in the Players' Copy submenu): the list shown as Markdown or plain
    // text, by the file type chosen in the dialog, as vellmarch-roll writes it.
    void ExportList();
    void ExportPlayersCopy();
    QAction* exportListAction() const { return m_lists.exportList; }
    QAction* exportPlayersAction() const { return m_players.exportCopy; }
    QFileDialog* ExportDialog1();

    // The standard dialogs, made on first use (building them reaches the printing system and
    // the file system) and kept, with their choices (the printer, the name last given).
    QPrintDialog* PrintDialog1();
    QFileDialog* SaveDialog1();
    QFileDialog* OpenDialog1();
    QFileDialog* OpenDialog2(); // Open List...

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::Settings settings() const;

    // The window's commands as actions with their shortcuts, each doing what its button does,
    // by the menu that offers them.
    void addCommands();
    void addButtonShortcuts();
    void addLineActions();
    void addListActions();
    void addPlayersActions();
    void addTableActions();
    void addZoomActions();
    void addFindActions();
    void addPreviewActions();
    void exportThroughDialog(Copy copy);
    void previewList(const QTextDocument& document, const QString& title);
    void showPreviousList();
    void showNextList();
    void addRollEntries(QMenu& menu, const QTextCursor& at);
    void addListEntries(QMenu& menu, const QTextCursor& at);
    QList<QAction*> listsEntries(QMenu& menu);
    QList<QAction*> playersEntries(QMenu& menu, const QTextCursor& at);
    QList<QAction*> tablesEntries(QMenu& menu);
    QAction* addCommand(const QString& text, const char* name, const QKeySequence& keys,
                        void (TForm1::*handler)());
    QAction* addPlainAction(const QString& text, const char* name, void (TForm1::*handler)());

    // The save dialog offering a name, then the pane, or its players' copy, saved under the
    // name chosen, which is kept in chosen.
    void saveThroughDialog(const QString& offered, QString& chosen, Copy copy);

    // A note in the status bar for a few seconds.
    void say(const QString& message);

    // Before a players' copy of the list shown: true to go on.
    bool playersCopyMayGoOn();

    // Runs a handler's body; an error ends it with the standard error report, and what was
    // written before the error stays in the pane.
    template <typename Body> void guarded(Body body);

    // Runs one generator into the pane.
    template <typename Run> void generate(Run run);

    MainWindowHost& m_host;
    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<PaneView> m_view; // the pane as what the lists are shown in
    std::unique_ptr<PaneDocument> m_document;
    std::unique_ptr<ListHistory> m_history; // goes before the pane it shows its lists in
    std::unique_ptr<StatusNote> m_note;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    QFileDialog* m_openDialog = nullptr;
    QFileDialog* m_openListDialog = nullptr;
    QFileDialog* m_exportDialog = nullptr;
    std::unique_ptr<TablesInUse> m_tables;
    CopyQuestion* m_plainLinesQuestion = nullptr; // made on first use, kept
    CopyQuestion* m_replaceQuestion = nullptr;
    // The window's actions by the menu that offers them; the buttons' own shortcuts need none.
    struct LineActions { // the pane's menu, on the line
        QAction* rollLine = nullptr;
        QAction* rollScene = nullptr;
        QAction* keepLine = nullptr;
        QAction* keepScene = nullptr;
        QAction* rollRest = nullptr;
    } m_line;
    struct ListActions { // Lists
        QAction* open = nullptr;
        QAction* exportList = nullptr;
        QAction* previous = nullptr;
        QAction* next = nullptr;
    } m_lists;
    struct PlayersActions { // Players' Copy
        QAction* showView = nullptr;
        QAction* revealLine = nullptr;
        QAction* revealScene = nullptr;
        QAction* revealAll = nullptr;
        QAction* hideAll = nullptr;
        QAction* copy = nullptr;
        QAction* print = nullptr;
        QAction* save = nullptr;
        QAction* exportCopy = nullptr;
    } m_players;
    struct TableActions { // Tables
        QAction* load = nullptr;
        QAction* builtIn = nullptr;
    } m_tableActions;
    struct ZoomActions { // Zoom
        QAction* in = nullptr;
        QAction* out = nullptr;
        QAction* actual = nullptr;
    } m_zoomActions;
    PaneZoom* m_zoom = nullptr; // the pane's own
    struct FindActions {        // Find
        QAction* find = nullptr;
        QAction* next = nullptr;
        QAction* previous = nullptr;
    } m_findActions;
    FindBar* m_findBar = nullptr; // over the pane, its child
    struct PreviewActions {       // Print Preview
        QAction* list = nullptr;
        QAction* players = nullptr;
    } m_previewActions;
    QString m_lastSaveName;    // as the user gave it, before ".rtf" is added
    QString m_lastPlayersName; // the same for the players' copy
    bool m_shown = false;
    std::unique_ptr<PlayersView> m_playersView; // goes first, before the pane it follows
};
