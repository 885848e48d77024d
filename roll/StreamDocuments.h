#pragma once

// Documents that write each line to a sink the moment it is appended: no pane, so no
// capacity, and a list of any length streams in constant memory.

#include "app/core/OutputDocument.h"
#include "roll/Sink.h"

namespace roll {

// Exactly the lines' texts, one per line.
class TextDocument final : public core::OutputDocument {
public:
    explicit TextDocument(Sink& sink) : m_sink(sink) {}

    void clear() override { resetFormat(); }
    void appendText(std::string_view text) override { m_sink.write(text); }

private:
    void writeLine(std::string_view text, core::Secrets secrets) override;

    Sink& m_sink;
};

// The list as Markdown for a notes program: the first large line is the title, the line
// after it a subtitle, further large lines (scene titles) second-level headings, every other
// line a list item; red and blue lines stand out in bold and italics.
class MarkdownDocument final : public core::OutputDocument {
public:
    explicit MarkdownDocument(Sink& sink) : m_sink(sink) {}

    void clear() override;
    void appendText(std::string_view text) override;

private:
    void writeLine(std::string_view text, core::Secrets secrets) override;

    enum class Block { None, Title, Subtitle, Heading, Item };

    void beginLine();
    void writeEscaped(std::string_view text);

    Sink& m_sink;
    bool m_open = false;     // a line has begun
    bool m_sawTitle = false; // the title has been written
    bool m_sawSubtitle = false;
    Block m_previous = Block::None;
    Block m_current = Block::None;
    std::string_view m_closing;
    int m_blankRun = 0; // blanks held back in the subtitle
    bool m_tabbed = false;
};

} // namespace roll
