#include "app/core/BuiltInSecrets.h"

#include <string>

namespace core {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Where the literal ends if it stands at `at`, else kNone.
std::size_t literal(std::string_view text, std::size_t at, std::string_view expected)
{
    return at != kNone && text.substr(at, expected.size()) == expected ? at + expected.size() : kNone;
}

// Where a number ends if one stands at `at` as the rollers write one (appendDecimal: no sign
// but a minus, no leading zero), else kNone.
std::size_t number(std::string_view text, std::size_t at)
{
    if (at == kNone)
        return kNone;
    if (at < text.size() && text[at] == '-')
        ++at;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    const std::size_t digits = at - first;
    if (digits == 0 || digits > 19 || (digits > 1 && text[first] == '0'))
        return kNone;
    return at;
}

// " (Thief level N)" and the young couple's " (Thief level N and Thief level M)", from the
// parenthesis on.
std::size_t thieves(std::string_view text, std::size_t at)
{
    const std::size_t level = number(text, literal(text, at, "(Thief level "));
    if (const std::size_t one = literal(text, level, ")"); one != kNone)
        return one;
    return literal(text, number(text, literal(text, level, " and Thief level ")), ")");
}

// " (Cleric of GOD - level N)" for the evil gods only: a good cleric's level is no secret.
std::size_t evilCleric(std::string_view text, std::size_t at)
{
    const std::size_t god = literal(text, at, "(Cleric of ");
    for (const std::string_view name : kEvilGods)
        if (const std::size_t end =
                literal(text, number(text, literal(text, literal(text, god, name), " - level ")), ")");
            end != kNone)
            return end;
    return kNone;
}

} // namespace

std::vector<Span> builtInSecrets(std::string_view text, std::size_t& found)
{
    std::vector<Span> secrets;
    for (std::size_t at = text.find('('); at != kNone; at = text.find('(', at)) {
        // The dead man's line ends in its own blank before the secret; the others' secrets
        // bring their blank along.
        std::size_t begin = at, end = literal(text, at, "(This NPC is actually dead!)");
        if (end == kNone && at > 0 && text[at - 1] == ' ') {
            begin = at - 1;
            end = thieves(text, at);
            if (end == kNone)
                end = evilCleric(text, at);
        }
        if (end == kNone) {
            ++at;
            continue;
        }
        markSecret(secrets, begin, end);
        ++found;
        at = end;
    }
    return secrets;
}

FoundSecrets builtInSecrets(const std::vector<Paragraph>& paragraphs)
{
    FoundSecrets found;
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        text.clear();
        for (const TextRun& run : paragraphs[i].runs)
            text += run.text;
        std::vector<Span> secrets = builtInSecrets(text, found.count);
        if (!secrets.empty())
            found.lines.push_back({i, std::move(secrets)});
    }
    return found;
}

} // namespace core
