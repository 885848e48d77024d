#include "app/PaneEdit.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/Paper.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <memory>
#include <vector>

QMenu* PaneEdit::createMenu(const QTextCursor& at)
{
    QMenu* menu = createStandardContextMenu();
    if (m_extension)
        m_extension(*menu, at);
    return menu;
}

void PaneEdit::keyPressEvent(QKeyEvent* event)
{
    // The Menu key, and Shift+F10 where the keyboard has none, open the menu at the text
    // cursor (Qt itself maps neither here).
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        // What is typed is the user's own, never a secret; an undo or redo brings back what
        // was there, secrets included, and a paste the secrets of the pane's own copy (which
        // insertFromMimeData sees to).
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
            event->matches(QKeySequence::Paste)) {
            QTextEdit::keyPressEvent(event);
            return;
        }
        // Typing goes in as the user's from its first character, so that what is typed on in
        // a row stays one step of undo; PublicInput sees to what comes in otherwise.
        const QString text = event->text();
        if (!text.isEmpty() && (text.front().isPrint() || text.front() == u'\r') &&
            !textCursor().hasSelection()) {
            QTextCharFormat format = currentCharFormat();
            if (isSecret(format) || !isUserText(format)) {
                format.clearProperty(kSecretProperty);
                format.setProperty(kUserTextProperty, true);
                setCurrentCharFormat(format);
            }
        }
        const PublicInput input(*document());
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const QPoint at = cursorRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
    contextMenuEvent(&menu);
}

void PaneEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const PublicInput input(*document());
    QTextEdit::inputMethodEvent(event);
}

QMimeData* PaneEdit::createMimeDataFromSelection() const
{
    return ownCopy(textCursor());
}

void PaneEdit::insertFromMimeData(const QMimeData* source)
{
    // Pasted and dropped text is public too, but for the secrets of a copy from the list itself.
    const int at = textCursor().selectionStart();
    const int before = document()->characterCount() - (textCursor().selectionEnd() - at);
    {
        const PublicInput input(*document());
        QTextEdit::insertFromMimeData(source);
    }
    const QByteArray secrets = source ? secretsOfPasted(*source) : QByteArray();
    if (!secrets.isEmpty())
        markSecretsAgain(*document(), at, document()->characterCount() - before, secrets);
}

void PaneEdit::mousePressEvent(QMouseEvent* event)
{
    const auto& navigate = event->button() == Qt::BackButton      ? m_back
                           : event->button() == Qt::ForwardButton ? m_forward
                                                                  : std::function<void()>();
    if (!navigate) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    navigate();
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

void PaneEdit::showMarks()
{
    viewport()->update();
}

void PaneEdit::paintEvent(QPaintEvent* event)
{
    // The band goes under the text, which Qt paints over the page, and the strokes and the
    // secrets' underline over it. Only the lines in view are looked at, so a list of any length
    // costs the same.
    std::vector<QRect> kept;
    std::vector<QRect> revealed;
    std::vector<QLine> secrets;
    const QRect area = event->rect();
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = cursorForPosition(QPoint(0, area.top())).block(); block.isValid();
         block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block).translated(-offset);
        if (rect.top() > area.bottom())
            break;
        const QRect row(0, qRound(rect.top()), viewport()->width(), qRound(rect.height()));
        if (isKept(block))
            kept.push_back(row);
        if (isRevealed(block))
            revealed.push_back(row);
        addSecretLines(block, offset, secrets);
    }
    if (!kept.empty()) {
        QPainter painter(viewport());
        for (const QRect& row : kept)
            painter.fillRect(row, keptBandColour());
    }
    QTextEdit::paintEvent(event);
    if (kept.empty() && revealed.empty() && secrets.empty())
        return;
    QPainter painter(viewport());
    constexpr int kStroke = 3; // within the page's margin, left of the text
    for (const QRect& row : kept)
        painter.fillRect(QRect(row.left(), row.top(), kStroke, row.height()), keptStrokeColour());
    for (const QRect& row : revealed)
        painter.fillRect(QRect(row.right() - kStroke, row.top(), kStroke, row.height()),
                         revealedStrokeColour());
    QPen dotted(secretMarkColour(), 1, Qt::DotLine);
    painter.setPen(dotted);
    for (const QLine& line : secrets)
        painter.drawLine(line);
}

void PaneEdit::addSecretLines(const QTextBlock& block, const QPoint& offset, std::vector<QLine>& lines) const
{
    // Under each secret part of the line, on each row of the line it takes, just below the text.
    const QTextLayout* text = block.layout();
    if (!text)
        return;
    const QPointF origin = text->position() - offset;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!isSecret(fragment.charFormat()))
            continue;
        const int from = fragment.position() - block.position();
        const int to = from + fragment.length();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine row = text->lineAt(i);
            const int start = std::max(from, row.textStart());
            const int end = std::min(to, row.textStart() + row.textLength());
            if (start >= end)
                continue;
            const int y = qRound(origin.y() + row.y() + row.ascent() + row.descent() / 2 + 1);
            lines.emplace_back(qRound(origin.x() + row.cursorToX(start)), y,
                               qRound(origin.x() + row.cursorToX(end)), y);
        }
    }
}

QStringList PaneEdit::droppedFiles(const QMimeData* data)
{
    // Files from a file manager come as local URLs; a link from a browser, or text with a URL
    // beside it, is text to drop into the list.
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

void PaneEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_openFiles && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QTextEdit::dragEnterEvent(event);
}

void PaneEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_openFiles && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QTextEdit::dragMoveEvent(event);
}

void PaneEdit::dropEvent(QDropEvent* event)
{
    const QStringList files = m_openFiles ? droppedFiles(event->mimeData()) : QStringList();
    if (files.isEmpty()) {
        QTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    m_openFiles(files);
}
