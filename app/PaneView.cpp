#include "app/PaneView.h"

#include "app/PaneZoom.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

QTextDocument& PaneView::shown() const
{
    return *m_pane.document();
}

void PaneView::show(QTextDocument& document)
{
    // Given a document, the pane makes its layout, which lays the text out at once, then sets
    // the document's text option and page size, each of which lays it out again from the top:
    // three layouts of the list's first screens, where loading text into the pane makes one.
    // With the pane's own option it has none to set, and with no page size yet the first
    // layout waits for the pane's.
    document.setDefaultTextOption(m_pane.document()->defaultTextOption());
    document.setPageSize(QSizeF(0, 0));
    m_pane.setDocument(&document);
    // A zoomed pane shows the next list at the same zoom.
    if (PaneZoom* zoom = PaneZoom::of(m_pane))
        zoom->apply();
}

QObject& PaneView::owner()
{
    return m_pane;
}

ListView::Place PaneView::place() const
{
    const QTextCursor cursor = m_pane.textCursor();
    return Place{cursor.anchor(), cursor.position(), m_pane.horizontalScrollBar()->value(),
                 m_pane.verticalScrollBar()->value()};
}

void PaneView::setPlace(const Place& place)
{
    QTextDocument& document = shown();
    const int last = document.characterCount() - 1;
    QTextCursor cursor(&document);
    cursor.setPosition(std::clamp(place.anchor, 0, last));
    cursor.setPosition(std::clamp(place.position, 0, last), QTextCursor::KeepAnchor);
    m_pane.setTextCursor(cursor);
    m_pane.horizontalScrollBar()->setValue(place.horizontal);
    m_pane.verticalScrollBar()->setValue(place.vertical);
}
