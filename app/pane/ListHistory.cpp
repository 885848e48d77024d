#include "app/pane/ListHistory.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

ListHistory::ListHistory(QTextEdit& pane, std::size_t maxLists, std::size_t maxCharacters)
    : m_pane(pane), m_maxLists(std::max<std::size_t>(maxLists, 1)), m_maxCharacters(maxCharacters)
{
}

ListHistory::~ListHistory()
{
    // The pane must not go on showing a document that goes with this history.
    if (!m_lists.empty() && m_pane.document()->parent() == this)
        m_pane.setDocument(new QTextDocument(&m_pane));
}

void ListHistory::keepPlace()
{
    if (m_lists.empty())
        return;
    Kept& shown = m_lists[m_shown];
    const QTextCursor cursor = m_pane.textCursor();
    shown.anchor = cursor.anchor();
    shown.position = cursor.position();
    shown.horizontal = m_pane.horizontalScrollBar()->value();
    shown.vertical = m_pane.verticalScrollBar()->value();
}

void ListHistory::add(QTextDocument* document)
{
    keepPlace();
    document->setParent(this);
    // An empty list at the newest end (the pane at start, a Clear) is no list to go back to
    // once another follows it.
    QTextDocument* dropped = nullptr;
    if (!m_lists.empty() && m_lists.back().document->isEmpty()) {
        dropped = m_lists.back().document;
        m_lists.pop_back();
    }
    m_lists.push_back(Kept{document});
    m_shown = m_lists.size() - 1;
    m_pane.setDocument(document);
    delete dropped; // not before the pane has let go of it
    bound();
    emit changed();
}

void ListHistory::bound()
{
    // The oldest go first; the one shown, the newest, never.
    std::size_t characters = 0;
    for (const Kept& kept : m_lists)
        characters += std::size_t(kept.document->characterCount());
    while (m_shown > 0 && (m_lists.size() > m_maxLists || characters > m_maxCharacters)) {
        characters -= std::size_t(m_lists.front().document->characterCount());
        delete m_lists.front().document;
        m_lists.erase(m_lists.begin());
        --m_shown;
    }
}

void ListHistory::show(std::size_t index)
{
    if (index >= m_lists.size() || index == m_shown)
        return;
    keepPlace();
    m_shown = index;
    const Kept& kept = m_lists[index];
    m_pane.setDocument(kept.document);
    QTextCursor cursor(kept.document);
    cursor.setPosition(std::min(kept.anchor, kept.document->characterCount() - 1));
    cursor.setPosition(std::min(kept.position, kept.document->characterCount() - 1), QTextCursor::KeepAnchor);
    m_pane.setTextCursor(cursor);
    m_pane.horizontalScrollBar()->setValue(kept.horizontal);
    m_pane.verticalScrollBar()->setValue(kept.vertical);
    emit changed();
}

void ListHistory::showPrevious()
{
    if (hasPrevious())
        show(m_shown - 1);
}

void ListHistory::showNext()
{
    if (hasNext())
        show(m_shown + 1);
}
