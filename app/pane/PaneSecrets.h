#pragma once

// The game master's secrets in the pane. A secret part of a line carries a mark in its
// character format, which nothing shows: the pane keeps it through edits and undo as it keeps
// a colour, so a secret the user shortens stays secret for what is left of it. What the user
// types, pastes or drops is never secret, also right after or inside a secret part, where it
// would otherwise take the mark with the format (see PublicInput).

#include "app/core/Secrets.h"

#include <QTextCharFormat>

#include <string_view>
#include <utility>
#include <vector>

class QMimeData;
class QTextCursor;
class QTextDocument;

// A copy for the players leaves the secret parts of lines out, and keeps the rest, the
// paragraphs that held them among it.
enum class Copy { GameMaster, Players };

inline constexpr int kSecretProperty = QTextFormat::UserProperty + 1;

inline bool isSecret(const QTextFormat& format)
{
    return format.boolProperty(kSecretProperty);
}

// What the user brought into the pane (typed, pasted, dropped, from an input method) carries
// a mark of its own, shown nowhere and written nowhere, so that rolling a line again replaces
// only what was rolled: generated text is what has no such mark, which costs a list written
// into the pane nothing.
inline constexpr int kUserTextProperty = QTextFormat::UserProperty + 2;

inline bool isUserText(const QTextFormat& format)
{
    return format.boolProperty(kUserTextProperty);
}

// The same format with the mark.
QTextCharFormat secretFormat(QTextCharFormat format);

// Inserts text (UTF-8) at the cursor in the format, its secret spans with the mark.
void insertWithSecrets(QTextCursor& cursor, std::string_view text, core::Secrets secrets,
                       const QTextCharFormat& format);

// The pane's own copies carry where their secrets stand, so that a secret cut or dragged from
// one place of the list to another stays secret; text from anywhere else comes in public.
inline constexpr const char* kSecretsMimeType = "application/x-vellmarch-secrets";

// A copy of the selection for the clipboard or a drag: plain text, HTML and (where Qt writes
// it) OpenDocument text, made when asked for, as Qt's own; and where its secrets stand, among
// the formats offered to other programs, so that it stays with the copy whoever holds it. The
// process also remembers it as its last own copy (see secretsOfOwnCopy).
QMimeData* ownCopy(const QTextCursor& selection);

// Where the secrets stand in text pasted or dropped: as the data says, or, where it no longer
// says (a desktop's clipboard manager keeps the plain text of what it takes over, and often
// nothing else), as they stood in the process's last own copy, if the text is exactly that.
QByteArray secretsOfPasted(const QMimeData& source);

// The secret stretches of the selection, as offsets into its plain text ("3-8,12-20").
QByteArray secretsOfSelection(const QTextCursor& selection);

// Marks the stretches secret again in text of this length inserted at the position, as a part
// of the edit step that inserted it; stretches past the text are left alone.
void markSecretsAgain(QTextDocument& document, int position, int length, const QByteArray& stretches);

// While one lives, the user's input into a document is watched; at its end what came in is
// made public and marked the user's, as a part of the edit step that brought it (one undo
// takes both back).
class PublicInput {
public:
    explicit PublicInput(QTextDocument& document);
    ~PublicInput();
    PublicInput(const PublicInput&) = delete;
    PublicInput& operator=(const PublicInput&) = delete;

private:
    QTextDocument& m_document;
    std::vector<std::pair<int, int>> m_added; // position and length of what came in
    QMetaObject::Connection m_watch;
};
