#include "app/pane/RollAgain.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/ListView.h"
#include "app/pane/PaneDocument.h"
#include "app/pane/PaneReader.h"
#include "app/pane/PaneSecrets.h"
#include "app/core/MemoryDocument.h"
#include "pickpocket/ItemTables.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"
#include "streetscene/WardTables.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using core::LineRole;

bool isSceneLine(const std::optional<core::Origin>& origin)
{
    return origin && origin->run == core::RunKind::StreetScene &&
           (origin->role == LineRole::SceneElement || origin->role == LineRole::Deserted);
}

// The colour the run had when it came to this line: a run sets black after a coloured line
// and keeps a colour otherwise, so it is what the generated line above leaves (the user's
// lines between are none of the run's).
core::Colour colourBefore(const QTextBlock& block)
{
    QTextBlock above = block.previous();
    while (above.isValid() && !originOf(above))
        above = above.previous();
    if (!above.isValid())
        return core::Colour::Default;
    const core::Colour colour =
        colourOf(above.length() > 1 ? above.begin().fragment().charFormat() : above.charFormat());
    return colour == core::Colour::Red || colour == core::Colour::Blue ? core::Colour::Black : colour;
}

// Restores the origins of a stretch of lines, and their marks, when the pane's undo or redo
// gets to it: Qt keeps a block's user data through edits inside it, not through removing and
// making it again.
class OriginsStep final : public QAbstractUndoItem {
public:
    enum class When { Undone, Redone };
    OriginsStep(QTextDocument& document, int first, std::vector<LineState> lines, When when)
        : m_document(document), m_first(first), m_lines(std::move(lines)), m_when(when)
    {
    }
    void undo() override
    {
        if (m_when == When::Undone)
            setLines(m_document, m_first, m_lines);
    }
    void redo() override
    {
        if (m_when == When::Redone)
            setLines(m_document, m_first, m_lines);
    }

private:
    QTextDocument& m_document;
    int m_first;
    std::vector<LineState> m_lines;
    When m_when;
};

// The reader's place when a command began, given back when its step is undone. Qt puts the
// text cursor at the change it undid and scrolls there, which for a roll far down a long list
// is nowhere near where the reader was; the place goes back once the pane has done that.
class PlaceStep final : public QAbstractUndoItem {
public:
    PlaceStep(QTextDocument& document, ListView& view)
        : m_document(&document), m_view(view), m_place(view.place())
    {
    }
    void undo() override
    {
        QObject& owner = m_view.owner();
        QTimer::singleShot(0, &owner, [document = m_document, &view = m_view, place = m_place] {
            if (document && &view.shown() == document.data()) // still the list shown
                view.setPlace(place);
        });
    }
    void redo() override {}

private:
    QPointer<QTextDocument> m_document;
    ListView& m_view;
    ListView::Place m_place;
};

// The stretches of a line that the run wrote, as positions in the document: all of it but what
// the user brought in.
struct Stretch {
    int from, to;
};
std::vector<Stretch> generatedStretches(const QTextBlock& block)
{
    std::vector<Stretch> stretches;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (isUserText(fragment.charFormat()))
            continue;
        const int from = fragment.position(), to = from + fragment.length();
        if (!stretches.empty() && stretches.back().to == from)
            stretches.back().to = to;
        else
            stretches.push_back({from, to});
    }
    return stretches;
}

// Puts the new line in place of what the run wrote on the line, in the edit step open at the
// cursor; the user's text on the line stays where it stands. The new text goes where the run's
// began (at the line's start when the user has replaced all of it); the rest of the run's goes.
void replaceGenerated(QTextCursor& cursor, const QTextBlock& block, const core::Line& line)
{
    const std::vector<Stretch> stretches = generatedStretches(block);
    for (std::size_t i = stretches.size(); i-- > 1;) {
        cursor.setPosition(stretches[i].from);
        cursor.setPosition(stretches[i].to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    const Stretch first = stretches.empty() ? Stretch{block.position(), block.position()} : stretches.front();
    cursor.setPosition(first.from);
    cursor.setPosition(first.to, QTextCursor::KeepAnchor);
    insertWithSecrets(cursor, line.text, line.secrets, PaneDocument::charFormat(line.size, line.colour));
}

// Whether the line holds any text of the user's.
bool hasUserText(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (isUserText(it.fragment().charFormat()))
            return true;
    return false;
}

// The title of the scene a line is in, above it past the scene's lines and the user's own; or
// the line itself when it is a title. Invalid when the line is in no scene.
QTextBlock titleOf(const QTextBlock& block)
{
    QTextBlock title = block;
    std::optional<core::Origin> origin = originOf(title);
    if (origin && origin->role == LineRole::SceneTitle)
        return origin->run == core::RunKind::StreetScene ? title : QTextBlock();
    if (!isSceneLine(origin))
        return {};
    do {
        title = title.previous();
        origin = title.isValid() ? originOf(title) : std::nullopt;
    } while (title.isValid() && (!origin || isSceneLine(origin)));
    return origin && origin->role == LineRole::SceneTitle ? title : QTextBlock();
}

} // namespace

void placeBackOnUndo(QTextDocument& document, ListView* view)
{
    if (view)
        document.appendUndoItem(new PlaceStep(document, *view));
}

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
        choices.scene = titleOf(block).isValid();
    } else if (origin->role == LineRole::SceneTitle) {
        choices.scene = titleOf(block).isValid();
    }
    return choices;
}

namespace {

// Rolls the line again without moving the pane's text cursor, in the edit step open, if any.
bool rollLine(QTextDocument& document, const QTextBlock& block, core::Dice& dice, ListView* view)
{
    const RollChoices choices = rollChoicesAt(block);
    if (!choices.line || !choices.lineEnabled)
        return false;
    const core::Origin origin = *originOf(block);
    core::MemoryDocument drawn;
    drawn.setColour(colourBefore(block));
    std::string text;
    if (choices.item) {
        // From the tables the run drew from, built-in or read from files.
        pickpocket::item(drawn, dice, text, pickpocket::commonOf(origin), pickpocket::valuablesOf(origin));
    } else {
        streetscene::Element element;
        // From the table that made the line, the built-in one or one read from a file.
        streetscene::drawElement(streetscene::tableOf(origin), element, origin.time, dice);
        drawn.appendLine(element.text, element.secrets);
    }
    // Positions, not movements: moving a cursor lays its block out, and with it every block
    // above that the pane has not laid out yet.
    QTextCursor cursor(&document);
    cursor.beginEditBlock(); // the line's parts, public and secret, are one step of undo
    placeBackOnUndo(document, view);
    replaceGenerated(cursor, block, drawn.lines().front());
    cursor.endEditBlock();
    return true;
}

// Rolls the scene below the title again as rollSceneAgain does, without moving the pane's text
// cursor; returns the number of the scene's first generated line after it and of its last line.
std::pair<int, int> rollScene(QTextDocument& document, const SceneLines& scene, core::Dice& dice,
                              ListView* view)
{
    const QTextBlock title = scene.title;
    const std::vector<int>& generated = scene.generated;
    const int last = scene.last;
    // A scene kept whole stays kept, whatever comes up; a scene kept in part is not one.
    bool kept = isKept(title);
    for (const int number : generated)
        kept = kept && isKept(document.findBlockByNumber(number));
    // A scene the players see stays in their sight, as it comes up anew.
    const bool revealed = isRevealed(title);

    const core::Origin origin = *originOf(title);
    core::MemoryDocument drawn;
    drawn.setOrigin(origin);
    drawn.setColour(colourBefore(title.next()));
    streetscene::Element element;
    streetscene::scene(drawn, core::settingsOf(origin), dice, element, streetscene::tableOf(origin));
    const std::vector<core::Line>& lines = drawn.lines();

    // Each generated line takes the new one of its place; a longer scene's further lines go
    // after the last of them and the user's lines below it, a shorter one's surplus lines go
    // (but for what the user typed on them). The origins of the stretch, none on the user's
    // lines, are what undo and redo put back: Qt keeps no user data with lines it removes and
    // makes again.
    const int firstNumber = title.blockNumber() + 1;
    const int oldCount = last - title.blockNumber();
    std::vector<LineState> made;
    for (int number = firstNumber, next = 0; number <= last; ++number) {
        const QTextBlock line = document.findBlockByNumber(number);
        if (!originOf(line))
            made.emplace_back();
        else if (std::size_t(next) < lines.size())
            made.push_back({drawn.origins()[std::size_t(next++)], kept, revealed});
        else if (hasUserText(line))
            made.emplace_back();
    }
    for (std::size_t i = generated.size(); i < lines.size(); ++i)
        made.push_back({drawn.origins()[i], kept, revealed});

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    placeBackOnUndo(document, view); // first, so that its undo comes after the others'
    document.appendUndoItem(new OriginsStep(document, firstNumber, linesOf(document, firstNumber, oldCount),
                                            OriginsStep::When::Undone));
    // From the bottom up, so that the lines above stay where they are.
    const QTextBlock lastLine = document.findBlockByNumber(last);
    cursor.setPosition(lastLine.position() + lastLine.length() - 1);
    for (std::size_t i = generated.size(); i < lines.size(); ++i) {
        const QTextCharFormat format = PaneDocument::charFormat(lines[i].size, lines[i].colour);
        cursor.insertBlock(QTextBlockFormat(), format); // the mark in the line's format
        insertWithSecrets(cursor, lines[i].text, lines[i].secrets, format);
    }
    for (std::size_t i = generated.size(); i-- > lines.size();) {
        const QTextBlock surplus = document.findBlockByNumber(generated[i]);
        if (hasUserText(surplus)) {
            replaceGenerated(cursor, surplus, core::Line{});
            continue;
        }
        cursor.setPosition(surplus.position() - 1); // with the line break before it
        cursor.setPosition(surplus.position() + surplus.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    for (std::size_t i = std::min(generated.size(), lines.size()); i-- > 0;)
        replaceGenerated(cursor, document.findBlockByNumber(generated[i]), lines[i]);
    setLines(document, firstNumber, made);
    document.appendUndoItem(new OriginsStep(document, firstNumber, made, OriginsStep::When::Redone));
    cursor.endEditBlock();

    const auto first =
        std::find_if(made.begin(), made.end(), [](const LineState& l) { return l.origin.has_value(); });
    return {firstNumber + int(first - made.begin()), firstNumber + int(made.size()) - 1};
}

} // namespace

SceneLines sceneLinesOf(const QTextBlock& block)
{
    // The scene: its title and every generated line below it, up to what the run wrote next
    // (the blank line that ends it, the next title); the user's lines among them stay.
    SceneLines scene;
    scene.title = titleOf(block);
    if (!scene.title.isValid())
        return scene;
    scene.last = scene.title.blockNumber(); // the user's lines after its last element included
    for (QTextBlock below = scene.title.next(); below.isValid(); below = below.next()) {
        const std::optional<core::Origin> origin = originOf(below);
        if (origin && !isSceneLine(origin))
            break;
        if (!origin && !below.next().isValid() && below.length() <= 1)
            break; // the empty line that ends the pane, past the list's last line break
        if (origin)
            scene.generated.push_back(below.blockNumber());
        scene.last = below.blockNumber();
    }
    return scene;
}

std::optional<QTextCursor> rollLineAgain(QTextDocument& list, const QTextBlock& block, core::Dice& dice,
                                         ListView* view)
{
    if (!rollLine(list, block, dice, view))
        return std::nullopt;
    return QTextCursor(block);
}

std::optional<QTextCursor> rollSceneAgain(QTextDocument& list, const QTextBlock& block, core::Dice& dice,
                                          ListView* view)
{
    if (!rollChoicesAt(block).scene)
        return std::nullopt;
    const int first = rollScene(list, sceneLinesOf(block), dice, view).first;
    return QTextCursor(list.findBlockByNumber(first)); // at the scene's first generated line
}

namespace {

// The line at the top of the view, as far as its layout knows.
int topLine(QTextDocument& document, const ListView::Place& place)
{
    const int at =
        document.documentLayout()->hitTest(QPointF(place.horizontal, place.vertical), Qt::FuzzyHit);
    return document.findBlock(std::max(at, 0)).blockNumber();
}

// Puts the view back at the place, with what it shows laid out first, so that the scroll bar
// reaches there: a screen's lines past the line that was at the top, and some to spare for
// scenes above that came out longer.
void keepPlace(QTextDocument& document, ListView& view, const ListView::Place& place, int top)
{
    constexpr int kSpare = 400;
    const QTextBlock below = document.findBlockByNumber(std::min(top + kSpare, document.blockCount() - 1));
    document.documentLayout()->blockBoundingRect(below); // lays out the lines down to it
    view.setPlace(place);
}

// Qt lays what one step of editing changed out at once, before the view answers again: a
// whole list rolled again, all of it. A list given a layout anew is laid out as a fill is, its
// first screen at once and the rest while the window is idle; so the list gets a new layout
// before it is rolled. Qt lets the blocks' data go with their old layout, and a new one tells
// the views the whole list is there (as showing it anew does): the lines' origins and marks
// are given back in between, before anyone asks for them.
void layOutAnew(QTextDocument& document)
{
    auto origins = copyBlockData(document);
    {
        const QSignalBlocker quiet(document);
        document.setDocumentLayout(nullptr);
        restoreBlockData(document, std::move(origins));
    }
    document.documentLayout(); // the new layout, which the views take up
}

} // namespace

RestRolled rollTheRestAgain(QTextDocument& document, core::Dice& dice, ListView* view)
{
    // Down the list, each part as rolling it again by hand would draw it, so that the dice
    // draw what they would for the same commands one after the other. A scene of which
    // nothing is kept rolls whole, and may come out longer or shorter; in a scene kept in part,
    // each element not kept rolls on its own, and the scene's deserted lines stay (they roll
    // with their scene only).
    // The reader's place stays: where the text cursor is (Qt moves it with its text) and how far
    // down the list they were.
    const std::optional<ListView::Place> before = view ? std::optional(view->place()) : std::nullopt;
    const int top = before ? topLine(document, *before) : 0;
    if (view) {
        layOutAnew(document);
        keepPlace(document, *view, *before, top);
    }
    QTextCursor step(&document);
    step.beginEditBlock(); // the whole command one step of undo
    RestRolled rest;
    // The reader's place goes with the first part rolled: a command that rolls nothing is
    // no step of undo.
    ListView* place = view;
    const auto rolled = [&rest, &place] {
        ++rest.rolled;
        place = nullptr;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const std::optional<core::Origin> origin = originOf(block);
        if (!origin)
            continue;
        if (origin->role == LineRole::SceneTitle) {
            const SceneLines scene = sceneLinesOf(block);
            if (!scene.title.isValid())
                continue;
            bool anyKept = isKept(block);
            for (const int number : scene.generated)
                anyKept = anyKept || isKept(document.findBlockByNumber(number));
            int last = scene.last;
            if (!anyKept) {
                last = rollScene(document, scene, dice, place).second;
                rolled();
            } else {
                for (const int number : scene.generated) {
                    const QTextBlock line = document.findBlockByNumber(number);
                    if (isKept(line))
                        ++rest.kept;
                    else if (rollLine(document, line, dice, place))
                        rolled();
                }
            }
            block = document.findBlockByNumber(last);
            continue;
        }
        // An item, or an element whose scene's title the user has taken away.
        if (isKept(block))
            ++rest.kept;
        else if (rollLine(document, block, dice, place))
            rolled();
    }
    step.endEditBlock();
    if (view) {
        ListView::Place after = view->place();
        after.horizontal = before->horizontal;
        after.vertical = before->vertical;
        keepPlace(document, *view, after, top);
    }
    return rest;
}
