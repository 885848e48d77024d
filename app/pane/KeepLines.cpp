#include "app/pane/KeepLines.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/RollAgain.h"

#include <QAbstractUndoItem>
#include <QTextDocument>

#include <vector>

namespace {

// Keeping or letting go as one step of undo: the marks of a stretch of lines before and after.
// The text is the same on both sides of the step, so the block numbers hold.
class KeepStep final : public QAbstractUndoItem {
public:
    KeepStep(QTextDocument& document, int first, std::vector<char> before, std::vector<char> after)
        : m_document(document), m_first(first), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

    void apply(const std::vector<char>& marks)
    {
        QTextBlock block = m_document.findBlockByNumber(m_first);
        for (std::size_t i = 0; i < marks.size() && block.isValid(); ++i, block = block.next())
            setKept(block, marks[i] != 0);
        // The pane paints its marks again where the layout says the lines changed.
        const QTextBlock top = m_document.findBlockByNumber(m_first);
        const QTextBlock bottom = m_document.findBlockByNumber(m_first + int(marks.size()) - 1);
        if (top.isValid() && bottom.isValid())
            m_document.markContentsDirty(top.position(),
                                         bottom.position() + bottom.length() - top.position());
    }

private:
    QTextDocument& m_document;
    int m_first;
    std::vector<char> m_before;
    std::vector<char> m_after;
};

// Sets the kept marks of the lines from first to last as one step of undo, the reader's place
// coming back with its undo.
void setKeptMarks(QTextDocument& document, int first, int last, const std::vector<int>& lines, bool kept,
                  ListView* view)
{
    std::vector<char> before, after;
    for (QTextBlock block = document.findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        before.push_back(isKept(block) ? 1 : 0);
        after.push_back(before.back());
    }
    for (const int number : lines)
        after[std::size_t(number - first)] = kept ? 1 : 0;
    QTextCursor step(&document);
    step.beginEditBlock();
    placeBackOnUndo(document, view);
    auto* keep = new KeepStep(document, first, std::move(before), std::move(after));
    for (const int number : lines)
        setKept(document.findBlockByNumber(number), kept);
    document.appendUndoItem(keep); // the document owns it from here
    step.endEditBlock();
}

} // namespace

KeepChoices keepChoicesAt(const QTextBlock& block)
{
    // What can be rolled again on its own can be kept on its own, and a scene the same.
    const RollChoices roll = rollChoicesAt(block);
    KeepChoices choices;
    choices.line = roll.line && roll.lineEnabled;
    choices.item = roll.item;
    choices.lineKept = choices.line && isKept(block);
    choices.scene = roll.scene;
    if (choices.scene) {
        const SceneLines scene = sceneLinesOf(block);
        const QTextDocument& document = *block.document();
        // One unmarked line makes the scene count as not kept. With the title and two of three
        // generated lines marked, this ends false, so the next toggle marks all four; only the one
        // after it clears them.
        bool kept = isKept(scene.title);
        for (const int number : scene.generated)
            kept = kept && isKept(document.findBlockByNumber(number));
        choices.sceneKept = kept;
    }
    return choices;
}

bool toggleKeepLine(QTextDocument& document, const QTextBlock& block, ListView* view)
{
    const KeepChoices choices = keepChoicesAt(block);
    if (!choices.line)
        return choices.scene && toggleKeepScene(document, block, view);
    const int number = block.blockNumber();
    setKeptMarks(document, number, number, {number}, !choices.lineKept, view);
    return true;
}

bool toggleKeepScene(QTextDocument& document, const QTextBlock& block, ListView* view)
{
    const KeepChoices choices = keepChoicesAt(block);
    if (!choices.scene)
        return false;
    const SceneLines scene = sceneLinesOf(block);
    std::vector<int> lines{scene.title.blockNumber()};
    lines.insert(lines.end(), scene.generated.begin(), scene.generated.end());
    setKeptMarks(document, lines.front(), lines.back(), lines, !choices.sceneKept, view);
    return true;
}
