#pragma once

// The pane as print and save see it: as it stands, the user's edits included, as paragraphs
// of runs. Read from the pane this way, a generated list gives exactly the paragraphs of its
// lines, so the saved file matches what the command line writes for the same run.

#include "app/PaneSecrets.h"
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
void readAllBlocks(const QTextDocument& pane, ParagraphSink& sink, const std::function<bool(int)>& fromMemory,
                   const std::function<void(int)>& written, Copy copy = Copy::GameMaster);

// Every paragraph but the empty one the pane always ends with (it holds no line): an empty
// pane has none. A list generated into the pane is read from what was written, but for the
// lines changed since (see GeneratedList), which gives the same paragraphs faster.
void readPane(const QTextDocument& pane, ParagraphSink& sink, Copy copy = Copy::GameMaster);

// The same, always read from the document itself.
void readDocument(const QTextDocument& pane, ParagraphSink& sink, Copy copy = Copy::GameMaster);

// The same as whole paragraphs; the paragraph handed over is reused for the next one.
void forEachParagraph(const QTextDocument& pane, const std::function<void(const core::Paragraph&)>& visit);
void readParagraphs(const QTextDocument& pane, const std::function<void(const core::Paragraph&)>& visit);

std::vector<core::Paragraph> paragraphsOf(const QTextDocument& pane);
