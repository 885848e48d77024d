#include "app/core/Dice.h"

#include <chrono>

namespace core {

int SeededDice::Random(int n)
{
    // Lemire's nearly divisionless method on the high 32 bits of each engine value: unbiased
    // for every n, and only rarely a second engine value.
    const auto bound = static_cast<std::uint32_t>(n);
    auto next = [this] { return static_cast<std::uint32_t>(m_engine() >> 32); };
    std::uint64_t product = std::uint64_t{next()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{next()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(product >> 32);
}

SeededDice& processDice()
{
    static SeededDice dice;
    return dice;
}

std::uint64_t clockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace core
