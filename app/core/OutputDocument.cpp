#include "app/core/OutputDocument.h"

namespace core {

std::string capacityMessage(std::size_t capacity)
{
    // Grouped by thousands so the limit reads at a glance: "5,000,000".
    std::string digits = std::to_string(capacity);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return "The list is too long for the output pane, which holds at most " + grouped + " characters";
}

} // namespace core
