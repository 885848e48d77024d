#pragma once

// The origin of a generated line, kept with its block in the pane: Qt moves a block's user
// data with it when lines above it are typed, deleted or pasted, and keeps it through an edit
// inside the line. A line the user makes has none.

#include "app/core/Origin.h"

#include <QTextBlockUserData>

#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

class LineOrigin final : public QTextBlockUserData {
public:
    explicit LineOrigin(const core::Origin& origin) : origin(origin) {}
    core::Origin origin;
};

std::optional<core::Origin> originOf(const QTextBlock& block);
void setOrigin(QTextBlock block, const std::optional<core::Origin>& origin);

// The origins of count blocks from the numbered one on, and back.
std::vector<std::optional<core::Origin>> originsOf(const QTextDocument& document, int first, int count);
void setOrigins(QTextDocument& document, int first, const std::vector<std::optional<core::Origin>>& origins);

// Keeps an origin with its line's text where Qt would leave it behind: Enter at the start of
// a generated line, or lines pasted there, would leave the origin on the new line above and
// the line's own text below without one.
void keepOriginsWithTheirText(QTextDocument& document);
