#include "app/pane/GeneratedList.h"

#include "app/pane/DocumentReader.h"
#include "app/pane/LineOrigin.h"
#include "app/pane/Logging.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

GeneratedList::GeneratedList(QTextDocument& document, std::vector<Piece> pieces,
                             const std::vector<std::size_t>& fromDocument)
    : QObject(&document), m_document(document)
{
    std::size_t total = 0, lines = 1;
    for (const Piece& piece : pieces) {
        total += piece.text.size();
        lines += std::size_t(std::count(piece.text.begin(), piece.text.end(), '\n'));
    }
    m_text.reserve(total);
    m_lines.reserve(lines + 1);
    bool first = true;
    for (const Piece& piece : pieces) {
        std::string_view rest = piece.text;
        if (!first)
            rest.remove_prefix(1); // the break before the piece's first line
        first = false;
        auto secret = piece.secrets.begin(); // the next that does not end before this line
        while (true) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            const auto from = std::size_t(line.data() - piece.text.data());
            while (secret != piece.secrets.end() && secret->end <= from)
                ++secret;
            // The line's secrets, from its own start: a secret goes no further than its line.
            const auto firstSecret = std::uint32_t(m_secrets.size());
            std::size_t count = 0;
            for (auto it = secret; it != piece.secrets.end() && it->begin < from + line.size(); ++it, ++count)
                m_secrets.push_back({std::max(it->begin, from) - from, std::min(it->end, from + line.size()) - from});
            m_lines.push_back(Line{std::uint32_t(m_text.size()), std::uint32_t(line.size()), firstSecret,
                                   std::int16_t(piece.size), piece.colour, false,
                                   std::uint8_t(std::min<std::size_t>(count, 255))});
            if (count > 255) // more than a line of the list ever has: the document says them
                m_lines.back().changed = true;
            m_text += line;
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }
    // The pane ends after a line break: the empty block after it holds no line of the list.
    const Line last = m_lines.empty() ? Line{} : m_lines.back();
    m_lines.push_back(Line{std::uint32_t(m_text.size()), 0, std::uint32_t(m_secrets.size()), last.size,
                           last.colour, false, 0});
    m_length = document.characterCount();
    m_defaultFont = document.defaultFont();
    if (m_lines.size() != std::size_t(document.blockCount()))
        forget(); // not the document the pieces went into
    else if (m_defaultFont.pointSizeF() != core::kBaseSize)
        forget(); // lines in the usual size carry none of their own, and this document shows them in another
    for (const std::size_t line : fromDocument)
        if (line < m_lines.size())
            m_lines[line].changed = true;
    connect(&document, &QTextDocument::contentsChange, this, &GeneratedList::follow);
}

const GeneratedList* GeneratedList::of(const QTextDocument& document)
{
    const auto* list = document.findChild<GeneratedList*>(QString(), Qt::FindDirectChildrenOnly);
    return list && list->m_valid ? list : nullptr;
}

void GeneratedList::forget()
{
    qCInfo(lcVellmarch) << "The list's mirror could not follow an edit: the save reads the whole pane";
    m_valid = false;
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_text.clear();
    m_text.shrink_to_fit();
    m_secrets.clear();
    m_secrets.shrink_to_fit();
    disconnect(&m_document, nullptr, this, nullptr);
}

void GeneratedList::follow(int position, int removed, int added)
{
    if (!m_valid)
        return;
    const long length = m_document.characterCount();
    if (position == 0 && removed == 0 && added == length && length == m_length)
        return; // a new layout for the document, which says so as if all of it were new
    if (length != m_length - removed + added) {
        forget(); // not a change this can follow
        return;
    }
    m_length = length;
    // The document has changed already: the blocks from the one at the change's start to the
    // one at its end are new or changed; those before are as they were, and those after are
    // the old ones after the change, as many more or fewer as the block count says.
    const long count = m_document.blockCount();
    const long grown = count - long(m_lines.size());
    const QTextBlock firstBlock = m_document.findBlock(position);
    QTextBlock lastBlock = m_document.findBlock(position + added);
    if (!lastBlock.isValid())
        lastBlock = m_document.lastBlock();
    const long first = firstBlock.isValid() ? firstBlock.blockNumber() : -1;
    const long last = lastBlock.blockNumber();
    const long oldLast = last - grown;
    if (first < 0 || last < first || oldLast < first || oldLast >= long(m_lines.size()) || removed < 0) {
        forget();
        return;
    }
    const long now = last - first + 1;
    const long before = oldLast - first + 1;
    const auto at = m_lines.begin() + first;
    if (now > before)
        m_lines.insert(at + before, std::size_t(now - before), Line{});
    else if (now < before)
        m_lines.erase(at + now, at + before);
    for (long i = first; i <= last; ++i)
        m_lines[std::size_t(i)].changed = true;
}

std::size_t GeneratedList::changedLines() const
{
    return std::size_t(
        std::count_if(m_lines.begin(), m_lines.end(), [](const Line& line) { return line.changed; }));
}

void GeneratedList::read(const QTextDocument& document, ParagraphSink& sink, Copy copy) const
{
    // A new font for the document changes every line in its font, and says nothing.
    if (document.defaultFont() != m_defaultFont) {
        readDocument(document, sink, copy);
        return;
    }
    // Most lines to be read from the document: one pass through all of it serves better than
    // a search for each block.
    const auto fromTheDocument = std::size_t(std::count_if(
        m_lines.begin(), m_lines.end(), [this, copy](const Line& line) { return fromDocument(line, copy); }));
    if (fromTheDocument > m_lines.size() / 4) {
        readDocumentWith(document, sink, copy);
        return;
    }
    BlockReader reader(document);
    const std::size_t count = m_lines.size();
    // The lines' origins are the blocks' own: their data follows the blocks as they are read.
    const bool withData = copy == Copy::GameMaster && sink.wantsLineData();
    QTextBlock block = withData ? document.begin() : QTextBlock();
    for (std::size_t i = 0; i < count;) {
        const Line& line = m_lines[i];
        if (!fromDocument(line, copy)) {
            if (i + 1 < count) // the last block, as written, is the empty one that ends the pane
                readWritten(line, block, sink, withData);
            if (withData)
                block = block.next();
            ++i;
            continue;
        }
        // A stretch of such lines is read from the document, block after block.
        if (!withData)
            block = document.findBlockByNumber(int(i));
        for (; i < count && fromDocument(m_lines[i], copy) && block.isValid(); ++i, block = block.next())
            reader.read(block, sink, copy);
    }
}

void GeneratedList::readWritten(const Line& line, const QTextBlock& block, ParagraphSink& sink,
                                bool withData) const
{
    if (line.length > 0)
        sink.run(std::string_view(m_text).substr(line.start, line.length), line.size, line.colour);
    if (withData) {
        m_data.origin = originOf(block);
        m_data.kept = isKept(block);
        m_data.revealed = isRevealed(block);
        m_data.secrets.assign(m_secrets.begin() + line.secrets,
                              m_secrets.begin() + line.secrets + line.secretCount);
        m_data.typed.clear();
        sink.lineData(m_data);
    }
    sink.endParagraph(line.size, line.colour);
}

void GeneratedList::readDocumentWith(const QTextDocument& document, ParagraphSink& sink, Copy copy) const
{
    // The lines as written where they are, the document's text for the rest, in one pass.
    const std::size_t count = m_lines.size();
    const bool withData = copy == Copy::GameMaster && sink.wantsLineData();
    readBlocks(
        document, sink,
        [this, count, copy](int n) {
            return std::size_t(n) < count && !fromDocument(m_lines[std::size_t(n)], copy);
        },
        [this, &sink, count, withData](int n, const QTextBlock& block) {
            if (std::size_t(n) + 1 == count)
                return; // the last block, as written, is the empty one that ends the pane
            readWritten(m_lines[std::size_t(n)], block, sink, withData);
        },
        copy);
}
