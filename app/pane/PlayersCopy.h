#pragma once

// The players' copy of a list: the pane's lines as they stand, the user's edits included, in
// their sizes and colours, with the game master's secret parts left out. What Copy for
// Players puts on the clipboard and Print Players' Copy prints; Save Players' Copy writes the
// same paragraphs (saveRtf with Copy::Players).

#include <QTextDocument>

#include <memory>

class QMimeData;
class QTextCursor;

// The whole pane.
std::unique_ptr<QTextDocument> playersCopy(const QTextDocument& pane);

// What the cursor has selected, line breaks as selected.
std::unique_ptr<QTextDocument> playersCopy(const QTextCursor& selection);

// A copy for the clipboard: as rich text (HTML) and as plain text.
std::unique_ptr<QMimeData> clipboardData(const QTextDocument& copy);
