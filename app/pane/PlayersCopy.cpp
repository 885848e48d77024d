#include "app/pane/PlayersCopy.h"

#include "app/pane/PaneDocument.h"
#include "app/pane/PaneReader.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <vector>

namespace {

// Paragraphs into a document, written as the pane writes a list: stretches of one format in
// one insertion, each paragraph but the first opened by the break before it in its own
// format, which gives a blank line its height.
class DocumentBuilder final : public ParagraphSink {
public:
    explicit DocumentBuilder(QTextDocument& document) : m_cursor(&document) {}

    void run(QStringView text, int size, core::Colour colour) override
    {
        begin(size, colour);
        piece(size, colour).append(text);
    }
    void run(std::string_view utf8, int size, core::Colour colour) override
    {
        begin(size, colour);
        piece(size, colour).append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    void endParagraph(int size, core::Colour colour) override
    {
        begin(size, colour);
        m_open = false;
    }

    // Writes what is gathered; with a last line break when the source ended in one.
    void finish(bool lastBreak)
    {
        if (lastBreak && m_paragraphs > 0)
            piece(m_size, m_colour).append(QChar(u'\n'));
        flush();
    }

private:
    void begin(int size, core::Colour colour)
    {
        if (m_open)
            return;
        m_open = true;
        if (m_paragraphs++ == 0)
            m_cursor.setBlockCharFormat(PaneDocument::charFormat(size, colour));
        else
            piece(size, colour).append(QChar(u'\n'));
    }
    QString& piece(int size, core::Colour colour)
    {
        if (size != m_size || colour != m_colour) {
            flush();
            m_size = size;
            m_colour = colour;
        }
        return m_text;
    }
    void flush()
    {
        if (!m_text.isEmpty())
            m_cursor.insertText(m_text, PaneDocument::charFormat(m_size, m_colour));
        m_text.clear();
    }

    QTextCursor m_cursor;
    QString m_text;
    int m_size = core::kBaseSize;
    core::Colour m_colour = core::Colour::Default;
    int m_paragraphs = 0;
    bool m_open = false;
};

std::unique_ptr<QTextDocument> emptyLike(const QTextDocument& pane)
{
    auto copy = std::make_unique<QTextDocument>();
    copy->setDefaultFont(pane.defaultFont());
    copy->setUndoRedoEnabled(false);
    return copy;
}

// Whether the document ends in a line break: its last block is empty, after another.
bool endsInBreak(const QTextDocument& document)
{
    return document.blockCount() > 1 && document.lastBlock().length() == 1;
}

} // namespace

std::unique_ptr<QTextDocument> playersCopy(const QTextDocument& pane)
{
    auto copy = emptyLike(pane);
    DocumentBuilder builder(*copy);
    readPane(pane, builder, Copy::Players);
    builder.finish(endsInBreak(pane));
    return copy;
}

std::unique_ptr<QTextDocument> playersCopy(const QTextCursor& selection)
{
    // The selection keeps its formats, the secrets' mark among them, in a document of its own.
    const QTextDocument& pane = *selection.document();
    const auto selected = emptyLike(pane);
    QTextCursor(selected.get()).insertFragment(QTextDocumentFragment(selection));
    return playersCopy(*selected);
}

std::unique_ptr<QMimeData> clipboardData(const QTextDocument& copy)
{
    auto data = std::make_unique<QMimeData>();
    data->setHtml(copy.toHtml());
    data->setText(copy.toPlainText());
    return data;
}
