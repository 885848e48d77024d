/*
 * Turns each command to reveal or hide into one undoable change of the marks on a stretch of
 * blocks. A command reads the choices at a line, works out the marks the stretch should have and
 * hands them to setMarks, which drops a change that alters nothing. RevealStep writes the marks
 * and announces them through the document's RevealNotice, for the command as for its undo and
 * redo. seenByPlayers reads the marks back, together with the line's role and the state of the
 * line above.
 */
#include "app/pane/Reveal.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/RollAgain.h"

#include <QAbstractUndoItem>
#include <QTextDocument>

#include <vector>

namespace {

// A line revealed on its own: what a list has below its headings, but the blank lines.
bool revealable(const QTextBlock& block)
{
    const auto origin = originOf(block);
    return origin && origin->role != core::LineRole::Heading && origin->role != core::LineRole::Blank;
}

// One reveal or hide as a step of undo: the marks of a stretch of lines before and after. The
// text is the same on both sides of the step, so the block numbers hold.
class RevealStep final : public QAbstractUndoItem {
public:
    RevealStep(QTextDocument& document, int first, std::vector<char> before, std::vector<char> after)
        : m_document(document), m_first(first), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { apply(m_before, false, true); }
    void redo() override { apply(m_after, true, true); }

    // Sets the marks and tells the view and, from undo and redo, the pane, which the command
    // itself has the window paint.
    void apply(const std::vector<char>& marks, bool forward, bool repaint)
    {
        QTextBlock block = m_document.findBlockByNumber(m_first);
        for (std::size_t i = 0; i < marks.size() && block.isValid(); ++i, block = block.next())
            setRevealed(block, marks[i] != 0);
        const bool revealed = forward ? revealing() : !revealing();
        // Sent after the loop, so that a listener reading the marks of these blocks finds the new
        // ones.
        emit RevealNotice::of(m_document).changed(m_first, int(marks.size()), revealed);
        // The pane paints the marks again only where its layout says the lines changed.
        if (!repaint)
            return;
        const QTextBlock top = m_document.findBlockByNumber(m_first);
        const QTextBlock bottom = m_document.findBlockByNumber(m_first + int(marks.size()) - 1);
        if (top.isValid() && bottom.isValid())
            m_document.markContentsDirty(top.position(),
                                         bottom.position() + bottom.length() - top.position());
    }

    const std::vector<char>& after() const { return m_after; }

private:
    // True when the step turns at least one mark on. A command gives the same mark to all the
    // lines it changes, so a step goes one way only: before {1, 0} and after {1, 1} is a reveal,
    // and its undo is announced as hiding.
    bool revealing() const
    {
        for (std::size_t i = 0; i < m_after.size(); ++i)
            if (m_after[i] && !m_before[i])
                return true;
        return false;
    }

    QTextDocument& m_document;
    int m_first;
    // Entry i of both vectors is for block m_first + i; revealing() needs them equally long.
    std::vector<char> m_before;
    std::vector<char> m_after;
};

std::vector<char> marksOf(const QTextDocument& document, int first, int count)
{
    std::vector<char> marks;
    marks.reserve(std::size_t(count));
    QTextBlock block = document.findBlockByNumber(first);
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        marks.push_back(isRevealed(block) ? 1 : 0);
    return marks;
}

// Sets the marks of the stretch as one step of undo; false where nothing changes.
bool setMarks(QTextDocument& document, int first, std::vector<char> after)
{
    // The stretch must lie within the document: marksOf stops at the last block, and a shorter
    // "before" would never equal "after".
    std::vector<char> before = marksOf(document, first, int(after.size()));
    if (before == after)
        return false;
    auto* step = new RevealStep(document, first, std::move(before), std::move(after));
    // Applied by hand, since appending an undo item stores it without calling its redo().
    step->apply(step->after(), true, false);
    document.appendUndoItem(step); // the document owns it from here
    return true;
}

} // namespace

RevealNotice& RevealNotice::of(QTextDocument& document)
{
    if (auto* notice = document.findChild<RevealNotice*>(QString(), Qt::FindDirectChildrenOnly))
        return *notice;
    return *new RevealNotice(&document);
}

RevealChoices revealChoicesAt(const QTextBlock& block)
{
    RevealChoices choices;
    const auto origin = originOf(block);
    if (!origin)
        return choices;
    const core::LineRole role = origin->role;
    // A scene's title or a deserted line leaves this false, which sends toggleRevealLine on to the
    // whole scene.
    choices.line = role == core::LineRole::PocketItem || role == core::LineRole::Counts ||
                   role == core::LineRole::SceneElement;
    choices.item = origin->run == core::RunKind::PickingPockets;
    choices.lineRevealed = choices.line && isRevealed(block);
    if (origin->run == core::RunKind::StreetScene && role != core::LineRole::Heading) {
        const SceneLines scene = sceneLinesOf(block);
        choices.scene = scene.title.isValid();
        if (choices.scene) {
            const QTextDocument& document = *block.document();
            // One hidden line is enough to make the scene count as hidden, so toggling a partly
            // revealed scene reveals the rest first and hides it only the next time.
            bool revealed = isRevealed(scene.title);
            for (const int number : scene.generated)
                revealed = revealed && (!revealable(document.findBlockByNumber(number)) ||
                                        isRevealed(document.findBlockByNumber(number)));
            choices.sceneRevealed = revealed;
        }
    }
    return choices;
}

bool toggleRevealLine(QTextDocument& document, const QTextBlock& block)
{
    const RevealChoices choices = revealChoicesAt(block);
    if (!choices.line)
        return choices.scene && toggleRevealScene(document, block);
    return setMarks(document, block.blockNumber(), {char(choices.lineRevealed ? 0 : 1)});
}

bool toggleRevealScene(QTextDocument& document, const QTextBlock& block)
{
    const RevealChoices choices = revealChoicesAt(block);
    if (!choices.scene)
        return false;
    const SceneLines scene = sceneLinesOf(block);
    const int first = scene.title.blockNumber();
    const int last = std::max(scene.last, first);
    // Starts from the present marks, so the user's lines inside the scene keep theirs. With the
    // title at block 10, elements at 11 and 13 and a user's line at 12, entries 0, 1 and 3 are set
    // and entry 2 stays.
    std::vector<char> after = marksOf(document, first, last - first + 1);
    const char mark = choices.sceneRevealed ? 0 : 1;
    after[0] = mark;
    for (const int number : scene.generated)
        if (revealable(document.findBlockByNumber(number)))
            after[std::size_t(number - first)] = mark;
    return setMarks(document, first, std::move(after));
}

namespace {

bool markAll(QTextDocument& document, bool revealed)
{
    std::vector<char> after;
    after.reserve(std::size_t(document.blockCount()));
    // Lines that can't be revealed repeat their present mark, so they never make a step of undo by
    // themselves.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        after.push_back(revealable(block) ? char(revealed) : char(isRevealed(block)));
    return setMarks(document, 0, std::move(after));
}

} // namespace

bool revealAll(QTextDocument& document)
{
    return markAll(document, true);
}

bool hideAll(QTextDocument& document)
{
    return markAll(document, false);
}

bool seenByPlayers(const QTextBlock& block, bool aboveSeen)
{
    // An empty block has length 1, its separator. This comes before the origin test, which would
    // otherwise let the closing block follow the line above.
    if (!block.next().isValid() && block.length() <= 1)
        return false;
    const auto origin = originOf(block);
    if (!origin || origin->role == core::LineRole::Blank)
        return aboveSeen;
    return origin->role == core::LineRole::Heading || isRevealed(block);
}
