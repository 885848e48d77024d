#include "app/PaneEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

QMenu* PaneEdit::createMenu(const QTextCursor& at)
{
    QMenu* menu = createStandardContextMenu();
    if (m_extension)
        m_extension(*menu, at);
    return menu;
}

void PaneEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    // From the keyboard the menu opens at the text cursor and acts on its line.
    const QPoint at = keyboard ? cursorRect().center() : event->pos();
    m_menuTarget = keyboard ? textCursor() : cursorForPosition(at);
    const std::unique_ptr<QMenu> menu(createMenu(m_menuTarget));
    m_menuOpen = true;
    menu->exec(keyboard ? viewport()->mapToGlobal(at) : event->globalPos());
    m_menuOpen = false;
}
