#pragma once

// What a screen reader needs of the main window beyond the names and descriptions the forms
// give their controls: the pane described by the heading of the list it shows, the status
// bar's notes made known as they come, and the pane's text read with the game master's marks
// (secret parts, kept lines) among its text attributes, beside its size and colour.

#include <QString>

class QMainWindow;
class QTextDocument;

// Sets it all up for the main window, once it is built; the dialogs are named in their forms.
void installAccessibility(QMainWindow& form);

// The pane's description: the list's heading, its lines up to the first empty one (three at
// most), joined as sentences, a tabulation read as a comma: "Street scenes for North Ward.
// Season: Winter, Time: Morning (Dawn to 10:00 AM)". "Empty" for an empty pane.
QString listHeading(const QTextDocument& document);

// The names of the marks among the pane's text attributes, each with the value "true".
inline constexpr const char* kSecretAttribute = "secret";
inline constexpr const char* kKeptAttribute = "kept";
