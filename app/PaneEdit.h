#pragma once

// The main window's pane: a rich-text edit whose context menu (right click, the Menu key,
// Shift+F10) the window adds its own entries to, above Qt's edit entries, for the line under
// the pointer (or at the text cursor, from the keyboard). It shows which lines are kept (see
// KeepLines.h) with a band and a stroke painted under the text, which lines the players see
// (Reveal.h) with a stroke at the right, and what they never see, the secret parts of lines,
// with a dotted underline: all painted, never part of the document.

#include <QTextCursor>
#include <QStringList>
#include <QTextEdit>

#include <functional>
#include <vector>

class QMenu;
class QTextBlock;

class PaneEdit final : public QTextEdit {
    Q_OBJECT

public:
    using QTextEdit::QTextEdit;

    // Adds the window's entries for the line at `at` to the top of the menu.
    using MenuExtension = std::function<void(QMenu& menu, const QTextCursor& at)>;
    void setMenuExtension(MenuExtension extension) { m_extension = std::move(extension); }

    // What the mouse's back and forward buttons do over the pane.
    void setMouseNavigation(std::function<void()> back, std::function<void()> forward)
    {
        m_back = std::move(back);
        m_forward = std::move(forward);
    }

    // What dropping files on the pane does: they are opened, not written into the list as
    // their names. A drop of text stays a drop of text.
    void setFileDrop(std::function<void(const QStringList& files)> open) { m_openFiles = std::move(open); }
    // The local files a drop carries, or none when it is no drop of files only.
    static QStringList droppedFiles(const QMimeData* data);

    // The menu as it would open at `at`, for tests and for the event below.
    QMenu* createMenu(const QTextCursor& at);

    // Paints the kept lines' marks again, after marks change with no change to the text.
    void showMarks();

    // Where the open menu was asked for; the text cursor when no menu is open.
    QTextCursor menuTarget() const { return m_menuOpen ? m_menuTarget : textCursor(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The dotted underline of the line's secret parts, in the viewport's coordinates.
    void addSecretLines(const QTextBlock& block, const QPoint& offset, std::vector<QLine>& lines) const;

    MenuExtension m_extension;
    std::function<void()> m_back;
    std::function<void()> m_forward;
    std::function<void(const QStringList&)> m_openFiles;
    QTextCursor m_menuTarget;
    bool m_menuOpen = false;
};
