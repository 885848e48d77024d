#include "app/pane/PaneDocument.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/Paper.h"
#include "app/pane/ListHistory.h"
#include "app/pane/ListView.h"
#include "app/pane/PaneSecrets.h"
#include "app/core/Error.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

PaneDocument::PaneDocument(ListView& view, std::size_t capacity) : m_view(view), m_capacity(capacity) {}

QTextCharFormat PaneDocument::charFormat(int size, core::Colour colour)
{
    // Only what differs from the pane's own font ("Comic Sans MS", 10 points) is set: a plain
    // line then carries no format of its own and is written as fast as plain text.
    QTextCharFormat format;
    if (size != core::kBaseSize)
        format.setFontPointSize(size);
    if (colour == core::Colour::Red) {
        format.setForeground(paperRed());
    } else if (colour != core::Colour::Default) {
        const core::ColourNames& rgb = core::namesOf(colour);
        format.setForeground(QColor(rgb.red, rgb.green, rgb.blue));
    }
    return format;
}

void PaneDocument::clear()
{
    m_fresh = true;
    m_pieces.clear();
    m_origins.clear();
    m_open.clear();
    m_pending = 0;
    resetFormat();
}

void PaneDocument::reserveRoom(std::size_t more)
{
    if (m_fresh) {
        m_committed = 0;
    } else if (m_pending == 0 && m_open.empty()) {
        // The pane ends in an empty paragraph, which holds no line of ours.
        const auto inPane = static_cast<std::size_t>(m_view.shown().characterCount());
        m_committed = inPane > 0 ? inPane - 1 : 0;
    }
    const std::size_t used = m_committed + m_pending;
    if (used > m_capacity || m_open.size() + more + 1 > m_capacity - used)
        throw core::Error(core::capacityMessage(m_capacity));
}

void PaneDocument::appendText(std::string_view text)
{
    reserveRoom(text.size());
    m_open += text;
}

void PaneDocument::writeLine(std::string_view text, core::Secrets secrets)
{
    reserveRoom(text.size());
    if (m_pieces.empty() || m_pieces.back().size != currentSize() ||
        m_pieces.back().colour != currentColour())
        m_pieces.push_back(Piece{currentSize(), currentColour(), {}});
    std::string& piece = m_pieces.back().text;
    // Each line but the first of a flush begins with the paragraph break before it: the break
    // then takes the line's own format, and so does the paragraph it opens, which is what
    // gives a blank line its size.
    if (m_pending > 0)
        piece += '\n';
    piece += m_open;
    for (const core::Span& secret : secrets)
        m_pieces.back().secrets.push_back({piece.size() + secret.begin, piece.size() + secret.end});
    piece += text;
    m_pending += m_open.size() + text.size() + 1;
    m_open.clear();
    m_origins.push_back(currentOrigin());
}

void PaneDocument::write(QTextDocument& document) const
{
    if (m_pieces.empty())
        return;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const QTextCharFormat first = charFormat(m_pieces.front().size, m_pieces.front().colour);
    if (!cursor.block().text().isEmpty())
        cursor.insertText(QStringLiteral("\n"), first); // typed text without a break of its own
    cursor.setBlockCharFormat(first);
    // A list has a few kinds of line; each kind's format is made once, and a format used again
    // is found again in the document's own at once (it keeps its key).
    struct Made {
        int size;
        core::Colour colour;
        QTextCharFormat format;
    };
    std::vector<Made> made;
    const QTextCharFormat* format = &first;
    for (const Piece& piece : m_pieces) {
        auto kind = std::find_if(made.begin(), made.end(), [&](const Made& m) {
            return m.size == piece.size && m.colour == piece.colour;
        });
        if (kind == made.end())
            kind =
                made.insert(made.end(), Made{piece.size, piece.colour, charFormat(piece.size, piece.colour)});
        format = &kind->format;
        insertWithSecrets(cursor, piece.text, piece.secrets, *format);
    }
    cursor.insertText(QStringLiteral("\n"), *format); // the pane ends after a line break
    cursor.endEditBlock();
}

void PaneDocument::keepOrigins(QTextDocument& document, int firstBlock) const
{
    QTextBlock block = document.findBlockByNumber(firstBlock);
    for (const core::Origin& origin : m_origins) {
        if (!block.isValid())
            break;
        block.setUserData(new LineOrigin(origin));
        block = block.next();
    }
}

void PaneDocument::flush()
{
    if (m_fresh) {
        // A new list is written into a document of its own that then replaces the one shown:
        // the pane lays it out lazily from the top, as it does text loaded at once, rather
        // than all of it at the end where its caret would otherwise have ridden along.
        QTextDocument* old = &m_view.shown();
        const bool ours = old->parent() == &m_view.owner(); // the view's first document is its own
        auto* document = new QTextDocument(&m_view.owner());
        document->setDefaultFont(old->defaultFont());
        document->setUndoRedoEnabled(false); // a generated list is not undone keystroke by keystroke
        write(*document);
        keepOrigins(*document, 0);
        keepOriginsWithTheirText(*document);
        document->setUndoRedoEnabled(true);
        new GeneratedList(*document, std::move(m_pieces));
        if (m_history) {
            m_history->add(document); // the list it replaces is kept there
        } else {
            m_view.show(*document);
            if (ours)
                delete old;
        }
        m_fresh = false;
    } else if (!m_pieces.empty()) {
        QTextDocument* document = &m_view.shown();
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        const QTextBlock last = document->lastBlock();
        const int first = last.blockNumber() + (last.text().isEmpty() ? 0 : 1);
        write(*document);
        keepOrigins(*document, first);
        document->setUndoRedoEnabled(undo);
    }
    m_pieces.clear();
    m_origins.clear();
    m_pending = 0;
}
