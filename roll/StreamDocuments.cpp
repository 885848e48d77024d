#include "roll/StreamDocuments.h"

namespace roll {

void TextDocument::writeLine(std::string_view text, core::Secrets /*secrets*/)
{
    m_sink.write(text);
    m_sink.write("\n");
}

void MarkdownDocument::clear()
{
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
        m_sink.write("\n");

    switch (m_current) {
    case Block::Title:
        m_sink.write("# ");
        m_closing = {};
        break;
    case Block::Heading:
        m_sink.write("## ");
        m_closing = {};
        break;
    case Block::Subtitle:
        m_closing = {};
        break;
    case Block::Item:
        m_sink.write("- ");
        if (currentColour() == core::Colour::Red) {
            m_sink.write("**");
            m_closing = "**";
        } else if (currentColour() == core::Colour::Blue) {
            m_sink.write("*");
            m_closing = "*";
        } else {
            m_closing = {};
        }
        break;
    case Block::None:
        break;
    }
}

void MarkdownDocument::writeEscaped(std::string_view text)
{
    for (const char c : text) {
        if (m_current == Block::Subtitle && (c == ' ' || c == '\t')) {
            // Markdown folds runs of blanks and tabs: the subtitle's columns (the item counts,
            // season and time) are set apart with a middle dot instead.
            ++m_blankRun;
            m_tabbed = m_tabbed || c == '\t';
            continue;
        }
        if (m_blankRun > 0) {
            m_sink.write(m_blankRun > 1 || m_tabbed ? " \xC2\xB7 " : " ");
            m_blankRun = 0;
            m_tabbed = false;
        }
        const bool special = c == '\\' || c == '*' || c == '_' || c == '`' || c == '[' || c == ']' ||
                             c == '<' || c == '>' || c == '#' || c == '|';
        if (special)
            m_sink.write("\\");
        m_sink.write(std::string_view(&c, 1));
    }
}

void MarkdownDocument::appendText(std::string_view text)
{
    if (!m_open)
        beginLine();
    writeEscaped(text);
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
    m_sink.write(m_closing);
    m_sink.write("\n");
    m_open = false;
    m_previous = m_current;
}

} // namespace roll
