#pragma once

// A pane set up as the main window's RichEdit1, without the window: its face, no wrapping, its
// scroll bars, its size, and pasted text taken in plain. Lists go in as a run writes them, so
// that the pane's blocks carry their origins and secrets as in the program.

#include "app/core/Dice.h"
#include "app/core/OutputDocument.h"
#include "app/PaneView.h"
#include "app/pane/PaneDocument.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdint>
#include <functional>

using Generator = std::function<void(core::OutputDocument&, core::Dice&)>;

struct Pane {
    QTextEdit edit;
    PaneView view{edit}; // what the list document shows its lists in

    Pane()
    {
        edit.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
        edit.setLineWrapMode(QTextEdit::NoWrap);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.setAcceptRichText(false);
        edit.resize(527, 472);
    }

    // A new list in place of the one shown, rolled with dice of this seed.
    void fill(const Generator& generate, std::uint64_t seed)
    {
        PaneDocument document(view);
        core::SeededDice dice(seed);
        generate(document, dice);
        document.flush();
    }

    QTextDocument& document() { return *edit.document(); }
    const QTextDocument& document() const { return *edit.document(); }

    // A cursor in the given line, offset characters into it.
    QTextCursor at(int block, int offset = 0)
    {
        QTextCursor cursor(document().findBlockByNumber(block));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, offset);
        return cursor;
    }
};
