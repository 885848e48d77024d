#pragma once

// The origin of a generated line, kept with its block in the pane: Qt moves a block's user
// data with it when lines above it are typed, deleted or pasted, and keeps it through an edit
// inside the line. A line the user makes has none.

#include "app/core/Origin.h"

#include <QTextBlockUserData>

#include <memory>
#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

class LineOrigin final : public QTextBlockUserData {
public:
    explicit LineOrigin(const core::Origin& origin) : origin(origin) {}
    core::Origin origin;
    // Set on an origin moved down to its text (see keepOriginsWithTheirText): alive as long
    // as this is.
    std::shared_ptr<const char> moved{};
};

std::optional<core::Origin> originOf(const QTextBlock& block);
void setOrigin(QTextBlock block, const std::optional<core::Origin>& origin);

// The origins of count blocks from the numbered one on, and back.
std::vector<std::optional<core::Origin>> originsOf(const QTextDocument& document, int first, int count);
void setOrigins(QTextDocument& document, int first, const std::vector<std::optional<core::Origin>>& origins);

// Copies of what the blocks keep of their lines' origins, and back: Qt lets the blocks' data
// go when a document gives up its layout.
std::vector<std::unique_ptr<QTextBlockUserData>> copyBlockData(const QTextDocument& document);
void restoreBlockData(QTextDocument& document, std::vector<std::unique_ptr<QTextBlockUserData>> data);

// Keeps an origin with its line's text where Qt would leave it behind: Enter at the start of
// a generated line, or lines pasted there, would leave the origin on the new line above and
// the line's own text below without one. Undoing such an edit joins the line to the one above
// again, and Qt keeps the upper block's data: the origin comes back to the line then too.
void keepOriginsWithTheirText(QTextDocument& document);
