/*
 * Takes the secrets out of lines meant for a players' copy before writeLine gets them, and words
 * the error for a full document.
 */
#include "app/core/OutputDocument.h"

namespace core {

void OutputDocument::appendLine(std::string_view text, Secrets secrets)
{
    if (!m_players || secrets.empty()) {
        writeLine(text, m_players ? Secrets{} : secrets);
        return;
    }
    m_public.clear();
    appendPublic(m_public, text, secrets);
    writeLine(m_public, {});
}

std::string capacityMessage(std::size_t capacity)
{
    // Grouped by thousands so the limit reads at a glance: "5,000,000".
    std::string digits = std::to_string(capacity);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 5000000, commas go before i = 1 and i = 4, with 6 and 3 digits left; i > 0 keeps
        // 100000 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return "The list is too long for the output pane, which holds at most " + grouped + " characters";
}

} // namespace core
