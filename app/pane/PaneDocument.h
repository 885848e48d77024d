#pragma once

// The document as the main window's rich-text pane. Appending a line at a time to a visible
// text edit is some forty times slower than loading the same text at once, so the lines of a
// run are gathered, consecutive lines of one format into one piece, and written into the pane
// in one edit pass by flush(). Each line keeps its origin with its block (see LineOrigin), out
// of sight, so that it can be rolled again. The pane is bounded: an append past its capacity is refused
// with an error, and what was appended before it stays.

#include "app/pane/GeneratedList.h"
#include "app/core/OutputDocument.h"

#include <QTextCharFormat>

#include <string>
#include <vector>

class ListHistory;
class QTextDocument;
class ListView;

class PaneDocument final : public core::OutputDocument {
public:
    static constexpr std::size_t kCapacity = 5'000'000;

    explicit PaneDocument(ListView& view, std::size_t capacity = kCapacity);

    void clear() override;
    void appendText(std::string_view text) override;

    // Shows in the pane what was cleared and appended since the last flush.
    void flush();

    std::size_t capacity() const { return m_capacity; }

    // Where a list replaced by the next one goes; without one it is deleted.
    void setHistory(ListHistory* history) { m_history = history; }

    static QTextCharFormat charFormat(int size, core::Colour colour);

private:
    void writeLine(std::string_view text, core::Secrets secrets) override;

    using Piece = GeneratedList::Piece;

    void reserveRoom(std::size_t more);
    void write(QTextDocument& document) const;
    void keepOrigins(QTextDocument& document, int firstBlock) const;

    ListView& m_view;
    ListHistory* m_history = nullptr;
    std::size_t m_capacity;
    std::size_t m_committed = 0; // characters in the pane when the pending lines began
    std::size_t m_pending = 0;   // characters of the pending pieces
    bool m_fresh = false;        // cleared, and nothing written since
    std::string m_open;
    std::vector<Piece> m_pieces;
    std::vector<core::Origin> m_origins; // one per pending line
};
