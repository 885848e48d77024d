#pragma once

// What the players see of a list in the players' view: its headings from the start, then what
// the game master reveals of it, an item, an element or a scene at a time, or all of it. The
// mark lives with the line's origin (LineOrigin), as a kept line's does, so it follows the line
// through edits, the lists of the session and the list's file; the pane shows it and nothing
// else does: no print, copy or players' copy carries it. Revealing and hiding are each one
// step of the pane's undo.

#include <QObject>
#include <QTextBlock>

class QTextDocument;

// What can be revealed at a line of the pane, and whether it is.
struct RevealChoices {
    bool line = false; // the line itself: an item, a counts line or an element
    bool item = false; // the line is of a pickpocket list (else a scene's element)
    bool lineRevealed = false;
    bool scene = false; // the scene the line is in, or whose title it is
    bool sceneRevealed = false;
};

RevealChoices revealChoicesAt(const QTextBlock& block);

// Reveal This Item / Reveal This Element: the same command again hides it. On a scene's title
// or a deserted street's line it reveals the scene. Both return false, changing nothing, where
// there is nothing to reveal.
bool toggleRevealLine(QTextDocument& document, const QTextBlock& block);

// Reveal This Scene: its title and every generated line of it, or, when all of them are
// revealed, hides them.
bool toggleRevealScene(QTextDocument& document, const QTextBlock& block);

// Reveal All and Hide All: false, with no step of undo, where nothing changes.
bool revealAll(QTextDocument& document);
bool hideAll(QTextDocument& document);

// Whether the players see a line, given whether they see the one above it: a heading always; an
// item, an element or a scene's title once revealed; a blank line, or one the user made, with
// the line above it. The empty block that ends the pane holds no line and is never seen.
bool seenByPlayers(const QTextBlock& block, bool aboveSeen);

// Told whenever what is revealed in a document changes, by a command or by its undo and redo,
// so that a view of it follows: the lines changed (first and count, block numbers) and whether
// they were revealed (else hidden). One per document, made on first use, a child of it.
class RevealNotice final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    static RevealNotice& of(QTextDocument& document);

signals:
    void changed(int first, int count, bool revealed);
};
