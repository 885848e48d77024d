#include "app/PaneReader.h"

#include "app/GeneratedList.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Format {
    int size;
    core::Colour colour;
};

core::Colour colourOf(const QTextCharFormat& format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush)
        return core::Colour::Default;
    // The pane only ever writes black, red and blue; anything else is taken as the nearest.
    const QColor c = format.foreground().color();
    struct Choice {
        core::Colour colour;
        int r, g, b;
    };
    static constexpr Choice choices[] = {
        {core::Colour::Black, 0, 0, 0}, {core::Colour::Red, 255, 0, 0}, {core::Colour::Blue, 0, 0, 255}};
    core::Colour nearest = core::Colour::Black;
    int best = -1;
    for (const Choice& choice : choices) {
        const int dr = c.red() - choice.r, dg = c.green() - choice.g, db = c.blue() - choice.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = choice.colour;
        }
    }
    return nearest;
}

// A document has a handful of formats, each used by many fragments: each is resolved once.
class Formats {
public:
    explicit Formats(const QTextDocument& pane) : m_pane(pane)
    {
        const double points = pane.defaultFont().pointSizeF();
        // A font sized in pixels, which the pane never sets, counts as the pane's usual size.
        m_defaultSize = points > 0 ? static_cast<int>(std::lround(points)) : core::kBaseSize;
    }

    Format at(int index)
    {
        if (index < 0)
            return resolve(QTextCharFormat());
        if (std::size_t(index) >= m_known.size())
            m_known.resize(std::size_t(index) + 1);
        std::optional<Format>& known = m_known[std::size_t(index)];
        if (!known)
            known = resolve(m_pane.allFormats().at(index).toCharFormat());
        return *known;
    }

private:
    // The pane writes only what differs from its own font; anything unset is the document's.
    Format resolve(const QTextCharFormat& format) const
    {
        int size = m_defaultSize;
        if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
            size = static_cast<int>(std::lround(format.fontPointSize()));
        return {size, colourOf(format)};
    }

    const QTextDocument& m_pane;
    int m_defaultSize;
    std::vector<std::optional<Format>> m_known;
};

// UTF-16 to UTF-8 straight into the run's text; a lone surrogate becomes U+FFFD.
void appendUtf8(std::string& out, QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t* ascii = p;
        while (ascii < end && *ascii < 0x80)
            ++ascii;
        if (ascii != p) { // most of a list: widened bytes, copied in one go
            const std::size_t at = out.size();
            out.resize(at + std::size_t(ascii - p));
            std::copy(p, ascii, out.begin() + std::ptrdiff_t(at));
            p = ascii;
            continue;
        }
        char32_t c = *p++;
        if (c >= 0xd800 && c <= 0xdfff) {
            if (c <= 0xdbff && p < end && *p >= 0xdc00 && *p <= 0xdfff)
                c = 0x10000 + ((c - 0xd800) << 10) + (*p++ - 0xdc00);
            else
                c = 0xfffd;
        }
        if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        }
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

} // namespace

void readParagraphs(const QTextDocument& pane, const std::function<void(const core::Paragraph&)>& visit)
{
    Formats formats(pane);
    const QString text = pane.toRawText(); // one pass, rather than a copy per fragment
    core::Paragraph paragraph;
    // Positions are counted along, as the pane looks each one up from the top.
    qsizetype position = 0;
    for (QTextBlock block = pane.begin(); block.isValid();) {
        const QTextBlock next = block.next();
        if (!next.isValid() && block.length() <= 1)
            break;
        // Runs are kept, not rebuilt, so their strings keep their room from line to line.
        std::size_t runs = 0;
        const bool blank = block.length() <= 1; // then its fragments need not be looked up
        for (auto it = blank ? QTextBlock::iterator() : block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const Format format = formats.at(fragment.charFormatIndex());
            // Fragments also split on what a run does not keep; those that look alike are one run.
            if (runs == 0 || paragraph.runs[runs - 1].size != format.size ||
                paragraph.runs[runs - 1].colour != format.colour) {
                if (runs == paragraph.runs.size())
                    paragraph.runs.emplace_back();
                core::TextRun& run = paragraph.runs[runs++];
                run.text.clear();
                run.size = format.size;
                run.colour = format.colour;
            }
            appendUtf8(paragraph.runs[runs - 1].text, QStringView(text).mid(position, fragment.length()));
            position += fragment.length();
        }
        ++position; // the block's separator
        paragraph.runs.resize(runs);
        // The mark shows only in a blank line, whose height it is; in any other line the pane
        // sizes the line by its text, and so does the file.
        const Format mark = runs == 0 ? formats.at(block.charFormatIndex())
                                      : Format{paragraph.runs.back().size, paragraph.runs.back().colour};
        paragraph.size = mark.size;
        paragraph.colour = mark.colour;
        visit(paragraph);
        block = next;
    }
}

void forEachParagraph(const QTextDocument& pane, const std::function<void(const core::Paragraph&)>& visit)
{
    if (const GeneratedList* list = GeneratedList::of(pane))
        list->forEachParagraph(visit);
    else
        readParagraphs(pane, visit);
}

std::vector<core::Paragraph> paragraphsOf(const QTextDocument& pane)
{
    std::vector<core::Paragraph> paragraphs;
    forEachParagraph(pane,
                     [&paragraphs](const core::Paragraph& paragraph) { paragraphs.push_back(paragraph); });
    return paragraphs;
}
