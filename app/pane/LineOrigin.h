#pragma once

// The origin of a generated line, kept with its block in the pane: Qt moves a block's user
// data with it when lines above it are typed, deleted or pasted, and keeps it through an edit
// inside the line. A line the user makes has none. Whether the game master keeps the line
// (Keep This Item, Keep This Scene), and whether the players see it (Reveal This Item, Reveal
// This Scene), goes with its origin, and so follows the line the same way.

#include "app/core/Origin.h"

#include <QTextBlockUserData>

#include <memory>
#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

class LineOrigin final : public QTextBlockUserData {
public:
    explicit LineOrigin(const core::Origin& lineOrigin, bool isKept = false, bool isRevealed = false)
        : origin(lineOrigin), kept(isKept), revealed(isRevealed)
    {
    }
    core::Origin origin;
    bool kept;     // left alone by Roll the Rest Again
    bool revealed; // shown in the players' view
    // Set on an origin moved down to its text (see keepOriginsWithTheirText): alive as long
    // as this is.
    std::shared_ptr<const char> moved{};
};

// What a block keeps of its line: the origin, and the marks for a kept and a revealed line.
struct LineState {
    std::optional<core::Origin> origin;
    bool kept = false;
    bool revealed = false;

    bool operator==(const LineState&) const = default;
};

std::optional<core::Origin> originOf(const QTextBlock& block);
void setOrigin(QTextBlock block, const std::optional<core::Origin>& origin);

// The origins of count blocks from the numbered one on, and back.
std::vector<std::optional<core::Origin>> originsOf(const QTextDocument& document, int first, int count);
void setOrigins(QTextDocument& document, int first, const std::vector<std::optional<core::Origin>>& origins);

// Only a generated line can be kept: setKept does nothing on a line without an origin.
bool isKept(const QTextBlock& block);
void setKept(QTextBlock block, bool kept);

// The same for a line revealed to the players.
bool isRevealed(const QTextBlock& block);
void setRevealed(QTextBlock block, bool revealed);

// The origins and marks of count blocks from the numbered one on, and back.
std::vector<LineState> linesOf(const QTextDocument& document, int first, int count);
void setLines(QTextDocument& document, int first, const std::vector<LineState>& lines);

// Copies of what the blocks keep of their lines' origins, and back: Qt lets the blocks' data
// go when a document gives up its layout.
std::vector<std::unique_ptr<QTextBlockUserData>> copyBlockData(const QTextDocument& document);
void restoreBlockData(QTextDocument& document, std::vector<std::unique_ptr<QTextBlockUserData>> data);

// Keeps an origin with its line's text where Qt would leave it behind: Enter at the start of
// a generated line, or lines pasted there, would leave the origin on the new line above and
// the line's own text below without one; its mark goes with it. Undoing such an edit joins the line to the
// one above again, and Qt keeps the upper block's data: the origin comes back to the line then too.
void keepOriginsWithTheirText(QTextDocument& document);
