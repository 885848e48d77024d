#include "app/pane/ListHistory.h"

#include "app/pane/CompactList.h"
#include "app/pane/GeneratedList.h"
#include "app/pane/LineOrigin.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Most of a document's blocks, pieces and lines' origins are small allocations, which the C
// library keeps for the process after they are freed, for the next lists to use; the pages of
// emptied lists go back to the system once the window has been idle a moment, or at once when
// they come to this much. Handing them back on every list cost a fifth of the time of filling
// the pane with a list of 10,000 lines, the next list taking every page anew from the system.
constexpr std::size_t kReturnAtOnceBytes = std::size_t(64) << 20;
constexpr int kReturnWhenIdleMs = 1000;

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The first words of a list's first line with text in it, which is its heading.
QString headingOf(const QTextDocument& document)
{
    constexpr int kWords = 6;
    constexpr qsizetype kLength = 40;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().simplified();
        if (text.isEmpty())
            continue;
        QStringList words = text.split(u' ');
        if (words.size() > kWords)
            words = words.mid(0, kWords);
        QString heading = words.join(u' ');
        if (heading.size() > kLength)
            heading = heading.left(kLength - 1) + QChar(0x2026);
        else if (words.size() == kWords && text.size() > heading.size())
            heading += QChar(0x2026);
        return heading;
    }
    return QStringLiteral("Empty list");
}

} // namespace

ListHistory::ListHistory(ListView& view, std::size_t maxLists, std::size_t maxCharacters)
    : m_view(view), m_maxLists(std::max<std::size_t>(maxLists, 1)), m_maxCharacters(maxCharacters)
{
    m_returnWhenIdle.setSingleShot(true);
    m_returnWhenIdle.setInterval(kReturnWhenIdleMs);
    connect(&m_returnWhenIdle, &QTimer::timeout, this, [this] {
        returnFreedMemory();
        m_freedSinceReturned = 0;
    });
}

ListHistory::~ListHistory()
{
    // The view must not go on showing a document that goes with this history.
    if (!m_lists.empty() && m_view.shown().parent() == this)
        m_view.show(*new QTextDocument(&m_view.owner()));
}

std::size_t ListHistory::Kept::characters() const
{
    return compact ? compact->characters() : std::size_t(document->characterCount());
}

bool ListHistory::Kept::isEmpty() const
{
    return compact ? compact->isEmpty() : document->isEmpty();
}

std::size_t ListHistory::estimatedBytes(const QTextDocument& document)
{
    // As measured: the text twice over (the document's and its mirror's), the pieces of text
    // of a line of several formats, and some 200 bytes a block with its origin.
    return std::size_t(document.characterCount()) * 6 + std::size_t(document.blockCount()) * 200;
}

std::size_t ListHistory::liveBytes() const
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < m_lists.size(); ++i)
        if (i != m_shown && !m_lists[i].compact)
            bytes += estimatedBytes(*m_lists[i].document);
    return bytes;
}

std::size_t ListHistory::compactBytes() const
{
    std::size_t bytes = 0;
    for (const Kept& kept : m_lists)
        if (kept.compact)
            bytes += kept.compact->bytes();
    return bytes;
}

void ListHistory::setMemoryBounds(std::size_t liveLists, std::size_t liveBytes, std::size_t compactBytes)
{
    m_liveLists = std::max<std::size_t>(liveLists, 1);
    m_liveBytes = liveBytes;
    m_compactBytes = compactBytes;
    bound();
}

void ListHistory::keepPlace()
{
    if (m_lists.empty())
        return;
    m_lists[m_shown].place = m_view.place();
}

void ListHistory::hide(QTextDocument& document)
{
    // A view lays a document out anew whenever it shows one: a layout kept meanwhile, as
    // large as the document again, would serve nothing. A new one is made when it is asked for.
    // Qt lets the blocks' data go with their layouts, the lines' origins and marks with it:
    // they are given back to the lines.
    auto origins = copyBlockData(document);
    document.setDocumentLayout(nullptr);
    restoreBlockData(document, std::move(origins));
}

QString ListHistory::Kept::baseName() const
{
    if (!file.isEmpty())
        return QFileInfo(file).fileName();
    return heading + QStringLiteral(" \u2014 ") + at.toString(QStringLiteral("HH:mm"));
}

QString ListHistory::name(std::size_t index) const
{
    const Kept& kept = m_lists[index];
    return kept.number > 1 ? kept.baseName() + QStringLiteral(" (%1)").arg(kept.number) : kept.baseName();
}

void ListHistory::add(QTextDocument* document, const QString& file, bool plainLines)
{
    keepPlace();
    document->setParent(this);
    QTextDocument* before = m_lists.empty() ? nullptr : m_lists[m_shown].document;
    // An empty list at the newest end (the pane at start, a Clear) is no list to go back to
    // once another follows it.
    QTextDocument* dropped = nullptr;
    if (!m_lists.empty() && m_lists.back().isEmpty()) {
        dropped = m_lists.back().document;
        m_lists.pop_back();
    }
    m_lists.push_back(Kept{document});
    m_lists.back().shownAt = ++m_clock;
    m_lists.back().heading = headingOf(*document);
    m_lists.back().at = QTime::currentTime();
    m_lists.back().file = file;
    m_lists.back().plainLines = plainLines;
    // Two entries of one name in the Lists menu could not be told apart: the same file opened
    // twice, two runs of one kind in a minute. The newer is numbered after the highest kept.
    const QString base = m_lists.back().baseName();
    for (std::size_t i = 0; i + 1 < m_lists.size(); ++i)
        if (m_lists[i].baseName() == base)
            m_lists.back().number = std::max(m_lists.back().number, m_lists[i].number + 1);
    m_shown = m_lists.size() - 1;
    m_view.show(*document);
    if (before && before != dropped)
        hide(*before);
    delete dropped; // not before the view has let go of it
    bound();
    emit changed();
}

void ListHistory::compact(Kept& kept)
{
    kept.compact = std::make_unique<CompactList>(*kept.document);
    // The mirror goes with the text it mirrors; writing the list again makes a new one.
    delete kept.document->findChild<GeneratedList*>(QString(), Qt::FindDirectChildrenOnly);
    kept.document->clear(); // its undo history with it
    hide(*kept.document);
}

void ListHistory::bound()
{
    // The oldest go first; the one shown, the newest, never. What the compact lists hold is
    // bounded only once the lists to be compacted are.
    const auto dropOldest = [this](std::size_t maxCompactBytes) {
        std::size_t characters = 0, compacted = 0;
        for (const Kept& kept : m_lists) {
            characters += kept.characters();
            compacted += kept.compact ? kept.compact->bytes() : 0;
        }
        while (m_shown > 0 &&
               (m_lists.size() > m_maxLists || characters > m_maxCharacters || compacted > maxCompactBytes)) {
            Kept& oldest = m_lists.front();
            emit oldestDropped(name(0));
            characters -= oldest.characters();
            compacted -= oldest.compact ? oldest.compact->bytes() : 0;
            m_freedSinceReturned +=
                oldest.compact ? oldest.compact->bytes() : estimatedBytes(*oldest.document);
            delete oldest.document;
            m_lists.erase(m_lists.begin());
            --m_shown;
        }
    };
    dropOldest(SIZE_MAX);

    // Of the lists not shown, those shown last stay whole, within the count and the bytes.
    std::vector<std::size_t> live;
    for (std::size_t i = 0; i < m_lists.size(); ++i)
        if (i != m_shown && !m_lists[i].compact)
            live.push_back(i);
    std::sort(live.begin(), live.end(),
              [this](std::size_t a, std::size_t b) { return m_lists[a].shownAt > m_lists[b].shownAt; });
    std::size_t bytes = 0;
    for (std::size_t n = 0; n < live.size(); ++n) {
        Kept& kept = m_lists[live[n]];
        bytes += estimatedBytes(*kept.document);
        if (n + 1 < m_liveLists && bytes <= m_liveBytes)
            continue;
        m_freedSinceReturned += estimatedBytes(*kept.document);
        compact(kept);
    }

    dropOldest(m_compactBytes);
    if (m_freedSinceReturned >= kReturnAtOnceBytes) {
        m_returnWhenIdle.stop();
        returnFreedMemory();
        m_freedSinceReturned = 0;
    } else if (m_freedSinceReturned > 0) {
        m_returnWhenIdle.start(); // again from now: while lists come one after another, it waits
    }
}

void ListHistory::showList(std::size_t index)
{
    show(index);
}

void ListHistory::show(std::size_t index)
{
    if (index >= m_lists.size() || index == m_shown)
        return;
    keepPlace();
    QTextDocument* before = m_lists[m_shown].document;
    m_shown = index;
    Kept& kept = m_lists[index];
    kept.shownAt = ++m_clock;
    if (kept.compact) {
        kept.compact->writeInto(*kept.document);
        kept.compact.reset();
    }
    m_view.show(*kept.document);
    hide(*before);
    m_view.setPlace(kept.place);
    bound();
    emit changed();
}

void ListHistory::showPrevious()
{
    if (hasPrevious())
        show(m_shown - 1);
}

void ListHistory::showNext()
{
    if (hasNext())
        show(m_shown + 1);
}
