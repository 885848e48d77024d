#pragma once

// What the pane document wrote into a document of its own, kept beside that document line by
// line while the user edits it. Reading a long list back out of a text document costs several
// times what writing it did, so a save reads each line from here, and from the document only
// the lines that have changed since they were written: every change to the document marks the
// blocks it touched, following the blocks it adds or removes. A change it cannot follow makes
// it give up, and the whole document is read again.

#include "app/pane/PaneSecrets.h"
#include "app/core/ListData.h"
#include "app/core/Paragraphs.h"
#include "app/core/Secrets.h"

#include <QFont>
#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class QTextBlock;
class QTextDocument;
class ParagraphSink;

class GeneratedList : public QObject {
    Q_OBJECT

public:
    // Lines of one format in a row, as written: each line but the first of the whole list
    // begins with the line break before it.
    struct Piece {
        int size;
        core::Colour colour;
        std::string text;
        std::vector<core::Span> secrets{}; // into text
    };

    // Attaches itself to the document, which the pieces were just written into and which owns
    // it from then on. The lines numbered in fromDocument are read from the document from the
    // start: a line of a list written again that the pieces cannot say, having several formats.
    GeneratedList(QTextDocument& document, std::vector<Piece> pieces,
                  const std::vector<std::size_t>& fromDocument = {});

    // The list of a document whose changes it has followed, or nothing.
    static const GeneratedList* of(const QTextDocument& document);

    // Every paragraph of the document, in order: from memory where the line is as written,
    // read from the document where it has changed. A players' copy reads the lines that were
    // written with secrets from the document too, which leaves the secrets out.
    void read(const QTextDocument& document, ParagraphSink& sink, Copy copy = Copy::GameMaster) const;

    // How many blocks have changed since the list was written (for tests and benchmarks).
    std::size_t changedLines() const;

private:
    // One per block of the document, the empty one that ends it included.
    struct Line {
        std::uint32_t start = 0; // into m_text
        std::uint32_t length = 0;
        std::uint32_t secrets = 0; // into m_secrets: the first of its own, as written
        std::int16_t size = core::kBaseSize;
        core::Colour colour = core::Colour::Default;
        bool changed = false;
        std::uint8_t secretCount = 0; // written with this many secrets in it
        bool secret() const { return secretCount > 0; }
    };

    bool fromDocument(const Line& line, Copy copy) const
    {
        return line.changed || (copy == Copy::Players && line.secret());
    }

    void follow(int position, int removed, int added);
    void readDocumentWith(const QTextDocument& document, ParagraphSink& sink, Copy copy) const;
    void forget();
    // A line as written, its data with it where the sink wants it.
    void readWritten(const Line& line, const QTextBlock& block, ParagraphSink& sink, bool withData) const;

    QTextDocument& m_document;
    std::string m_text; // the lines' texts, one after the other
    std::vector<Line> m_lines;
    std::vector<core::Span> m_secrets; // each line's own, from its start
    mutable core::LineData m_data;     // what a line is, made anew for each line read
    long m_length = 0;   // the document's characters, as the changes followed leave them
    QFont m_defaultFont; // what the lines without a size of their own were written in
    bool m_valid = true;
};
