#include "app/core/StreamDocuments.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstddef>
#include <string>

namespace core {

void TextDocument::writeLine(std::string_view text, core::Secrets /*secrets*/)
{
    m_sink.write(text);
    m_sink.write("\n");
}

namespace {

// The characters Markdown would read as markup, each written after a backslash.
constexpr std::array<bool, 256> kMarkup = [] {
    std::array<bool, 256> markup{};
    for (const unsigned char c : std::string_view("\\*_`[]<>#|"))
        markup[c] = true;
    return markup;
}();

// Where the next character Markdown would read as markup stands in text, from on; npos where
// there is none. Most lines have none: on x86-64 they are looked through sixteen bytes at a
// time, the last sixteen overlapping those before rather than going byte by byte.
std::size_t findMarkup(std::string_view text, std::size_t from)
{
    const std::size_t size = text.size();
#ifdef __SSE2__
    if (size >= 16) {
        const auto markupIn = [&](std::size_t at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            const auto is = [&](char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(is('\\'), is('*')), _mm_or_si128(is('_'), is('`'))),
                _mm_or_si128(_mm_or_si128(_mm_or_si128(is('['), is(']')), _mm_or_si128(is('<'), is('>'))),
                             _mm_or_si128(is('#'), is('|'))));
            return static_cast<unsigned>(_mm_movemask_epi8(found));
        };
        for (; from + 16 <= size; from += 16)
            if (const unsigned mask = markupIn(from))
                return from + static_cast<std::size_t>(std::countr_zero(mask));
        if (from == size)
            return std::string_view::npos;
        const std::size_t last = size - 16; // before from: its first bytes were looked at
        if (const unsigned mask = markupIn(last) >> (from - last))
            return from + static_cast<std::size_t>(std::countr_zero(mask));
        return std::string_view::npos;
    }
#endif
    for (; from < size; ++from)
        if (kMarkup[static_cast<unsigned char>(text[from])])
            return from;
    return std::string_view::npos;
}

// A line streamed in pieces (a huge run's counts line) goes out in pieces of about this size,
// so that no line is held whole.
constexpr std::size_t kHeldLine = 16 * 1024;

} // namespace

MarkdownDocument::~MarkdownDocument()
{
    try {
        flushLine(); // what a run stopped by an error had written of its last line
    } catch (...) {
        // The sink reports its own failure where the list is finished; nothing to add here.
    }
}

void MarkdownDocument::flushLine()
{
    if (m_line.empty())
        return;
    m_sink.write(m_line);
    m_line.clear();
}

void MarkdownDocument::clear()
{
    flushLine();
    resetFormat();
    m_open = m_sawTitle = m_sawSubtitle = false;
    m_previous = m_current = Block::None;
}

void MarkdownDocument::beginLine()
{
    m_open = true;
    if (!m_sawTitle && currentSize() > core::kBaseSize) {
        m_current = Block::Title;
        m_sawTitle = true;
    } else if (m_sawTitle && !m_sawSubtitle) {
        m_current = Block::Subtitle;
        m_sawSubtitle = true;
    } else if (currentSize() > core::kBaseSize) {
        m_current = Block::Heading;
    } else {
        m_current = Block::Item;
    }
    // Markdown wants a blank line between blocks of different kinds; list items run on.
    if (m_previous != Block::None && !(m_previous == Block::Item && m_current == Block::Item))
        m_line += '\n';

    switch (m_current) {
    case Block::Title:
        m_line += "# ";
        m_closing = {};
        break;
    case Block::Heading:
        m_line += "## ";
        m_closing = {};
        break;
    case Block::Subtitle:
        m_closing = {};
        break;
    case Block::Item:
        m_line += "- ";
        if (currentColour() == core::Colour::Red) {
            m_line += "**";
            m_closing = "**";
        } else if (currentColour() == core::Colour::Blue) {
            m_line += '*';
            m_closing = "*";
        } else {
            m_closing = {};
        }
        break;
    case Block::None:
        break;
    }
}

void MarkdownDocument::writeSubtitle(std::string_view text)
{
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            // Markdown folds runs of blanks and tabs: the subtitle's columns (the item counts,
            // season and time) are set apart with a middle dot instead.
            ++m_blankRun;
            m_tabbed = m_tabbed || c == '\t';
            continue;
        }
        if (m_blankRun > 0) {
            m_line += m_blankRun > 1 || m_tabbed ? " \xC2\xB7 " : " ";
            m_blankRun = 0;
            m_tabbed = false;
        }
        if (kMarkup[static_cast<unsigned char>(c)])
            m_line += '\\';
        m_line += c;
    }
}

void MarkdownDocument::writeEscaped(std::string_view text)
{
    if (m_current == Block::Subtitle) {
        writeSubtitle(text);
        return;
    }
    // Stretches without markup are copied whole.
    std::size_t from = 0;
    for (std::size_t at; (at = findMarkup(text, from)) != std::string_view::npos; from = at + 1) {
        m_line.append(text.substr(from, at - from));
        m_line += '\\';
        m_line += text[at];
    }
    m_line.append(text.substr(from));
}

void MarkdownDocument::appendText(std::string_view text)
{
    if (!m_open)
        beginLine();
    writeEscaped(text);
    if (m_line.size() >= kHeldLine)
        flushLine();
}

void MarkdownDocument::writeLine(std::string_view text, core::Secrets /*secrets*/)
{
    if (!m_open && text.empty())
        return; // blank lines are Markdown's own business
    if (!m_open)
        beginLine();
    writeEscaped(text);
    m_blankRun = 0; // blanks at the end of a line say nothing
    m_tabbed = false;
    m_line += m_closing;
    m_line += '\n';
    flushLine();
    m_open = false;
    m_previous = m_current;
}

} // namespace core
