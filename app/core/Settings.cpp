#include "app/core/Settings.h"

#include "app/core/Error.h"

#include <charconv>
#include <system_error>

namespace core {

namespace {

// The whole of digits as one number, or none: std::from_chars alone takes a minus sign before
// a signed type's digits, and a prefix of digits.
template <typename Number> std::optional<Number> wholeNumber(std::string_view digits, int base)
{
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return std::nullopt;
    Number value{};
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseHex(std::string_view digits)
{
    // At most eight significant digits, leading zeros aside: a 32-bit pattern, taken as signed.
    const auto value = wholeNumber<std::uint32_t>(digits, 16);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int32_t> parseDecimal(std::string_view digits, bool negative)
{
    if (!negative)
        return wholeNumber<std::int32_t>(digits, 10);
    // Read as a magnitude, so that -2147483648, which has no positive counterpart, is in range.
    const auto magnitude = wholeNumber<std::uint32_t>(digits, 10);
    if (!magnitude || *magnitude > std::uint32_t{2147483648u})
        return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude));
}

} // namespace

std::optional<std::int32_t> parseCount(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view rest = text.substr(i);
    if (rest.empty())
        return std::nullopt;

    switch (rest.front()) {
    case '+':
        return parseDecimal(rest.substr(1), false);
    case '-':
        return parseDecimal(rest.substr(1), true);
    case '$':
    case 'x':
    case 'X':
        return parseHex(rest.substr(1));
    default:
        break;
    }
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return parseHex(rest.substr(2));
    return parseDecimal(rest, false);
}

std::int32_t convertCount(std::string_view text)
{
    if (const auto value = parseCount(text))
        return *value;
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace core
