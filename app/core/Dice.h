#pragma once

// The dice. Random(n) is a uniform whole number from 0 to n - 1, one draw; random_number(lo, hi)
// is lo + Random(hi - lo + 1). The process has one generator, seeded once at start-up; every
// draw of every list advances it. Generators take a Dice& so tests can hand in scripted dice.

#include <cstdint>
#include <random>

namespace core {

class Dice {
public:
    virtual ~Dice() = default;

    virtual int Random(int n) = 0;

    int random_number(int lo, int hi) { return lo + Random(hi - lo + 1); }
};

// Mersenne Twister, whose sequence the C++ standard fixes, and a bounded draw of our own
// (multiply and reject), so one seed gives the same lists with every standard library.
class SeededDice final : public Dice {
public:
    explicit SeededDice(std::uint64_t seed = 0) : m_engine(seed) {}

    void seed(std::uint64_t value) { m_engine.seed(value); }
    int Random(int n) override;

private:
    std::mt19937_64 m_engine;
};

// The one generator of the process.
SeededDice& processDice();

// The system clock at its finest resolution, as the start-up seed.
std::uint64_t clockSeed();

} // namespace core
