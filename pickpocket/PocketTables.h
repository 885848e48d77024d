#pragma once

// What a pickpocket finds: the common item table (subTableA) and the valuables table
// (subTableB), both d100 tables. Each call replaces the item text with one item.

#include "app/core/Dice.h"

#include <array>
#include <string>
#include <string_view>

namespace pickpocket {

struct CommonItem {
    int low;
    int high;
    std::string_view text;
};

enum class Valuable : unsigned char {
    Coins,  // a purse of the first `coinKinds` coin kinds, written cp, sp, gp, ep, pp
    Fixed,  // `before` alone
    Amount, // `before` + random_number(lowest, highest) + `after`
};

struct ValuableRow {
    int low;
    int high;
    Valuable kind;
    int coinKinds;
    std::string_view before;
    int lowest;
    int highest;
    std::string_view after;
};

extern const std::array<CommonItem, 28> kCommonItems;
extern const std::array<ValuableRow, 19> kValuables;

// One draw: the d100 roll.
void subTableA(std::string& item, core::Dice& dice);

// Six draws always (the roll, then the cp, sp, ep, gp and pp amounts), and a seventh for a row
// with a random amount.
void subTableB(std::string& item, core::Dice& dice);

} // namespace pickpocket
