#pragma once

// The parts of a line the game master keeps from the players: what a beggar really is, the
// cleric behind a bystander's face. A line carries them as byte ranges of its UTF-8 text,
// sorted and apart; a players' copy is the line with those ranges left out.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last byte

    bool operator==(const Span&) const = default;
};

using Secrets = std::span<const Span>;

// Marks bytes [begin, end) secret, joining the spans it touches or holds, so that the list
// stays sorted and apart. Spans are marked in the order their text ends.
void markSecret(std::vector<Span>& secrets, std::size_t begin, std::size_t end);

// What a players' copy leaves at a line's end: a secret that ends the line takes the blanks
// before it along ("Sleeping adventurer " and then what he really is), so that the players'
// line ends in a blank only where the game master's does.
constexpr bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t';
}
inline bool endsInSecret(std::string_view text, Secrets secrets)
{
    return !secrets.empty() && secrets.back().end >= text.size();
}

// Appends the text without its secrets, and without the blanks a secret at its end leaves.
void appendPublic(std::string& out, std::string_view text, Secrets secrets);

} // namespace core
