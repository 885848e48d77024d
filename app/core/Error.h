#pragma once

// The one error a handler can end with. Whatever was appended before it stays; the handler's
// single catch shows the message in the standard error report.

#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text the error report shows: a full stop is added when the message's last character
// comes after "." in the character set, so "value" gets one and "(5)" or "done." do not.
std::string reportText(std::string_view message);

} // namespace core
