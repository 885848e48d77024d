#pragma once

// Reading a text document of the pane's kind as it stands, the user's edits included, as
// paragraphs of runs: block after block through Qt's public blocks and fragments. The pane's
// own reading (PaneReader.h) takes most lines of a generated list from what was written
// instead, and the rest from here.

#include "app/pane/PaneSecrets.h"
#include "app/core/Paragraphs.h"

#include <QStringView>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// What a read of the pane hands on, in order: each paragraph as its runs, then its end with
// the format of its mark. Runs come as the pane holds them, UTF-16, or as a generated line
// was written, UTF-8; two runs in a row may have the same format.
class ParagraphSink {
public:
    virtual ~ParagraphSink() = default;
    virtual void run(QStringView text, int size, core::Colour colour) = 0;
    virtual void run(std::string_view utf8, int size, core::Colour colour) = 0;
    virtual void endParagraph(int size, core::Colour colour) = 0;
};

// The colour of a format as a line keeps it: the pane's own, or the nearest of black, red and blue.
core::Colour colourOf(const QTextCharFormat& format);

// Reads blocks of one pane, one at a time; the formats of the pane, which a few serve many
// fragments, are resolved once each.
class BlockReader {
public:
    explicit BlockReader(const QTextDocument& pane);

    // The block as a paragraph: nothing when it is the empty block that ends the pane.
    void read(const QTextBlock& block, ParagraphSink& sink, Copy copy = Copy::GameMaster);

    struct Format {
        int size;
        core::Colour colour;
        bool secret = false;
    };
    // A format of the pane's, by its index, as a run keeps it.
    Format format(int index);

private:
    const QTextDocument& m_pane;
    int m_defaultSize;
    std::vector<std::optional<Format>> m_formats;
};

// Every block of the pane in one pass, block after block: fromMemory(n) says whether block n
// is to be had elsewhere, and then written(n) hands it on instead of the document's text.
// What a save of a long list is made of.
void readBlocks(const QTextDocument& pane, ParagraphSink& sink, const std::function<bool(int)>& fromMemory,
                const std::function<void(int)>& written, Copy copy = Copy::GameMaster);

// Every paragraph of the document itself, but the empty one the pane always ends with (it
// holds no line): an empty pane has none.
void readDocument(const QTextDocument& pane, ParagraphSink& sink, Copy copy = Copy::GameMaster);

// Whole paragraphs from the runs handed on, runs of one format in a row joined; the paragraph
// handed over is reused for the next one.
class ParagraphBuilder final : public ParagraphSink {
public:
    explicit ParagraphBuilder(std::function<void(const core::Paragraph&)> visit) : m_visit(std::move(visit))
    {
    }

    void run(QStringView text, int size, core::Colour colour) override;
    void run(std::string_view utf8, int size, core::Colour colour) override;
    void endParagraph(int size, core::Colour colour) override;

private:
    core::TextRun& runFor(int size, core::Colour colour);

    std::function<void(const core::Paragraph&)> m_visit;
    core::Paragraph m_paragraph;
    std::size_t m_runs = 0;
};

// Whole paragraphs, as a read handed them on to the sink it is given.
std::vector<core::Paragraph> collectParagraphs(const std::function<void(ParagraphSink&)>& read);

// The document's paragraphs, read from the document itself.
std::vector<core::Paragraph> documentParagraphs(const QTextDocument& pane, Copy copy = Copy::GameMaster);
