/*
 * Checks the starting settings, the tables that tie keys to values, and the reading of a count
 * from text. One template searches each name table in both directions and tries words that must
 * not match. The number cases pair a text with its value, or with nullopt for a refusal.
 * parseCount reports a refusal through an empty result, convertCount by throwing an error that
 * quotes the text.
 */
#include "app/core/Error.h"
#include "app/core/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace core {
namespace {

TEST(Settings, StartWithTheInitialValues)
{
    const Settings s;
    EXPECT_EQ(s.pickpocketWard, Ward::North);
    EXPECT_EQ(s.sceneWard, Ward::North);
    EXPECT_EQ(s.timeOfDay, TimeOfDay::Morning);
    EXPECT_EQ(s.season, Season::Winter);
    EXPECT_EQ(s.pocketListsText, "5");
    EXPECT_EQ(s.streetScenesText, "5");
    EXPECT_FALSE(s.addOneItem);
}

// Each key finds its value in any case and the value its key again; an unknown word, a key of
// another table or a key with more to it finds nothing.
template <typename Rows> void expectKeysBothWays(const Rows& rows, std::string_view foreign)
{
    for (const auto& row : rows) {
        std::string shouted(row.key);
        // The shift from 'a' to 'A' holds for lower-case ASCII letters only. A key with a blank,
        // digit or hyphen would turn into some other character here and fail the lookup below.
        for (char& c : shouted)
            c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(valueOfKey(rows, row.key), row.value) << row.key;
        EXPECT_EQ(valueOfKey(rows, shouted), row.value) << shouted;
        EXPECT_EQ(keyOf(rows, row.value), row.key);
        // One letter too many, such as "norths", must fail: a search that compared only the length
        // of the key would accept it.
        EXPECT_EQ(valueOfKey(rows, std::string(row.key) + "s"), std::nullopt) << row.key;
    }
    EXPECT_EQ(valueOfKey(rows, foreign), std::nullopt);
    EXPECT_EQ(valueOfKey(rows, ""), std::nullopt);
}

TEST(Names, EveryKeyFindsItsValueAndBack)
{
    expectKeysBothWays(kWardNames, "winter");
    expectKeysBothWays(kTimeNames, "dock");
    expectKeysBothWays(kSeasonNames, "night");
    EXPECT_EQ(listedKeys(kWardNames), "north, sea, dock, trades, southern, castle, dead");
    // The second argument replaces only the last separator; the earlier ones remain commas. Both
    // lists also fix the order of the table rows.
    EXPECT_EQ(listedKeys(kSeasonNames, " or "), "winter, spring, summer or autumn");
}

struct Conversion {
    const char* text;
    std::optional<std::int32_t> value; // nullopt: refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Conversion. It makes a failing case show its text instead of the raw bytes of the struct.
void PrintTo(const Conversion& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CountConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(CountConversion, ReadsTheWholeTextAsA32BitNumber)
{
    const Conversion& c = GetParam();
    // Comparing optionals covers both outcomes: a refusal equals only nullopt, so a wrongly
    // accepted text fails just as a wrong value does.
    EXPECT_EQ(parseCount(c.text), c.value) << '"' << c.text << '"';
}

// Hexadecimal texts give a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 the lowest value,
// while decimal 2147483648 is out of range. The lowest value is written as -2147483647 - 1 because
// 2147483648 does not fit an int. Blanks may lead but not trail, and a leading tab is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountConversion,
    ::testing::Values(
        // decimal
        Conversion{"5", 5}, Conversion{"   5", 5}, Conversion{"+5", 5}, Conversion{"-3", -3},
        Conversion{"007", 7}, Conversion{"0", 0}, Conversion{"-0", 0}, Conversion{"2147483647", 2147483647},
        Conversion{"-2147483648", -2147483647 - 1}, Conversion{"00000000000000000012", 12},
        Conversion{"2147483648", std::nullopt}, Conversion{"-2147483649", std::nullopt},
        Conversion{"99999999999999999999", std::nullopt},
        // hexadecimal
        Conversion{"$1A", 26}, Conversion{"0x1A", 26}, Conversion{"0X1a", 26}, Conversion{"x1A", 26},
        Conversion{"X1a", 26}, Conversion{"  $ff", 255}, Conversion{"$FFFFFFFF", -1},
        Conversion{"$7FFFFFFF", 2147483647}, Conversion{"$80000000", -2147483647 - 1},
        Conversion{"0x000000000000000F", 15},   // leading zeros do not count
        Conversion{"$100000000", std::nullopt}, // nine significant digits
        Conversion{"$", std::nullopt}, Conversion{"0x", std::nullopt}, Conversion{"X", std::nullopt},
        Conversion{"-$1A", std::nullopt}, Conversion{"+0x1A", std::nullopt}, Conversion{"$1G", std::nullopt},
        Conversion{"0x 1", std::nullopt}, Conversion{"00x1", std::nullopt},
        // refused
        Conversion{"5 ", std::nullopt}, Conversion{"", std::nullopt}, Conversion{"   ", std::nullopt},
        Conversion{"five", std::nullopt}, Conversion{"-", std::nullopt}, Conversion{"+", std::nullopt},
        Conversion{"5.0", std::nullopt}, Conversion{"1e3", std::nullopt}, Conversion{"\t5", std::nullopt},
        Conversion{"+-5", std::nullopt},
        // one sign at most, and none inside a hexadecimal number
        Conversion{"--5", std::nullopt}, Conversion{"-+5", std::nullopt}, Conversion{"- 5", std::nullopt},
        Conversion{"$-1", std::nullopt}, Conversion{"0x+1", std::nullopt}, Conversion{"x-0", std::nullopt}));

TEST(CountConversion, RefusalNamesTheTextAsTyped)
{
    try {
        convertCount("5 ");
        FAIL() << "a trailing blank was accepted";
    } catch (const Error& e) {
        // The quotes make the trailing blank visible in the message.
        EXPECT_STREQ(e.what(), "'5 ' is not a valid integer value");
    }
    EXPECT_EQ(convertCount(" +12"), 12);
}

} // namespace
} // namespace core
