#pragma once

// What the pane document last wrote into a document of its own, kept beside that document
// until anything in it changes. Reading a long list back out of a text document costs several
// times what writing it did, so a save of a list as it was generated reads it from here; the
// first edit, of text or of format, drops it and the document itself is read again.

#include "app/core/Paragraphs.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QTextDocument;

class GeneratedList : public QObject {
    Q_OBJECT

public:
    // Lines of one format in a row, as written: each line but the first of the whole list
    // begins with the line break before it.
    struct Piece {
        int size;
        core::Colour colour;
        std::string text;
    };

    // Attaches itself to the document, which owns it from then on.
    GeneratedList(QTextDocument& document, std::vector<Piece> pieces);

    // The list of a document that has not changed since it was written, or nothing.
    static const GeneratedList* of(const QTextDocument& document);

    // Every line as a paragraph, in order; the paragraph handed over is reused.
    void forEachParagraph(const std::function<void(const core::Paragraph&)>& visit) const;

private:
    void forget();

    std::vector<Piece> m_pieces;
    bool m_valid = true;
};
