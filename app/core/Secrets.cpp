#include "app/core/Secrets.h"

namespace core {

void markSecret(std::vector<Span>& secrets, std::size_t begin, std::size_t end)
{
    if (begin >= end)
        return;
    // A span that ends where this one ends or later cannot come before it: an enclosing
    // secret is marked once its inner ones are.
    while (!secrets.empty() && secrets.back().end >= begin) {
        if (secrets.back().begin < begin)
            begin = secrets.back().begin;
        if (secrets.back().end > end)
            end = secrets.back().end;
        secrets.pop_back();
    }
    secrets.push_back({begin, end});
}

void appendPublic(std::string& out, std::string_view text, Secrets secrets)
{
    const std::size_t start = out.size();
    std::size_t from = 0;
    for (const Span& secret : secrets) {
        if (secret.begin > from)
            out.append(text.substr(from, secret.begin - from));
        if (secret.end > from)
            from = secret.end;
    }
    if (from < text.size())
        out.append(text.substr(from));
    if (endsInSecret(text, secrets))
        while (out.size() > start && isBlank(static_cast<unsigned char>(out.back())))
            out.pop_back();
}

} // namespace core
