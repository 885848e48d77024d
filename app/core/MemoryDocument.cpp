#include "app/core/MemoryDocument.h"

#include "app/core/Error.h"

namespace core {

MemoryDocument::MemoryDocument(std::size_t capacity) : m_capacity(capacity) {}

void MemoryDocument::clear()
{
    m_lines.clear();
    m_origins.clear();
    m_open.clear();
    m_used = 0;
    resetFormat();
}

void MemoryDocument::reserveRoom(std::size_t more) const
{
    // The line break that will end the open line counts as well.
    if (m_open.size() + more + 1 > m_capacity - m_used)
        throw Error(capacityMessage(m_capacity));
}

void MemoryDocument::appendText(std::string_view text)
{
    reserveRoom(text.size());
    m_open += text;
}

void MemoryDocument::writeLine(std::string_view text, Secrets secrets)
{
    reserveRoom(text.size());
    // Secrets count from the start of text, which follows what appendText gathered.
    const std::size_t shift = m_open.size();
    std::vector<Span> kept;
    kept.reserve(secrets.size());
    for (const Span& secret : secrets)
        kept.push_back({secret.begin + shift, secret.end + shift});
    m_open += text;
    m_used += m_open.size() + 1;
    m_lines.push_back(Line{std::move(m_open), currentSize(), currentColour(), std::move(kept)});
    m_origins.push_back(currentOrigin());
    m_open.clear();
}

} // namespace core
