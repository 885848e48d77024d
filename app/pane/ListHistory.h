#pragma once

// The lists of this session. A run or a confirmed Clear puts a new document into the pane; the
// one it replaces is kept as it stands (its text and formats, the user's edits, each line's
// origin and its own undo history), so that Previous List and Next List can show it again,
// with the text cursor and the scroll position it was left with. A new list always goes at
// the newest end, whichever list is shown; nothing is dropped by going back. Bounded: the 30
// latest lists, or 20,000,000 characters in all, the oldest going first, the one shown never.
// Nothing is written anywhere: the history ends with the program.

#include <QObject>

#include <cstddef>
#include <vector>

class QTextDocument;
class QTextEdit;

class ListHistory final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kMaxLists = 30;
    static constexpr std::size_t kMaxCharacters = 20'000'000;

    // Destroyed before the pane: it gives the pane a document of the pane's own first.
    explicit ListHistory(QTextEdit& pane, std::size_t maxLists = kMaxLists,
                         std::size_t maxCharacters = kMaxCharacters);
    ~ListHistory() override;

    // Shows a new list, made a child of this history, at the newest end.
    void add(QTextDocument* document);

    bool hasPrevious() const { return m_shown > 0; }
    bool hasNext() const { return m_shown + 1 < m_lists.size(); }
    void showPrevious();
    void showNext();

    std::size_t size() const { return m_lists.size(); }
    std::size_t shownIndex() const { return m_shown; }
    const QTextDocument* at(std::size_t index) const { return m_lists[index].document; }

signals:
    void changed(); // what is shown, or what is there to go to

private:
    struct Kept {
        QTextDocument* document;
        int anchor = 0;
        int position = 0;
        int horizontal = 0;
        int vertical = 0;
    };

    void keepPlace();
    void show(std::size_t index);
    void bound();

    QTextEdit& m_pane;
    std::size_t m_maxLists;
    std::size_t m_maxCharacters;
    std::vector<Kept> m_lists;
    std::size_t m_shown = 0;
};
