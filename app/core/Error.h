#pragma once

// The one error a handler can end with. Whatever was appended before it stays; the handler's
// single catch shows the message in the standard error report.

#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// Text from outside (a file's lines, a file's name, an argument) as a message may quote it: a
// control character is written as \x1b (or \u009b for the C1 ones), a byte that is not UTF-8 as
// \xff, so that quoting a table cannot clear the terminal of whoever checks it or break a one-line
// report in two. Everything else, backslashes included, stays as it is.
std::string printable(std::string_view text);

class Error : public std::runtime_error {
public:
    // Messages quote outside text, so they are made printable once, here, for every reader.
    explicit Error(const std::string& message) : std::runtime_error(printable(message)) {}
    explicit Error(const char* message) : std::runtime_error(printable(message)) {}
};

// The text the error report shows, printable: a full stop is added when the message's last
// character comes after "." in the character set, so "value" gets one and "(5)" or "done." do
// not.
std::string reportText(std::string_view message);

} // namespace core
