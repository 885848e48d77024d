/*
 * Keeps the text just written into a document as pieces of one format and replays it line by line
 * until the document changes. The object lives as a child of the document, which is how a lookup
 * finds it again.
 */
#include "app/GeneratedList.h"

#include <QTextDocument>

GeneratedList::GeneratedList(QTextDocument& document, std::vector<Piece> pieces)
    : QObject(&document), m_pieces(std::move(pieces))
{
    // The signal also fires for text being inserted, so attach this only after the document is
    // filled.
    connect(&document, &QTextDocument::contentsChange, this, &GeneratedList::forget);
}

const GeneratedList* GeneratedList::of(const QTextDocument& document)
{
    const auto* list = document.findChild<GeneratedList*>(QString(), Qt::FindDirectChildrenOnly);
    return list && list->m_valid ? list : nullptr;
}

void GeneratedList::forget()
{
    m_valid = false;
    m_pieces.clear();
    m_pieces.shrink_to_fit();
}

void GeneratedList::forEachParagraph(const std::function<void(const core::Paragraph&)>& visit) const
{
    core::Paragraph paragraph;
    bool first = true;
    for (const Piece& piece : m_pieces) {
        std::string_view rest = piece.text;
        if (!first) {
            // Every piece after the first must therefore hold at least its break.
            rest.remove_prefix(1); // the break before the piece's first line
        }
        first = false;
        paragraph.size = piece.size;
        paragraph.colour = piece.colour;
        // A later piece "\na\n\nb" gives "a", an empty line and "b".
        while (true) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            if (line.empty()) {
                // An empty line has no runs, but the paragraph still carries the piece's size and
                // colour.
                paragraph.runs.clear();
            } else {
                paragraph.runs.resize(1);
                paragraph.runs[0].text.assign(line);
                paragraph.runs[0].size = piece.size;
                paragraph.runs[0].colour = piece.colour;
            }
            visit(paragraph);
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }
}
