#include "app/pane/PlayersPage.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/PaneDocument.h"
#include "app/pane/PaneReader.h"
#include "app/pane/Reveal.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <numeric>

namespace {

// Hands on the paragraphs of the lines seen, as whole paragraphs; the lines are counted from
// first, one paragraph each.
class SeenParagraphs final : public ParagraphSink {
public:
    SeenParagraphs(const std::vector<char>& seen, int first, std::vector<core::Paragraph>& into)
        : m_seen(seen), m_line(first), m_builder([&into](const core::Paragraph& p) { into.push_back(p); })
    {
    }
    void run(QStringView text, int size, core::Colour colour) override
    {
        if (shown())
            m_builder.run(text, size, colour);
    }
    void run(std::string_view utf8, int size, core::Colour colour) override
    {
        if (shown())
            m_builder.run(utf8, size, colour);
    }
    void endParagraph(int size, core::Colour colour) override
    {
        if (shown())
            m_builder.endParagraph(size, colour);
        ++m_line;
    }

private:
    bool shown() const { return std::size_t(m_line) < m_seen.size() && m_seen[std::size_t(m_line)]; }

    const std::vector<char>& m_seen;
    int m_line;
    ParagraphBuilder m_builder;
};

// Writes paragraphs into the page at a cursor, stretches of one format in one insertion.
class PageWriter {
public:
    PageWriter(QTextCursor& cursor, qreal scale) : m_cursor(cursor), m_scale(scale) {}
    ~PageWriter() { flush(); }
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    QTextCharFormat format(int size, core::Colour colour) const
    {
        QTextCharFormat format = PaneDocument::charFormat(size, colour);
        format.setFontPointSize(size * m_scale);
        return format;
    }
    // The format a paragraph opens with: its first run's, or a blank line's mark.
    static std::pair<int, core::Colour> opening(const core::Paragraph& paragraph)
    {
        if (paragraph.runs.empty())
            return {paragraph.size, paragraph.colour};
        return {paragraph.runs.front().size, paragraph.runs.front().colour};
    }
    void runs(const core::Paragraph& paragraph)
    {
        for (const core::TextRun& run : paragraph.runs)
            piece(run.size, run.colour)
                .append(QString::fromUtf8(run.text.data(), qsizetype(run.text.size())));
    }
    void lineBreak(std::pair<int, core::Colour> in) { piece(in.first, in.second).append(QChar(u'\n')); }
    void lineBreak(const QTextCharFormat& in)
    {
        flush();
        m_cursor.insertText(QStringLiteral("\n"), in);
    }
    void flush()
    {
        if (!m_text.isEmpty())
            m_cursor.insertText(m_text, format(m_size, m_colour));
        m_text.clear();
    }

private:
    QString& piece(int size, core::Colour colour)
    {
        if (size != m_size || colour != m_colour) {
            flush();
            m_size = size;
            m_colour = colour;
        }
        return m_text;
    }

    QTextCursor& m_cursor;
    qreal m_scale;
    QString m_text;
    int m_size = core::kBaseSize;
    core::Colour m_colour = core::Colour::Default;
};

} // namespace

PlayersPage::PlayersPage(QObject* parent) : QObject(parent)
{
    m_page.setUndoRedoEnabled(false);
}

PlayersPage::~PlayersPage()
{
    for (const auto& watch : m_watches)
        disconnect(watch);
}

void PlayersPage::follow(QTextDocument* list)
{
    for (const auto& watch : m_watches)
        disconnect(watch);
    m_watches.clear();
    m_list = list;
    m_seen.assign(list ? std::size_t(list->blockCount()) : 0, 0);
    m_dirtyFirst = m_dirtyLast = -1;
    m_revealed = -1;
    m_page.clear();
    m_pageBlocks = 0;
    if (!list)
        return;
    m_page.setDefaultFont(list->defaultFont());
    m_watches.push_back(connect(list, &QTextDocument::contentsChange, this, &PlayersPage::listChanged));
    m_watches.push_back(
        connect(&RevealNotice::of(*list), &RevealNotice::changed, this, &PlayersPage::marksChanged));
    m_watches.push_back(connect(list, &QObject::destroyed, this, [this] { follow(nullptr); }));
    // A list shown anew shows the players where they are: its last line revealed in sight.
    for (QTextBlock block = list->lastBlock(); block.isValid(); block = block.previous())
        if (isRevealed(block)) {
            m_revealed = block.blockNumber();
            break;
        }
    dirty(0, int(m_seen.size()) - 1);
    update();
}

void PlayersPage::setScale(qreal scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    rewrite();
}

void PlayersPage::rewrite()
{
    m_page.clear();
    m_pageBlocks = 0;
    std::fill(m_seen.begin(), m_seen.end(), 0);
    dirty(0, int(m_seen.size()) - 1);
    update();
}

void PlayersPage::listChanged(int position, int removed, int added)
{
    Q_UNUSED(removed);
    const int count = m_list->blockCount();
    const int before = int(m_seen.size());
    const int delta = count - before;
    const int first = m_list->findBlock(std::clamp(position, 0, m_list->characterCount() - 1)).blockNumber();
    const int lastNew =
        m_list->findBlock(std::clamp(position + added, 0, m_list->characterCount() - 1)).blockNumber();
    const int lastOld = lastNew - delta;
    if (first < 0 || lastNew < first || lastOld < first || lastOld >= before) {
        // Nothing a change can make: read the whole list again rather than guess.
        m_seen.assign(std::size_t(count), 0);
        rewrite();
        return;
    }
    if (delta == 0) {
        // The same lines, changed within (typing, a roll of one line, a format): the page
        // keeps them until it is written again, in one edit of the page with the new ones.
        dirty(first, lastNew);
        return;
    }
    // What the page shows of the lines changed goes now: a paint before the page is written
    // again must not show text the list no longer has.
    const int pageFirst = int(std::count(m_seen.begin(), m_seen.begin() + first, 1));
    const int pageCount = int(std::count(m_seen.begin() + first, m_seen.begin() + lastOld + 1, 1));
    removeBlocks(pageFirst, pageCount);
    m_seen.erase(m_seen.begin() + first, m_seen.begin() + lastOld + 1);
    m_seen.insert(m_seen.begin() + first, std::size_t(lastNew - first + 1), 0);
    const auto moved = [&](int line, bool last) {
        if (line > lastOld)
            return line + delta;
        if (line >= first)
            return last ? lastNew : first;
        return line;
    };
    if (m_dirtyFirst >= 0) {
        m_dirtyFirst = moved(m_dirtyFirst, false);
        m_dirtyLast = moved(m_dirtyLast, true);
    }
    if (m_revealed >= 0)
        m_revealed = moved(m_revealed, true);
    dirty(first, lastNew);
}

void PlayersPage::marksChanged(int first, int count, bool revealed)
{
    if (count <= 0)
        return;
    dirty(first, first + count - 1);
    if (revealed)
        m_revealed = first + count - 1;
}

void PlayersPage::dirty(int first, int last)
{
    if (last < first)
        return;
    m_dirtyFirst = m_dirtyFirst < 0 ? first : std::min(m_dirtyFirst, first);
    m_dirtyLast = std::max(m_dirtyLast, last);
    schedule();
}

void PlayersPage::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &PlayersPage::update, Qt::QueuedConnection);
}

int PlayersPage::pageBlockOf(int line) const
{
    if (line < 0 || std::size_t(line) >= m_seen.size() || !m_seen[std::size_t(line)])
        return -1;
    return int(std::count(m_seen.begin(), m_seen.begin() + line, 1));
}

void PlayersPage::update()
{
    m_scheduled = false;
    if (!m_list || m_dirtyFirst < 0) {
        m_dirtyFirst = m_dirtyLast = -1;
        return;
    }
    const int size = int(m_seen.size());
    const int lo = std::clamp(m_dirtyFirst, 0, std::max(size - 1, 0));
    int hi = std::clamp(m_dirtyLast, lo, std::max(size - 1, 0));
    m_dirtyFirst = m_dirtyLast = -1;
    if (size == 0)
        return;
    // The lines that follow the one above them follow it out of the stretch too.
    QTextBlock block = m_list->findBlockByNumber(hi).next();
    for (; block.isValid() && seenByPlayers(block, true) && !seenByPlayers(block, false);
         block = block.next())
        ++hi;

    // What goes and what comes in one edit of the page, laid out once.
    QTextCursor edit(&m_page);
    edit.beginEditBlock();
    const int pageFirst = int(std::count(m_seen.begin(), m_seen.begin() + lo, 1));
    removeBlocks(pageFirst, int(std::count(m_seen.begin() + lo, m_seen.begin() + hi + 1, 1)));
    bool above = lo > 0 && m_seen[std::size_t(lo - 1)];
    block = m_list->findBlockByNumber(lo);
    for (int line = lo; line <= hi && block.isValid(); ++line, block = block.next()) {
        above = seenByPlayers(block, above);
        m_seen[std::size_t(line)] = above ? 1 : 0;
    }
    std::vector<core::Paragraph> paragraphs;
    SeenParagraphs seen(m_seen, lo, paragraphs);
    if (lo == 0 && hi == size - 1)
        readPane(*m_list, seen, Copy::Players); // a whole list, as fast as a save reads it
    else
        readPlayersBlocks(*m_list, lo, hi - lo + 1, seen);
    insertParagraphs(pageFirst, paragraphs);
    edit.endEditBlock();

    const int revealed = pageBlockOf(m_revealed);
    m_revealed = -1;
    emit updated(revealed);
}

void PlayersPage::removeBlocks(int first, int count)
{
    if (count <= 0)
        return;
    if (count >= m_pageBlocks) {
        m_page.clear();
        m_pageBlocks = 0;
        return;
    }
    QTextCursor cursor(&m_page);
    if (first > 0) {
        // With the line break before the first of them: the next line keeps its own.
        const QTextBlock top = m_page.findBlockByNumber(first - 1);
        const QTextBlock bottom = m_page.findBlockByNumber(first + count - 1);
        cursor.setPosition(top.position() + top.length() - 1);
        cursor.setPosition(bottom.position() + bottom.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        const QTextBlock next = m_page.findBlockByNumber(count);
        const QTextCharFormat opening = next.charFormat();
        cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setBlockCharFormat(opening);
    }
    m_pageBlocks -= count;
}

void PlayersPage::insertParagraphs(int at, const std::vector<core::Paragraph>& paragraphs)
{
    if (paragraphs.empty())
        return;
    QTextCursor cursor(&m_page);
    cursor.beginEditBlock();
    {
        PageWriter writer(cursor, m_scale);
        if (m_pageBlocks == 0 || at == 0) {
            // The first line opens with the page's first block; the line that was first, if
            // any, is opened by a break in its own format after the lines written.
            const QTextCharFormat wasFirst = m_page.begin().charFormat();
            const auto [size, colour] = PageWriter::opening(paragraphs.front());
            cursor.setBlockCharFormat(writer.format(size, colour));
            writer.runs(paragraphs.front());
            for (std::size_t i = 1; i < paragraphs.size(); ++i) {
                writer.lineBreak(PageWriter::opening(paragraphs[i]));
                writer.runs(paragraphs[i]);
            }
            if (m_pageBlocks > 0)
                writer.lineBreak(wasFirst);
        } else {
            const QTextBlock above = m_page.findBlockByNumber(at - 1);
            cursor.setPosition(above.position() + above.length() - 1);
            for (const core::Paragraph& paragraph : paragraphs) {
                writer.lineBreak(PageWriter::opening(paragraph));
                writer.runs(paragraph);
            }
        }
    }
    cursor.endEditBlock();
    m_pageBlocks += int(paragraphs.size());
}
