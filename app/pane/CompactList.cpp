#include "app/pane/CompactList.h"

#include "app/pane/GeneratedList.h"
#include "app/pane/LineOrigin.h"
#include "app/pane/PaneDocument.h"
#include "app/pane/PaneSecrets.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

CompactList::CompactList(const QTextDocument& document) : m_defaultFont(document.defaultFont())
{
    m_text.reserve(document.characterCount());
    m_blocks.reserve(std::size_t(document.blockCount()));
    BlockReader reader(document);
    std::vector<int> known; // the document's format indexes as ours, -1 where not yet seen
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Block kept{0, 0, formatOf(reader, known, block.charFormatIndex()), isKept(block), isRevealed(block)};
        if (const std::optional<core::Origin> origin = ::originOf(block))
            kept.origin = originOf(*origin);
        // Qt leaves neighbouring pieces of one format apart now and then: one run says it.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            addRun(fragment.text(), formatOf(reader, known, fragment.charFormatIndex()), kept);
        }
        m_blocks.push_back(kept);
    }
    m_text.squeeze();
    m_runs.shrink_to_fit();
}

std::uint16_t CompactList::formatOf(BlockReader& reader, std::vector<int>& known, int index)
{
    const auto slot = std::size_t(index + 1); // a block without a format of its own says -1
    if (slot >= known.size())
        known.resize(slot + 1, -1);
    if (known[slot] < 0)
        known[slot] = formatOf(reader.format(index));
    return std::uint16_t(known[slot]);
}

std::uint16_t CompactList::formatOf(const Format& format)
{
    std::size_t at = 0;
    while (at < m_formats.size() &&
           (m_formats[at].size != format.size || m_formats[at].colour != format.colour ||
            m_formats[at].secret != format.secret || m_formats[at].typed != format.typed))
        ++at;
    if (at == m_formats.size())
        m_formats.push_back(format);
    return std::uint16_t(at);
}

void CompactList::addRun(QStringView text, std::uint16_t format, Block& block)
{
    if (text.isEmpty())
        return;
    m_text += text;
    if (block.runs > 0 && m_runs.back().format == format) {
        m_runs.back().length += std::uint32_t(text.size());
    } else {
        m_runs.push_back(Run{std::uint32_t(text.size()), format});
        ++block.runs;
    }
}

CompactList::CompactList(const std::vector<core::Paragraph>& paragraphs,
                         const std::vector<core::LineData>& lines, const QFont& defaultFont)
    : m_defaultFont(defaultFont)
{
    static const core::LineData kNoData;
    addParagraphs(paragraphs, [&lines](std::size_t p) -> const core::LineData& {
        return p < lines.size() ? lines[p] : kNoData;
    });
}

CompactList::CompactList(const std::vector<core::Paragraph>& paragraphs, const core::FoundSecrets& found,
                         const QFont& defaultFont)
    : m_defaultFont(defaultFont)
{
    // The paragraphs come in order, and so do those with secrets: one line's data at a time.
    core::LineData data;
    auto next = found.lines.begin();
    addParagraphs(paragraphs, [&](std::size_t p) -> const core::LineData& {
        data.secrets.clear();
        if (next != found.lines.end() && next->paragraph == p)
            data.secrets = (next++)->secrets;
        return data;
    });
}

template <typename DataOf>
void CompactList::addParagraphs(const std::vector<core::Paragraph>& paragraphs, DataOf dataOf)
{
    m_blocks.reserve(paragraphs.size() + 1);
    std::vector<std::size_t> cuts;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        const core::Paragraph& paragraph = paragraphs[p];
        const core::LineData& data = dataOf(p);
        Block block{0, 0, formatOf(Format{paragraph.size, paragraph.colour}), data.kept && data.origin,
                    data.revealed && data.origin};
        if (data.origin)
            block.origin = originOf(*data.origin);
        // Each run in pieces where a secret or a typed part begins or ends within it.
        std::size_t at = 0;
        for (const core::TextRun& run : paragraph.runs) {
            const std::size_t end = at + run.text.size();
            cuts.assign({at, end});
            for (const auto* spans : {&data.secrets, &data.typed})
                for (const core::Span& span : *spans)
                    for (const std::size_t cut : {span.begin, span.end})
                        if (cut > at && cut < end)
                            cuts.push_back(cut);
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
                const std::size_t from = cuts[c], to = cuts[c + 1];
                const auto within = [from](const std::vector<core::Span>& spans) {
                    return std::any_of(spans.begin(), spans.end(), [from](const core::Span& span) {
                        return span.begin <= from && from < span.end;
                    });
                };
                const Format format{run.size, run.colour, within(data.secrets), within(data.typed)};
                const QString text = QString::fromUtf8(run.text.data() + (from - at), qsizetype(to - from));
                addRun(text, formatOf(format), block);
            }
            at = end;
        }
        m_blocks.push_back(block);
    }
    // The pane ends after a line break: the empty block after the last line, in its format.
    const std::uint16_t last =
        m_blocks.empty() ? formatOf(Format{core::kBaseSize, core::Colour::Default}) : m_blocks.back().mark;
    m_blocks.push_back(Block{0, 0, last, false, false});
    m_text.squeeze();
}

std::uint32_t CompactList::originOf(const core::Origin& origin)
{
    // The lines of a list come from a handful of origins, one line after another mostly.
    for (std::size_t i = m_origins.size(); i-- > 0;)
        if (m_origins[i] == origin)
            return std::uint32_t(i + 1);
    m_origins.push_back(origin);
    return std::uint32_t(m_origins.size());
}

std::size_t CompactList::bytes() const
{
    return sizeof(*this) + std::size_t(m_text.capacity()) * sizeof(QChar) + m_runs.capacity() * sizeof(Run) +
           m_blocks.capacity() * sizeof(Block) + m_formats.capacity() * sizeof(Format) +
           m_origins.capacity() * sizeof(core::Origin);
}

void CompactList::writeInto(QTextDocument& document) const
{
    document.setDefaultFont(m_defaultFont);
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    writeText(document);
    giveOrigins(document);
    Mirror mirror = mirrorLines();
    new GeneratedList(document, std::move(mirror.pieces), mirror.fromDocument);
    document.setUndoRedoEnabled(undo);
}

std::vector<QTextCharFormat> CompactList::charFormats() const
{
    std::vector<QTextCharFormat> formats;
    formats.reserve(m_formats.size());
    for (const Format& format : m_formats) {
        QTextCharFormat plain = PaneDocument::charFormat(format.size, format.colour);
        if (format.typed)
            plain.setProperty(kUserTextProperty, true);
        formats.push_back(format.secret ? secretFormat(plain) : plain);
    }
    return formats;
}

void CompactList::writeText(QTextDocument& document) const
{
    // Text of one format in a row, paragraph marks included, goes in with one insertion, as
    // the pane document writes a run: a generated list is a few dozen insertions, not one a line.
    const std::vector<QTextCharFormat> formats = charFormats();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    if (!m_blocks.empty())
        cursor.setBlockCharFormat(formats[m_blocks.front().mark]);
    QString pending;
    std::size_t pendingFormat = 0;
    const auto put = [&](QStringView text, std::size_t format) {
        if (format != pendingFormat && !pending.isEmpty()) {
            cursor.insertText(pending, formats[pendingFormat]);
            pending.clear();
        }
        pendingFormat = format;
        pending += text;
    };
    const QStringView text(m_text);
    qsizetype at = 0;
    std::size_t run = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        if (b > 0)
            put(u"\n", block.mark); // the mark takes the format, and so does the paragraph it opens
        for (std::uint32_t r = 0; r < block.runs; ++r, ++run) {
            put(text.mid(at, m_runs[run].length), m_runs[run].format);
            at += m_runs[run].length;
        }
    }
    if (!pending.isEmpty())
        cursor.insertText(pending, formats[pendingFormat]);
    cursor.endEditBlock();
}

void CompactList::giveOrigins(QTextDocument& document) const
{
    QTextBlock into = document.begin();
    for (std::size_t b = 0; b < m_blocks.size() && into.isValid(); ++b, into = into.next())
        if (m_blocks[b].origin > 0)
            into.setUserData(
                new LineOrigin(m_origins[m_blocks[b].origin - 1], m_blocks[b].kept, m_blocks[b].revealed));
}

CompactList::Mirror CompactList::mirrorLines() const
{
    // Every block but the empty one that ends the pane, as the pane document writes them (the
    // mirror adds that block of its own); a line of several sizes or colours, or with what the
    // user typed, which the mirror does not say, is read from the document.
    Mirror mirror;
    const QStringView text(m_text);
    qsizetype at = 0;
    std::size_t run = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        const bool last = b + 1 == m_blocks.size();
        const Format& first = m_formats[block.runs > 0 ? m_runs[run].format : block.mark];
        // Text after the list's last line break is the user's, and none of the mirror's lines.
        if ((last && block.runs > 0) || !inOneFormat(block, run, first))
            mirror.fromDocument.push_back(b);
        if (last)
            break;
        if (mirror.pieces.empty() || mirror.pieces.back().size != first.size ||
            mirror.pieces.back().colour != first.colour)
            mirror.pieces.push_back(GeneratedList::Piece{first.size, first.colour, {}});
        GeneratedList::Piece& piece = mirror.pieces.back();
        if (b > 0)
            piece.text += '\n';
        for (std::uint32_t r = 0; r < block.runs; ++r, ++run) {
            const QByteArray utf8 = text.mid(at, m_runs[run].length).toUtf8();
            at += m_runs[run].length;
            if (m_formats[m_runs[run].format].secret)
                piece.secrets.push_back({piece.text.size(), piece.text.size() + std::size_t(utf8.size())});
            piece.text.append(utf8.constData(), std::size_t(utf8.size()));
        }
    }
    return mirror;
}

bool CompactList::inOneFormat(const Block& block, std::size_t firstRun, const Format& first) const
{
    for (std::uint32_t r = 0; r < block.runs; ++r) {
        const Format& next = m_formats[m_runs[firstRun + r].format];
        if (next.size != first.size || next.colour != first.colour || next.typed)
            return false;
    }
    return true;
}
