#include "app/RollAgain.h"

#include "app/LineOrigin.h"
#include "app/PaneDocument.h"
#include "app/PaneReader.h"
#include "app/PaneSecrets.h"
#include "app/core/MemoryDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"
#include "streetscene/WardTables.h"

#include <QAbstractUndoItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using core::LineRole;

bool isSceneLine(const std::optional<core::Origin>& origin)
{
    return origin && origin->run == core::RunKind::StreetScene &&
           (origin->role == LineRole::SceneElement || origin->role == LineRole::Deserted);
}

// The colour the run had when it came to this line: a run sets black after a coloured line
// and keeps a colour otherwise, so it is what the line above leaves.
core::Colour colourBefore(const QTextBlock& block)
{
    const QTextBlock above = block.previous();
    if (!above.isValid() || !originOf(above))
        return core::Colour::Default;
    const core::Colour colour =
        colourOf(above.length() > 1 ? above.begin().fragment().charFormat() : above.charFormat());
    return colour == core::Colour::Red || colour == core::Colour::Blue ? core::Colour::Black : colour;
}

// Restores the origins of a stretch of lines when the pane's undo or redo gets to it: Qt keeps
// a block's user data through edits inside it, not through removing and making it again.
class OriginsStep final : public QAbstractUndoItem {
public:
    enum class When { Undone, Redone };
    OriginsStep(QTextDocument& document, int first, std::vector<std::optional<core::Origin>> origins,
                When when)
        : m_document(document), m_first(first), m_origins(std::move(origins)), m_when(when)
    {
    }
    void undo() override
    {
        if (m_when == When::Undone)
            setOrigins(m_document, m_first, m_origins);
    }
    void redo() override
    {
        if (m_when == When::Redone)
            setOrigins(m_document, m_first, m_origins);
    }

private:
    QTextDocument& m_document;
    int m_first;
    std::vector<std::optional<core::Origin>> m_origins;
    When m_when;
};

void placeCursor(QTextEdit& pane, const QTextBlock& block)
{
    QTextCursor cursor(block);
    pane.setTextCursor(cursor);
}

} // namespace

QTextBlock lineAt(const QTextCursor& cursor)
{
    QTextBlock block = cursor.block();
    if (block.next().isValid() || block.length() > 1)
        return block;
    QTextBlock above = block.previous();
    while (above.isValid() && above.length() <= 1)
        above = above.previous();
    return above.isValid() ? above : block;
}

RollChoices rollChoicesAt(const QTextBlock& block)
{
    RollChoices choices;
    const std::optional<core::Origin> origin = originOf(block);
    if (!origin)
        return choices;
    if (origin->run == core::RunKind::PickingPockets && origin->role == LineRole::PocketItem) {
        choices.line = choices.lineEnabled = choices.item = true;
    } else if (isSceneLine(origin)) {
        choices.line = true;
        choices.lineEnabled = origin->role == LineRole::SceneElement;
        // The scene is known by its title, which must still be there above its lines.
        QTextBlock above = block.previous();
        while (above.isValid() && isSceneLine(originOf(above)))
            above = above.previous();
        const std::optional<core::Origin> title = above.isValid() ? originOf(above) : std::nullopt;
        choices.scene = title && title->role == LineRole::SceneTitle;
    }
    return choices;
}

bool rollLineAgain(QTextEdit& pane, const QTextBlock& block, core::Dice& dice)
{
    const RollChoices choices = rollChoicesAt(block);
    if (!choices.line || !choices.lineEnabled)
        return false;
    const core::Origin origin = *originOf(block);
    core::MemoryDocument drawn;
    drawn.setColour(colourBefore(block));
    std::string text;
    if (choices.item) {
        pickpocket::item(drawn, dice, text);
    } else {
        streetscene::Element element;
        // From the table that made the line, the built-in one or one read from a file.
        streetscene::drawElement(streetscene::tableOf(origin), element, origin.time, dice);
        drawn.appendLine(element.text, element.secrets);
    }
    const core::Line& line = drawn.lines().front();
    // Positions, not movements: moving a cursor lays its block out, and with it every block
    // above that the pane has not laid out yet.
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.beginEditBlock(); // the line's parts, public and secret, are one step of undo
    insertWithSecrets(cursor, line.text, line.secrets, PaneDocument::charFormat(line.size, line.colour));
    cursor.endEditBlock();
    placeCursor(pane, block);
    return true;
}

bool rollSceneAgain(QTextEdit& pane, const QTextBlock& block, core::Dice& dice)
{
    if (!rollChoicesAt(block).scene)
        return false;
    // The scene's lines below its title, and the blank line that ends it.
    QTextBlock first = block;
    while (isSceneLine(originOf(first.previous())))
        first = first.previous();
    QTextBlock last = first;
    while (isSceneLine(originOf(last.next())))
        last = last.next();
    const std::optional<core::Origin> after = originOf(last.next());
    const bool blankAfter = after && after->role == LineRole::Blank && last.next().length() == 1;
    if (blankAfter)
        last = last.next();

    const core::Origin origin = *originOf(block);
    core::MemoryDocument drawn;
    drawn.setOrigin(origin);
    drawn.setColour(colourBefore(first));
    streetscene::Element element;
    streetscene::scene(drawn, core::settingsOf(origin), dice, element, streetscene::tableOf(origin));
    if (blankAfter) {
        drawn.setRole(LineRole::Blank);
        drawn.appendLine("");
    }

    QTextDocument& document = *pane.document();
    const int firstNumber = first.blockNumber();
    const int oldCount = last.blockNumber() - firstNumber + 1;
    std::vector<std::optional<core::Origin>> made(drawn.origins().begin(), drawn.origins().end());

    QTextCursor cursor(first);
    cursor.beginEditBlock();
    document.appendUndoItem(new OriginsStep(document, firstNumber, originsOf(document, firstNumber, oldCount),
                                            OriginsStep::When::Undone));
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (std::size_t i = 0; i < drawn.lines().size(); ++i) {
        const core::Line& line = drawn.lines()[i];
        const QTextCharFormat format = PaneDocument::charFormat(line.size, line.colour);
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(),
                               format); // the mark in the line's format: a blank line's height
        insertWithSecrets(cursor, line.text, line.secrets, format);
    }
    setOrigins(document, firstNumber, made);
    document.appendUndoItem(new OriginsStep(document, firstNumber, made, OriginsStep::When::Redone));
    cursor.endEditBlock();
    placeCursor(pane, document.findBlockByNumber(firstNumber));
    return true;
}
