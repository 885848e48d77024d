#include "app/pane/PlayersCopy.h"

#include "app/pane/PaneDocument.h"
#include "app/pane/PaneReader.h"

#include "app/core/Secrets.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <vector>

namespace {

// Hands the players' runs on, holding back the blanks at the end of what has come of a line
// until the line goes on or ends: they go only where a secret that ended the line was left
// out. The rest passes straight through, so a long list costs no more than before.
class PlayersLineEnds final : public ParagraphSink {
public:
    PlayersLineEnds(const QTextDocument& pane, ParagraphSink& sink) : m_pane(pane), m_sink(sink) {}

    void run(QStringView text, int size, core::Colour colour) override
    {
        const qsizetype kept = withoutEndBlanks(text);
        if (kept > 0) {
            release();
            m_sink.run(text.first(kept), size, colour);
        }
        if (kept < text.size())
            m_held.push_back({text.sliced(kept).toString(), size, colour});
    }
    void run(std::string_view utf8, int size, core::Colour colour) override
    {
        const std::size_t kept = withoutEndBlanks(utf8);
        if (kept > 0) {
            release();
            m_sink.run(utf8.substr(0, kept), size, colour);
        }
        if (kept < utf8.size()) // blanks are ASCII: the same in UTF-16
            m_held.push_back(
                {QString::fromLatin1(utf8.data() + kept, qsizetype(utf8.size() - kept)), size, colour});
    }
    void endParagraph(int size, core::Colour colour) override
    {
        // Each paragraph read is a block of the pane, in order.
        if (!m_held.empty() && !endsInSecret(m_pane.findBlockByNumber(m_paragraph)))
            release();
        m_held.clear();
        m_sink.endParagraph(size, colour);
        ++m_paragraph;
    }

private:
    static qsizetype withoutEndBlanks(QStringView text)
    {
        qsizetype end = text.size();
        while (end > 0 && core::isBlank(text[end - 1].unicode()))
            --end;
        return end;
    }
    static std::size_t withoutEndBlanks(std::string_view text)
    {
        std::size_t end = text.size();
        while (end > 0 && core::isBlank(static_cast<unsigned char>(text[end - 1])))
            --end;
        return end;
    }
    static bool endsInSecret(const QTextBlock& block)
    {
        bool secret = false;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            secret = isSecret(it.fragment().charFormat());
        return secret;
    }
    void release()
    {
        for (const Held& held : m_held)
            m_sink.run(QStringView(held.text), held.size, held.colour);
        m_held.clear();
    }

    struct Held {
        QString text;
        int size;
        core::Colour colour;
    };
    const QTextDocument& m_pane;
    ParagraphSink& m_sink;
    std::vector<Held> m_held;
    int m_paragraph = 0;
};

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

void readForPlayers(const QTextDocument& pane, ParagraphSink& sink)
{
    PlayersLineEnds players(pane, sink);
    readPane(pane, players, Copy::Players);
}

std::unique_ptr<QTextDocument> playersCopy(const QTextDocument& pane)
{
    auto copy = emptyLike(pane);
    DocumentBuilder builder(*copy);
    readForPlayers(pane, builder);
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
