#pragma once

// The lists of this session. A run or a confirmed Clear puts a new document into the pane; the
// one it replaces is kept as it stands (its text and formats, the user's edits, each line's
// origin), so that Previous List and Next List can show it again, with the text cursor and the
// scroll position it was left with. A new list always goes at the newest end, whichever list
// is shown; nothing is dropped by going back. Bounded: the 30 latest lists, or 20,000,000
// characters in all, the oldest going first, the one shown never. Nothing is written anywhere:
// the history ends with the program.
//
// What a list costs in memory is bounded too, not only its characters: a text document spends
// several times a list's text on its blocks and pieces, and its layout as much again. A list
// not shown gives up its layout, which the pane makes anew whenever it shows a document. The
// list shown and the few shown last before it stay whole, with their undo; an older one is
// kept compactly (see CompactList), its document emptied, and written into it again, without
// its undo, when it is shown.

#include "app/pane/ListView.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CompactList;
class QTextDocument;

class ListHistory final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kMaxLists = 30;
    static constexpr std::size_t kMaxCharacters = 20'000'000;
    // Whole, with their undo: the list shown and the two shown last before it, as long as those
    // two come to at most 64 MB as a document holds them (two of the longest lists a run makes).
    static constexpr std::size_t kLiveLists = 3;
    static constexpr std::size_t kLiveBytes = 64'000'000;
    // The compact lists together; only lists of little but line breaks come near it.
    static constexpr std::size_t kCompactBytes = 128'000'000;

    // Destroyed before the view: it gives the view a document of the view's own first.
    explicit ListHistory(ListView& view, std::size_t maxLists = kMaxLists,
                         std::size_t maxCharacters = kMaxCharacters);
    ~ListHistory() override;

    // How many lists stay whole, the one shown included, what those not shown may cost, and
    // what the compact ones may hold together (the oldest going first); applied at once.
    void setMemoryBounds(std::size_t liveLists, std::size_t liveBytes,
                         std::size_t compactBytes = kCompactBytes);

    // Shows a new list, made a child of this history, at the newest end: rolled now, or opened
    // from the file; plainLines when the file came without the program's data.
    void add(QTextDocument* document, const QString& file = {}, bool plainLines = false);

    bool hasPrevious() const { return m_shown > 0; }
    bool hasNext() const { return m_shown + 1 < m_lists.size(); }
    void showPrevious();
    void showNext();
    void showList(std::size_t index);

    // What the Lists menu calls a list: the first words of its heading and the time it was
    // rolled ("Street scenes for Dock Ward — 20:14"), or the name of the file it came from;
    // a list that came in while another of the same name was kept is numbered after it
    // ("tonight.rtf (2)"), and keeps its number while it is kept.
    QString name(std::size_t index) const;
    // The file a list was opened from, or nothing.
    const QString& fileOf(std::size_t index) const { return m_lists[index].file; }
    // Whether the list came from a file without the program's data: which of its lines were
    // the game master's secrets is known only where the built-in tables' forms say so.
    bool hasPlainLines(std::size_t index) const { return m_lists[index].plainLines; }

    std::size_t size() const { return m_lists.size(); }
    std::size_t shownIndex() const { return m_shown; }
    // The list's document: empty while the list is compact.
    const QTextDocument* at(std::size_t index) const { return m_lists[index].document; }
    bool isCompact(std::size_t index) const { return m_lists[index].compact != nullptr; }
    // What the lists not shown hold in memory: whole ones as estimated from their size.
    std::size_t liveBytes() const;
    std::size_t compactBytes() const;

    // What a document not shown costs, estimated from its characters and lines.
    static std::size_t estimatedBytes(const QTextDocument& document);

signals:
    void changed();                          // what is shown, or what is there to go to
    void oldestDropped(const QString& name); // a list no longer kept, for a new one or the bounds

private:
    struct Kept {
        QTextDocument* document;
        std::unique_ptr<CompactList> compact{}; // while the document is emptied
        std::uint64_t shownAt = 0;              // when it was last shown
        ListView::Place place{};
        QString heading{}; // its first words when it came in
        QTime at{};
        QString file{};
        int number = 1; // among the lists kept of the same name when it came in
        bool plainLines = false;

        QString baseName() const;
        std::size_t characters() const;
        bool isEmpty() const;
    };

    void keepPlace();
    void hide(QTextDocument& document);
    void show(std::size_t index);
    void bound();
    void compact(Kept& kept);

    ListView& m_view;
    std::size_t m_maxLists;
    std::size_t m_maxCharacters;
    std::size_t m_liveLists = kLiveLists;
    std::size_t m_liveBytes = kLiveBytes;
    std::size_t m_compactBytes = kCompactBytes;
    std::size_t m_freedSinceReturned = 0; // what lists dropped or compacted held, about
    QTimer m_returnWhenIdle;              // hands their memory back to the system
    std::vector<Kept> m_lists;
    std::size_t m_shown = 0;
    std::uint64_t m_clock = 0;
};
