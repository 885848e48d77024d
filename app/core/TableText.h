#pragma once

// What every table file of the game master's own has in common, street table or item table:
// the bound on its size, the rule on its characters, how it is read and how a fault in it is
// reported. Kept in one place so that the two formats refuse a bad file alike.

#include "app/core/Error.h"
#include "app/core/InputFile.h"

#include <cstddef>
#include <string>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

inline constexpr std::size_t kMaxTableBytes = 1024 * 1024;

// What some editors begin a UTF-8 file with.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What is wrong with a table file, and where. what() reads "FILE:LINE:COLUMN: message", the
// column counted in characters from 1; a file that cannot be read at all has no line
// (line() is 0) and reads "FILE: message". The file's name and text are quoted printable.
class TableError : public Error {
public:
    TableError(std::string file, int line, int column, std::string message);

    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    const std::string& message() const { return m_message; }

private:
    std::string m_file;
    int m_line;
    int m_column;
    std::string m_message;
};

// The whole text, before a line is read: at most kMaxTableBytes, UTF-8, no control character
// but the tab and the line ends, and none that starts a new line where the pane takes a line in
// (core::changesInLine). A NUL or an escape in a row would go on into every list rolled from
// it, differently in each format, and into the terminal of whoever reads a list; a paragraph
// separator would part a line's text from its origin and secrets. Throws TableError at the
// first fault.
void checkTableText(std::string_view text, const std::string& file);

// Characters, not bytes, before a place in a checked line: the column an editor shows.
int columnAt(std::string_view line, std::size_t at);

// The file's text by the rule (the window reads regular files only, the command line FIFOs
// too), refusing one over kMaxTableBytes before reading more; throws TableError.
std::string readTableText(const std::string& path, ReadRule rule);

// The kinds of table file, told apart by their first line that is no comment: an item table
// begins with "table:", a street table with "ward:" (or anything else, which its parser refuses).
enum class TableFileKind { Street, Item };
TableFileKind tableFileKind(std::string_view text);

// The number of that first line, for a message about the file as a whole; 1 where there is none.
int firstContentLine(std::string_view text);

// The pieces both formats' parsers and writers are made of.
namespace tabletext {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Without the blanks at either end.
std::string_view trimmed(std::string_view text);

// ASCII letters in lower case, whatever the locale.
std::string lowered(std::string_view text);

// 'text', as messages quote a word of the file.
std::string quoted(std::string_view text);

// The words of a step between its braces, each with where it begins in the line.
std::vector<std::pair<std::string_view, std::size_t>> stepWords(std::string_view line, std::size_t open,
                                                                std::size_t close);

// Each line of a table's text that holds something, without its blanks at either end: the
// byte-order mark, the line ends, blank lines and comments are the format's own. The line as a
// whole and its number, counting every line from 1 as messages name them, are kept in line
// and number for the visit (and after it, the last line's).
void forEachContentLine(std::string_view text, std::string_view& line, int& number,
                        const std::function<void(std::string_view content)>& visit);

// Whether the brace at line[open] opens a {secret TEXT} step, as both formats write one: blanks
// may follow the brace, the word is "secret" in any case, and the one blank after it belongs
// to the word, so that "{secret  (stolen)}" keeps " (stolen)". For Text, text is set to where
// the secret's own text begins; NoText is "{secret}" or "{secret" at the line's end.
enum class SecretOpening { None, NoText, Text };
SecretOpening secretOpening(std::string_view line, std::size_t open, std::size_t& text);

// Text as a row writes it: a brace doubled.
void appendEscaped(std::string& out, std::string_view text);

} // namespace tabletext

} // namespace core
