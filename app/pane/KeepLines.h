#pragma once

// Keeping what the game master likes of a list: an item, an element or a whole scene marked
// kept is left as it is by Roll the Rest Again (see RollAgain.h). The mark lives with the
// line's origin (LineOrigin), so it follows the line through edits, the lists of the session
// and undo; keeping and letting go are steps of undo themselves. The pane shows the mark and
// nothing else does: no save, print or copy carries it.

#include <QTextBlock>

class ListView;
class QTextDocument;

// What can be kept at a line of the pane, and whether it is.
struct KeepChoices {
    bool line = false; // the line itself: an item or an element
    bool item = false; // the line is a pocket item (else a scene's element)
    bool lineKept = false;
    bool scene = false;     // the scene the line is in, or whose title it is
    bool sceneKept = false; // its title and every generated line of it
};

KeepChoices keepChoicesAt(const QTextBlock& block);

// Keep This Item / Keep This Element: the same command again lets go. On a scene's title or a
// deserted street's line, which have no element of their own to keep, it keeps the scene.
// Both return false, changing nothing, where there is nothing to keep; else each is one step of
// undo, which, given the view the list is shown in, puts its text cursor and scroll position
// back where they were.
bool toggleKeepLine(QTextDocument& document, const QTextBlock& block, ListView* view = nullptr);

// Keep This Scene: its title and every generated line of it, or, when all of them are kept,
// none of them.
bool toggleKeepScene(QTextDocument& document, const QTextBlock& block, ListView* view = nullptr);
