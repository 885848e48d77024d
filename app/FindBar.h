#pragma once

// Finding text in the pane: a small bar over the pane's top right corner, out of the way of
// the window's layout. Typing finds as one types, from the text cursor on; Enter and F3 go to
// the next match, Shift+Enter and Shift+F3 to the one before, round the list's end; Escape
// closes the bar and leaves the last match selected. The matches are highlighted in the pane
// only, as extra selections, which no print, save or copy reads. Case is ignored.
//
// A list may hold five million characters: the matches are found in one pass over the
// document's text, kept until the text changes, and only those in sight are highlighted.

#include <QTimer>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QTextDocument;
class QTextEdit;

class FindBar final : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QTextEdit& pane);

    // Shows the bar with its field focused; a selection of one line becomes what is looked for.
    void open();
    void close();
    // What typing it into the field does: the first match from the text cursor on.
    void search(const QString& text);
    void findNext();
    void findPrevious();

    QLineEdit& field() const { return *m_field; }
    // "3 of 17", "No matches", or nothing while nothing is looked for.
    QString status() const;
    std::size_t matchCount();
    // Of the match selected, counting from 1; 0 where none is.
    std::size_t currentMatch() const { return m_current; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchFromCursor();
    void go(bool forward);
    void select(std::size_t index);
    void refresh();
    void findAll();
    void highlight();
    void place();
    void watch(QTextDocument* document);

    QTextEdit& m_pane;
    QLineEdit* m_field;
    QLabel* m_count;
    QTextDocument* m_searched = nullptr;
    QString m_for;         // what the matches are of
    bool m_stale = true;   // the document changed since they were found
    std::vector<int> m_at; // where each match begins, in order
    std::size_t m_current = 0;
    QTimer m_recount; // after edits, once typing pauses: a long list takes a pass to count
};
