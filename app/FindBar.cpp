/*
 * Looks for the field's text in the pane's document, selects one match at a time there and marks
 * those in sight. findAll fills the list of match positions, and the searching methods call it
 * first, so that they work on positions that fit the present text. select moves the pane's own
 * text cursor; refresh then checks that cursor, writes the count and redraws the marks. Edits only
 * mark the positions stale and, while the bar shows, start a timer that ends in refresh.
 */
#include "app/FindBar.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {

QColor matchColour()
{
    return QColor(255, 236, 139); // a marker's yellow
}

QColor currentColour()
{
    return QColor(255, 165, 60);
}

} // namespace

FindBar::FindBar(QTextEdit& pane)
    : QWidget(&pane), m_pane(pane), m_field(new QLineEdit(this)), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    m_field->setObjectName(QStringLiteral("FindText"));
    m_field->setPlaceholderText(QStringLiteral("Find"));
    m_field->setAccessibleName(QStringLiteral("Find"));
    m_field->setAccessibleDescription(QStringLiteral("What to find in the list"));
    m_field->setMinimumWidth(180);
    m_count->setObjectName(QStringLiteral("FindCount"));
    m_count->setAccessibleName(QStringLiteral("Matches"));
    m_count->setAccessibleDescription(QStringLiteral("Which match is selected, of how many"));
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("00000 of 00000")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_field);
    layout->addWidget(m_count);
    setAutoFillBackground(true);
    setFocusProxy(m_field);
    hide();

    // textEdited comes from the user's typing, not from setText, so open can fill the field
    // without moving the pane's cursor, and search has to call searchFromCursor itself.
    connect(m_field, &QLineEdit::textEdited, this, &FindBar::searchFromCursor);
    m_recount.setSingleShot(true);
    // Starting a running timer begins the 200 ms anew, so edits closer together than that cost one
    // pass, after the last.
    m_recount.setInterval(200);
    connect(&m_recount, &QTimer::timeout, this, &FindBar::refresh);
    m_field->installEventFilter(this);
    pane.installEventFilter(this); // to stay in its corner as it is resized
    connect(pane.verticalScrollBar(), &QScrollBar::valueChanged, this, &FindBar::highlight);
    connect(pane.horizontalScrollBar(), &QScrollBar::valueChanged, this, &FindBar::highlight);
}

void FindBar::open()
{
    const QTextCursor selection = m_pane.textCursor();
    const QString selected = selection.selectedText();
    // selectedText gives a paragraph break as U+2029; a selection with one in it leaves the
    // field's former text in place.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        m_field->setText(selected);
        m_stale = true;
    }
    place();
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
    // After show, since highlight draws nothing while the bar is hidden.
    refresh();
}

// The field's text and the matches stay, so findNext and findPrevious go on working with the bar
// hidden; go reopens it only when the field is empty.
void FindBar::close()
{
    hide();
    m_recount.stop();
    m_pane.setExtraSelections({});
    m_pane.setFocus(Qt::OtherFocusReason);
}

void FindBar::search(const QString& text)
{
    m_field->setText(text);
    searchFromCursor();
}

void FindBar::findNext()
{
    go(true);
}

void FindBar::findPrevious()
{
    go(false);
}

QString FindBar::status() const
{
    if (m_field->text().isEmpty())
        return {};
    if (m_at.empty())
        return QStringLiteral("No matches");
    return m_current == 0 ? QStringLiteral("%1 found").arg(m_at.size())
                          : QStringLiteral("%1 of %2").arg(m_current).arg(m_at.size());
}

std::size_t FindBar::matchCount()
{
    findAll();
    return m_at.size();
}

void FindBar::watch(QTextDocument* document)
{
    if (document == m_searched)
        return;
    if (m_searched)
        disconnect(m_searched, nullptr, this, nullptr);
    m_searched = document;
    m_stale = true;
    connect(document, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed == 0 && added == 0)
            return; // a format only
        m_stale = true;
        if (isVisible())
            m_recount.start();
    });
    // Without this a new document at the freed address would pass for the one already watched, and
    // its changes would go unnoticed.
    connect(document, &QObject::destroyed, this, [this] { m_searched = nullptr; });
}

void FindBar::findAll()
{
    watch(m_pane.document());
    const QString& wanted = m_field->text();
    if (!m_stale && wanted == m_for)
        return;
    m_for = wanted;
    m_stale = false;
    m_at.clear();
    m_current = 0;
    if (wanted.isEmpty())
        return;
    // The raw text is the document's, character for character, so that an index in it is a
    // position in the document; one pass finds every match.
    const QString text = m_searched->toRawText();
    // The search resumes behind each match, so matches never overlap: aa in aaaa is found at 0 and
    // 2, not at 1. Empty text must have returned above, as it would match at the same place for
    // ever.
    for (qsizetype at = text.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(wanted, at + wanted.size(), Qt::CaseInsensitive))
        m_at.push_back(int(at));
}

void FindBar::searchFromCursor()
{
    // As one types, the match grows where it stands: from the start of the selection on.
    findAll();
    if (m_at.empty()) {
        refresh();
        return;
    }
    const int from = m_pane.textCursor().selectionStart();
    const auto next = std::lower_bound(m_at.begin(), m_at.end(), from);
    select(next == m_at.end() ? 0 : std::size_t(next - m_at.begin()));
}

// With matches at 4, 20 and 50 and the one at 20 selected, forward looks from 21 and takes 50;
// backward finds 20 itself and steps back to 4. From 50 forward goes round to 4, and from 4
// backward to 50.
void FindBar::go(bool forward)
{
    if (!isVisible() && m_field->text().isEmpty()) {
        open();
        return;
    }
    findAll();
    if (m_at.empty()) {
        refresh();
        return;
    }
    const QTextCursor cursor = m_pane.textCursor();
    std::size_t index;
    if (forward) {
        // After the match selected, or the first after the text cursor.
        const int from = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
        const auto next = std::lower_bound(m_at.begin(), m_at.end(), from);
        index = next == m_at.end() ? 0 : std::size_t(next - m_at.begin());
    } else {
        const int before = cursor.selectionStart();
        const auto previous = std::lower_bound(m_at.begin(), m_at.end(), before);
        index = previous == m_at.begin() ? m_at.size() - 1 : std::size_t(previous - m_at.begin()) - 1;
    }
    select(index);
}

void FindBar::select(std::size_t index)
{
    QTextCursor match(m_searched);
    match.setPosition(m_at[index]);
    match.setPosition(m_at[index] + int(m_for.size()), QTextCursor::KeepAnchor);
    m_pane.setTextCursor(match);
    m_pane.ensureCursorVisible();
    // Counted from 1. The cursor has to be moved before refresh runs, which sets this back to 0
    // unless the cursor spans exactly this match.
    m_current = index + 1;
    refresh();
}

void FindBar::refresh()
{
    findAll();
    if (m_current > 0) {
        // The text cursor moved off the match since: no match is the current one.
        const QTextCursor cursor = m_pane.textCursor();
        if (cursor.selectionStart() != m_at[m_current - 1] ||
            cursor.selectionEnd() != m_at[m_current - 1] + int(m_for.size()))
            m_current = 0;
    }
    m_count->setText(status());
    highlight();
}

void FindBar::highlight()
{
    // Stale positions may lie past the end of the changed text, so the marks are dropped until
    // findAll has run again.
    if (!isVisible() || m_stale || m_at.empty() || m_searched != m_pane.document()) {
        if (!m_pane.extraSelections().isEmpty())
            m_pane.setExtraSelections({});
        return;
    }
    // The matches in sight only: a list may hold hundreds of thousands of them.
    const QRect view = m_pane.viewport()->rect();
    const int first = m_pane.cursorForPosition(view.topLeft()).block().position();
    const QTextBlock last = m_pane.cursorForPosition(view.bottomRight()).block();
    const int end = last.position() + last.length();
    QList<QTextEdit::ExtraSelection> marks;
    // Starts early by the length looked for, to take in a match that reaches into the first block:
    // with the block at 100 and 5 characters, from 95 on.
    for (auto at = std::lower_bound(m_at.begin(), m_at.end(), first - int(m_for.size()));
         at != m_at.end() && *at < end; ++at) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_searched);
        mark.cursor.setPosition(*at);
        mark.cursor.setPosition(*at + int(m_for.size()), QTextCursor::KeepAnchor);
        const bool current = m_current > 0 && std::size_t(at - m_at.begin()) == m_current - 1;
        mark.format.setBackground(current ? currentColour() : matchColour());
        marks << mark;
    }
    m_pane.setExtraSelections(marks);
}

void FindBar::place()
{
    adjustSize();
    // geometry, not rect: the bar is a child of the pane, not of its viewport, so it needs the
    // viewport's place within the pane. A right edge at 599 and a bar 250 wide give x = 345.
    const QRect view = m_pane.viewport()->geometry();
    move(view.right() - width() - 4, view.top() + 4);
}

// Returning true ends the event here, so the keys handled never reach the pane or the field; a
// resize is passed on.
bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_pane && event->type() == QEvent::Resize) {
        place();
        highlight();
    } else if (watched == &m_pane && event->type() == QEvent::KeyPress && isVisible() &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close(); // from the pane too, where F3 has taken the reader
        return true;
    } else if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            go(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
