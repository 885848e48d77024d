#include "app/pane/PaneReader.h"

#include "app/pane/GeneratedList.h"
#include "app/core/Secrets.h"

#include <QTextBlock>

#include <vector>

namespace {

// Hands the players' runs on, holding back the blanks at the end of what has come of a line
// until the line goes on or ends: they go only where a secret that ended the line was left
// out. The rest passes straight through, so a long list costs no more than before.
class PlayersLineEnds final : public ParagraphSink {
public:
    PlayersLineEnds(const QTextDocument& pane, ParagraphSink& sink, int first = 0)
        : m_pane(pane), m_sink(sink), m_paragraph(first)
    {
    }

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
    int m_paragraph;
};

// From the mirror where there is one, else from the document.
void readLines(const QTextDocument& pane, ParagraphSink& sink, Copy copy)
{
    if (const GeneratedList* list = GeneratedList::of(pane))
        list->read(pane, sink, copy);
    else
        readDocument(pane, sink, copy);
}

} // namespace

void readPane(const QTextDocument& pane, ParagraphSink& sink, Copy copy)
{
    if (copy == Copy::Players) {
        PlayersLineEnds players(pane, sink);
        readLines(pane, players, copy);
    } else {
        readLines(pane, sink, copy);
    }
}

void readPlayersBlocks(const QTextDocument& pane, int first, int count, ParagraphSink& sink)
{
    PlayersLineEnds players(pane, sink, first);
    BlockReader reader(pane);
    QTextBlock block = pane.findBlockByNumber(first);
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        reader.read(block, players, Copy::Players);
}

std::vector<core::Paragraph> paragraphsOf(const QTextDocument& pane, Copy copy)
{
    return collectParagraphs([&](ParagraphSink& sink) { readPane(pane, sink, copy); });
}
