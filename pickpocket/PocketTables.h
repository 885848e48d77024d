#pragma once

// What a pickpocket finds: the common item table (subTableA) and the valuables table
// (subTableB), both d100 tables. Each call replaces the item text with one item, and its
// secrets with the parts of it that are the game master's (none in the built-in rows; a table
// of one's own may have them).

#include "app/core/Dice.h"
#include "app/core/Secrets.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pickpocket {

struct CommonItem {
    int low;
    int high;
    std::string_view text;
    core::Secrets secrets{}; // byte ranges of text
};

enum class Valuable : unsigned char {
    Coins,  // `before`, a purse of the first `coinKinds` coin kinds written cp, sp, gp, ep, pp, `after`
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
    // Where the row's secrets begin and end, before the purse or the amount is drawn: 0 to
    // before.size() is a place in `before` (before.size() just ahead of the purse or amount);
    // before.size() + 1 + k is k bytes into `after`, just behind it for k = 0. A secret that
    // spans both places keeps the drawn purse or amount too.
    core::Secrets secrets{};
};

extern const std::array<CommonItem, 28> kCommonItems;
extern const std::array<ValuableRow, 19> kValuables;

// One draw: the d100 roll. The rows are the built-in ones or a table read from a file, their
// bands covering 1 to 100 in order.
void subTableA(std::string& item, std::vector<core::Span>& secrets, core::Dice& dice,
               std::span<const CommonItem> rows = kCommonItems);

// Six draws always (the roll, then the cp, sp, ep, gp and pp amounts), and a seventh for a row
// with a random amount, whichever table the rows are.
void subTableB(std::string& item, std::vector<core::Span>& secrets, core::Dice& dice,
               std::span<const ValuableRow> rows = kValuables);

} // namespace pickpocket
