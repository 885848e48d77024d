#pragma once

// A list of the session held compactly while it is not shown: what a text document spends on a
// line (its block, its pieces of text, its layout) comes to several times the line's text, so
// an older list keeps only what it is made of, and is written into its document again when it
// is shown. Kept are each block's runs of text with their size, colour, secret mark and the
// mark of what the user typed, the format of its paragraph mark (the height of a blank line),
// and the line's origin, the table it was drawn from included, with its mark if the game
// master keeps it; not kept is the undo history.
// A list opened from a file is made the same way from the file's paragraphs and data.

#include "app/pane/GeneratedList.h"
#include "app/pane/PaneReader.h"
#include "app/core/BuiltInSecrets.h"
#include "app/core/ListData.h"
#include "app/core/Origin.h"
#include "app/core/Paragraphs.h"

#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include <cstddef>
#include <cstdint>
#include <vector>

class QTextDocument;

class CompactList {
public:
    // Reads the whole document as it stands, the user's edits included.
    explicit CompactList(const QTextDocument& document);

    // A list as a file gave it: each paragraph's runs, marked secret and typed where its data
    // says (lines, one per paragraph, or none for a file of plain lines). The spans must fit
    // the paragraphs' texts (core::spansFit).
    CompactList(const std::vector<core::Paragraph>& paragraphs, const std::vector<core::LineData>& lines,
                const QFont& defaultFont);
    // A file of plain lines, with the built-in tables' secrets found in some of them.
    CompactList(const std::vector<core::Paragraph>& paragraphs, const core::FoundSecrets& found,
                const QFont& defaultFont);

    // Writes the list into the document, which must be empty, in one edit pass that no undo
    // takes back, with each line's origin and a new mirror for the fast save; the document then
    // holds exactly what it held when this was read.
    void writeInto(QTextDocument& document) const;

    // As the document counted them, its last paragraph mark included.
    std::size_t characters() const { return std::size_t(m_text.size()) + m_blocks.size(); }
    bool isEmpty() const { return characters() <= 1; }

    // What this holds in memory, near enough.
    std::size_t bytes() const;

private:
    using Format = BlockReader::Format;

    struct Run {
        std::uint32_t length; // UTF-16 code units
        std::uint16_t format; // into m_formats
    };
    struct Block {
        std::uint32_t runs;   // how many of m_runs are this block's
        std::uint32_t origin; // into m_origins, plus one; none is 0
        std::uint16_t mark;   // the format of its paragraph mark
        bool kept;            // the line is kept (see LineOrigin)
        bool revealed;        // the players' view shows it
    };

    // The paragraphs as blocks, each with what dataOf(its index) says of it.
    template <typename DataOf>
    void addParagraphs(const std::vector<core::Paragraph>& paragraphs, DataOf dataOf);
    std::uint16_t formatOf(BlockReader& reader, std::vector<int>& known, int index);
    std::uint16_t formatOf(const Format& format);
    void addRun(QStringView text, std::uint16_t format, Block& block);
    std::uint32_t originOf(const core::Origin& origin);

    // Writing the list again: its text in the formats, the lines' origins, and the lines the
    // fast save's mirror is given.
    struct Mirror {
        std::vector<GeneratedList::Piece> pieces;
        std::vector<std::size_t> fromDocument; // the lines read from the document instead
    };
    std::vector<QTextCharFormat> charFormats() const;
    void writeText(QTextDocument& document) const;
    void giveOrigins(QTextDocument& document) const;
    Mirror mirrorLines() const;
    bool inOneFormat(const Block& block, std::size_t firstRun, const Format& first) const;

    QString m_text; // every block's text, one after the other, as the document holds it
    std::vector<Run> m_runs;
    std::vector<Block> m_blocks;
    std::vector<Format> m_formats;
    std::vector<core::Origin> m_origins; // each once
    QFont m_defaultFont;
};
