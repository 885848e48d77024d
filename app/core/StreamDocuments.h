#pragma once

// Documents that write each line to a sink the moment it is appended: no pane, so no
// capacity, and a list of any length streams in constant memory. The command line rolls into
// them and the window exports its list through them, so both write the same bytes.

#include "app/core/OutputDocument.h"
#include "app/core/Sink.h"

#include <string>
#include <string_view>

namespace core {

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
//
// A line is made up in memory and handed to the sink whole, in one write: a write for each
// character, or each escape, costs more than the rolling does.
class MarkdownDocument final : public core::OutputDocument {
public:
    explicit MarkdownDocument(Sink& sink) : m_sink(sink) {}
    ~MarkdownDocument() override;
    MarkdownDocument(const MarkdownDocument&) = delete;
    MarkdownDocument& operator=(const MarkdownDocument&) = delete;

    void clear() override;
    void appendText(std::string_view text) override;

private:
    void writeLine(std::string_view text, core::Secrets secrets) override;

    enum class Block { None, Title, Subtitle, Heading, Item };

    void beginLine();
    void writeEscaped(std::string_view text);
    void writeSubtitle(std::string_view text);
    void flushLine();

    Sink& m_sink;
    std::string m_line;      // what is made of the line so far, not yet written
    bool m_open = false;     // a line has begun
    bool m_sawTitle = false; // the title has been written
    bool m_sawSubtitle = false;
    Block m_previous = Block::None;
    Block m_current = Block::None;
    std::string_view m_closing;
    int m_blankRun = 0; // blanks held back in the subtitle
    bool m_tabbed = false;
};

} // namespace core
