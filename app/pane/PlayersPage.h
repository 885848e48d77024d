#pragma once

// The page the players' view shows: the players' copy of the lines of a list that the players
// see (Reveal.h), kept up to date with the list as it changes. A change to the list takes out
// of the page the lines it touched at once, and writes them again once the event that made it
// is over, when the list's lines have their origins and marks again: an edit of one line costs
// a read of that line, whatever the length of the list. The page holds text only, in the
// list's sizes times the page's scale, with none of the program's data.

#include <QObject>
#include <QPointer>
#include <QTextDocument>

#include <vector>

namespace core {
struct Paragraph;
}

class PlayersPage final : public QObject {
    Q_OBJECT

public:
    explicit PlayersPage(QObject* parent = nullptr);
    ~PlayersPage() override;

    QTextDocument& page() { return m_page; }
    const QTextDocument& page() const { return m_page; }

    // The list the page follows, in place of the one it followed; none empties the page.
    void follow(QTextDocument* list);
    QTextDocument* followed() const { return m_list; }

    // The list's point sizes times this, in the page; the page is written anew.
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

    // Brings the page up to date now; otherwise it is, once the event that changed the list ends.
    void update();

signals:
    // The page was brought up to date; the last line just revealed, if any, is this block of the
    // page (else -1), for the view to bring it in sight.
    void updated(int revealedBlock);

private:
    void listChanged(int position, int removed, int added);
    void marksChanged(int first, int count, bool revealed);
    void dirty(int first, int last);
    void schedule();
    int pageBlockOf(int line) const; // the page's block for the list's line, if seen
    void removeBlocks(int first, int count);
    void insertParagraphs(int at, const std::vector<core::Paragraph>& paragraphs);
    void rewrite();

    QTextDocument m_page;
    QPointer<QTextDocument> m_list;
    std::vector<QMetaObject::Connection> m_watches;
    std::vector<char> m_seen; // for each block of the list, whether the page shows it
    int m_pageBlocks = 0;     // lines in the page; none leaves it one empty block
    int m_dirtyFirst = -1;    // the lines of the list to read again, first and last
    int m_dirtyLast = -1;
    int m_revealed = -1; // the last line of the list just revealed
    qreal m_scale = 1;
    bool m_scheduled = false;
};
