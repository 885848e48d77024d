#include "app/core/Dice.h"

#include "ScriptedDice.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace core {
namespace {

std::vector<int> drawSequence(SeededDice& dice, int n, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(dice.Random(n));
    return out;
}

TEST(Dice, OneSeedGivesOneSequence)
{
    SeededDice a(20261222), b(20261222), c(20261223);
    const auto first = drawSequence(a, 100, 50);
    EXPECT_EQ(first, drawSequence(b, 100, 50));
    EXPECT_NE(first, drawSequence(c, 100, 50));
    a.seed(20261222);
    EXPECT_EQ(first, drawSequence(a, 100, 50));
}

// The engine's sequence is fixed by the C++ standard and the bounded draw is our own, so a
// seed rolls the same list on every platform. A change here changes every seeded list.
TEST(Dice, SeededSequenceIsTheSameEverywhere)
{
    SeededDice dice(42);
    EXPECT_EQ(drawSequence(dice, 100, 12), (std::vector<int>{75, 63, 75, 13, 90, 9, 57, 37, 27, 39, 1, 52}));
    EXPECT_EQ(drawSequence(dice, 6, 12), (std::vector<int>{4, 3, 4, 5, 4, 2, 0, 0, 4, 0, 2, 0}));
}

TEST(Dice, RandomStaysInRangeAndIsEven)
{
    SeededDice dice(7);
    std::array<int, 6> faces{};
    for (int i = 0; i < 60000; ++i) {
        const int v = dice.Random(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++faces[static_cast<std::size_t>(v)];
    }
    for (int count : faces) {
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
    for (int n : {1, 2, 3, 1000, 2147483647}) {
        for (int i = 0; i < 1000; ++i) {
            const int v = dice.Random(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
}

TEST(Dice, RandomNumberIsOneDrawBetweenItsBounds)
{
    ScriptedDice dice{{1, 0}, d(6, 1), d(6, 6)};
    EXPECT_EQ(dice.random_number(5, 5), 5); // still one draw, of Random(1)
    EXPECT_EQ(dice.random_number(1, 6), 1);
    EXPECT_EQ(dice.random_number(1, 6), 6);
    EXPECT_TRUE(dice.finished());
}

TEST(Dice, ScriptedDiceFailsOnAnUnexpectedDraw)
{
    ScriptedDice dice{d(6, 2)};
    EXPECT_THROW(dice.Random(100), UnexpectedDraw); // wrong die
    ScriptedDice ended;
    EXPECT_THROW(ended.Random(6), UnexpectedDraw);
}

TEST(Dice, ClockSeedsDiffer)
{
    // The clock's finest resolution: two readings in a row are not the same seed.
    const auto first = clockSeed();
    std::uint64_t second = clockSeed();
    for (int i = 0; i < 1000 && second == first; ++i)
        second = clockSeed();
    EXPECT_NE(first, second);
}

} // namespace
} // namespace core
