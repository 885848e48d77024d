#pragma once

// Rolling one part of a generated list again, in place: an item of a pocket picking list, an
// element of a street scene, or a whole scene below its title. Each draws exactly as the run
// draws that part, with the settings the list was rolled with, from the dice it is given; each
// is one step of the pane's undo; every other line stays as it is, and so does what the user
// typed on the rolled lines and among them (see PaneSecrets.h: the user's text is marked).

#include <QTextBlock>
#include <QTextCursor>

#include <optional>
#include <vector>

class ListView;
class QTextDocument;

namespace core {
class Dice;
}

// What can be rolled again at a line of the pane.
struct RollChoices {
    bool line = false;        // the line itself: an item or an element (or a deserted line)
    bool lineEnabled = false; // a deserted line offers its scene only
    bool item = false;        // the line is a pocket item (else a scene's line)
    bool scene = false;       // the scene the line is in, or whose title it is
};

RollChoices rollChoicesAt(const QTextBlock& block);

// The line a text cursor is on, for rolling again: its block, but at the end of the pane, past
// the list's last line break (where Ctrl+End puts it), the last line above with text in it.
QTextBlock lineAt(const QTextCursor& cursor);

// The scene a line is in, or whose title it is: the title (invalid where the line is in no
// scene), the numbers of its generated lines below the title, and the number of its last line,
// the user's own after its last element included.
struct SceneLines {
    QTextBlock title;
    std::vector<int> generated;
    int last = -1;
};
SceneLines sceneLinesOf(const QTextBlock& block);

// Both give nothing, changing nothing, where there is nothing to roll again; else where the
// reader's text cursor goes: the start of the rolled line or of the scene's first line. Given
// the view the list is shown in, undoing the roll puts its text cursor and scroll position back
// where they were before it (see placeBackOnUndo).
std::optional<QTextCursor> rollLineAgain(QTextDocument& list, const QTextBlock& block, core::Dice& dice,
                                         ListView* view = nullptr);
std::optional<QTextCursor> rollSceneAgain(QTextDocument& list, const QTextBlock& block, core::Dice& dice,
                                          ListView* view = nullptr);

// Roll the Rest Again: every item, element and scene of the list that is not kept (see
// LineOrigin) rolled again in place, down the list, drawn exactly as rolling each again by
// hand in that order would draw it; a scene with any of its lines kept keeps them and rolls
// its other elements one by one. One step of undo, the views' text cursors left where Qt keeps
// them (with their text); given the view the list is shown in, it stays scrolled where it was,
// and the list is laid out anew as a fill is, the first screen at once and the rest while the
// window is idle. Says how many parts were rolled (none changes nothing) and how many were kept.
struct RestRolled {
    int rolled = 0;
    int kept = 0; // the kept lines left as they are
};
RestRolled rollTheRestAgain(QTextDocument& list, core::Dice& dice, ListView* view = nullptr);

// Called first in a command's step of undo, with the view the list is shown in (or none):
// undoing the step puts the view's text cursor and scroll position back where they are now,
// once the view has done with the undo (Qt moves the cursor to the change undone and scrolls
// there). Redo leaves the cursor where Qt puts it, at the change made again.
void placeBackOnUndo(QTextDocument& document, ListView* view);
