#include "app/pane/DocumentReader.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/PaneSecrets.h"
#include "app/core/Utf.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The bytes a stretch of the pane takes as UTF-8, where a line's spans are counted.
std::size_t utf8Bytes(QStringView text)
{
    return core::utf8Size(std::u16string_view(text.utf16(), std::size_t(text.size())));
}

// A line's data gathered fragment by fragment as a block is read.
class LineSpans {
public:
    LineSpans(const ParagraphSink& sink, Copy copy) : m_on(copy == Copy::GameMaster && sink.wantsLineData())
    {
    }

    void begin(const QTextBlock& block)
    {
        if (!m_on)
            return;
        m_line.origin = originOf(block);
        m_line.kept = isKept(block);
        m_line.revealed = isRevealed(block);
        m_line.secrets.clear();
        m_line.typed.clear();
        m_bytes = 0;
    }
    void add(QStringView text, bool secret, bool typed)
    {
        if (!m_on)
            return;
        const std::size_t end = m_bytes + utf8Bytes(text);
        if (secret)
            core::markSecret(m_line.secrets, m_bytes, end);
        if (typed)
            core::markSecret(m_line.typed, m_bytes, end);
        m_bytes = end;
    }
    void end(ParagraphSink& sink) const
    {
        if (m_on)
            sink.lineData(m_line);
    }

private:
    bool m_on;
    core::LineData m_line;
    std::size_t m_bytes = 0;
};

} // namespace

void lineDataOf(const QTextBlock& block, core::LineData& line)
{
    line.origin = originOf(block);
    line.kept = isKept(block);
    line.revealed = isRevealed(block);
    line.secrets.clear();
    line.typed.clear();
    std::size_t bytes = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const std::size_t end = bytes + utf8Bytes(fragment.text());
        if (isSecret(format))
            core::markSecret(line.secrets, bytes, end);
        if (isUserText(format))
            core::markSecret(line.typed, bytes, end);
        bytes = end;
    }
}

core::Colour colourOf(const QTextCharFormat& format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush)
        return core::Colour::Default;
    // The pane only ever writes black, red and blue; anything else is taken as the nearest.
    const QColor c = format.foreground().color();
    core::Colour nearest = core::Colour::Black;
    int best = -1;
    for (const core::ColourNames& choice : core::kColourNames) {
        if (choice.value == core::Colour::Default)
            continue;
        const int dr = c.red() - choice.red, dg = c.green() - choice.green, db = c.blue() - choice.blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = choice.value;
        }
    }
    return nearest;
}

BlockReader::BlockReader(const QTextDocument& pane) : m_pane(pane)
{
    const double points = pane.defaultFont().pointSizeF();
    // A font sized in pixels, which the pane never sets, counts as the pane's usual size.
    m_defaultSize = points > 0 ? static_cast<int>(std::lround(points)) : core::kBaseSize;
}

BlockReader::Format BlockReader::format(int index)
{
    // The pane writes only what differs from its own font; anything unset is the document's.
    const auto resolve = [this](const QTextCharFormat& format) {
        int size = m_defaultSize;
        if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
            size = static_cast<int>(std::lround(format.fontPointSize()));
        return Format{size, colourOf(format), isSecret(format), isUserText(format)};
    };
    if (index < 0)
        return resolve(QTextCharFormat());
    if (std::size_t(index) >= m_formats.size())
        m_formats.resize(std::size_t(index) + 1);
    std::optional<Format>& known = m_formats[std::size_t(index)];
    if (!known)
        known = resolve(m_pane.allFormats().at(index).toCharFormat());
    return *known;
}

void BlockReader::read(const QTextBlock& block, ParagraphSink& sink, Copy copy)
{
    const int length = block.length();
    LineSpans data(sink, copy);
    data.begin(block);
    if (length <= 1) {
        if (block.next().isValid()) { // a blank line: all it has is the height of its mark
            const Format mark = format(block.charFormatIndex());
            data.end(sink);
            sink.endParagraph(mark.size, mark.colour);
        }
        return;
    }
    Format last{m_defaultSize, core::Colour::Default};
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        last = format(fragment.charFormatIndex());
        const QString text = fragment.text();
        data.add(text, last.secret, last.typed);
        if (!last.secret || copy == Copy::GameMaster)
            sink.run(text, last.size, last.colour);
    }
    // The mark shows only in a blank line, whose height it is; in any other line the pane
    // sizes the line by its text, and so does the file.
    data.end(sink);
    sink.endParagraph(last.size, last.colour);
}

namespace {

// The loop of readBlocks, made for each caller, so that a whole document read asks nothing
// of the memory for each of its blocks.
template <typename FromMemory, typename Written>
void readEachBlock(const QTextDocument& pane, ParagraphSink& sink, FromMemory fromMemory, Written written,
                   Copy copy)
{
    // Block after block, each block's fragments in order. A fragment's own text() is a copy;
    // the document's whole text, taken once, serves every fragment as a view instead.
    const QString raw = pane.toRawText();
    const QStringView text(raw);
    BlockReader formats(pane);
    LineSpans data(sink, copy);
    int number = 0;
    // Positions are counted here as the blocks go by: asking a block or a fragment for its
    // position walks the document's tree each time.
    int position = 0;
    for (QTextBlock block = pane.begin(); block.isValid(); block = block.next(), ++number) {
        const int length = block.length();
        const int start = position;
        position += length;
        if (fromMemory(number)) {
            written(number, block);
            continue;
        }
        data.begin(block);
        if (length <= 1) {
            if (block.next().isValid()) { // a blank line: all it has is the height of its mark
                const BlockReader::Format mark = formats.format(block.charFormatIndex());
                data.end(sink);
                sink.endParagraph(mark.size, mark.colour);
            }
            continue;
        }
        BlockReader::Format last{};
        int at = start;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int size = fragment.length();
            last = formats.format(fragment.charFormatIndex());
            data.add(text.mid(at, size), last.secret, last.typed);
            if (!last.secret || copy == Copy::GameMaster)
                sink.run(text.mid(at, size), last.size, last.colour);
            at += size;
        }
        data.end(sink);
        sink.endParagraph(last.size, last.colour);
    }
}

} // namespace

void readBlocks(const QTextDocument& pane, ParagraphSink& sink, const std::function<bool(int)>& fromMemory,
                const std::function<void(int, const QTextBlock&)>& written, Copy copy)
{
    readEachBlock(pane, sink, std::cref(fromMemory), std::cref(written), copy);
}

void readDocument(const QTextDocument& pane, ParagraphSink& sink, Copy copy)
{
    readEachBlock(
        pane, sink, [](int) { return false; }, [](int, const QTextBlock&) {}, copy);
}

void ParagraphBuilder::run(QStringView text, int size, core::Colour colour)
{
    if (!text.isEmpty())
        core::appendUtf8(runFor(size, colour).text,
                         std::u16string_view(text.utf16(), std::size_t(text.size())));
}

void ParagraphBuilder::run(std::string_view utf8, int size, core::Colour colour)
{
    if (!utf8.empty())
        runFor(size, colour).text += utf8;
}

void ParagraphBuilder::endParagraph(int size, core::Colour colour)
{
    m_paragraph.runs.resize(m_runs);
    m_paragraph.size = size;
    m_paragraph.colour = colour;
    m_visit(m_paragraph);
    m_runs = 0;
}

// Runs are kept, not rebuilt, so their strings keep their room from line to line.
core::TextRun& ParagraphBuilder::runFor(int size, core::Colour colour)
{
    if (m_runs > 0 && m_paragraph.runs[m_runs - 1].size == size &&
        m_paragraph.runs[m_runs - 1].colour == colour)
        return m_paragraph.runs[m_runs - 1];
    if (m_runs == m_paragraph.runs.size())
        m_paragraph.runs.emplace_back();
    core::TextRun& run = m_paragraph.runs[m_runs++];
    run.text.clear();
    run.size = size;
    run.colour = colour;
    return run;
}

std::vector<core::Paragraph> collectParagraphs(const std::function<void(ParagraphSink&)>& read)
{
    std::vector<core::Paragraph> paragraphs;
    ParagraphBuilder builder(
        [&paragraphs](const core::Paragraph& paragraph) { paragraphs.push_back(paragraph); });
    read(builder);
    return paragraphs;
}

std::vector<core::Paragraph> documentParagraphs(const QTextDocument& pane, Copy copy)
{
    return collectParagraphs([&](ParagraphSink& sink) { readDocument(pane, sink, copy); });
}
