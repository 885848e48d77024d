/*
 * Holds the two built-in d100 tables and draws one item from a table of either shape. A roll finds
 * its row by the upper ends of the bands, and the row's text is then copied or built up around a
 * drawn purse or amount. Secrets are stored as places in the row's own text, so those of a
 * valuable are moved to fit the length of what was drawn.
 */
#include "pickpocket/PocketTables.h"

#include "app/core/Decimal.h"

namespace pickpocket {

// Rows must stay in rising order without gaps, since the lookup goes by the upper end alone. The
// row count is repeated in the header's declaration.
const std::array<CommonItem, 28> kCommonItems = {{
    {1, 5, "Dagger"},
    {6, 8, "Single key - door unknown"},
    {9, 11, "Comb"},
    {12, 13, "Small mirror - cracked"},
    {14, 15, "Hairpin (brass)"},
    {16, 18, "Clay pipe - stem chipped"},
    {19, 24, "Handkerchief - embroidered with initials"},
    {25, 35, "Small item of food - partly eaten"},
    {36, 39, "Bar of scented soap"},
    {40, 41, "Quill pen (well chewed)"},
    {42, 48, "Needle and thread"},
    {49, 52, "Pair of gloves - darned at the fingers"},
    {53, 56, "Deck of playing cards - one missing"},
    {57, 58, "Tin whistle"},
    {59, 60, "Holy symbol (wooden)"},
    {61, 62, "Spectacles - one lens cracked"},
    {63, 64, "Toothpick of carved bone"},
    {65, 66, "Snuff box (empty)"},
    {67, 67, "Stick of sealing wax"},
    {68, 68, "Thimble"},
    {69, 72, "Woollen scarf"},
    {73, 80, "Small pocket knife"},
    {81, 85, "Pouch of pipe tobacco"},
    {86, 88, "2 Darts"},
    {89, 91, "Stub of charcoal and a scrap of parchment"},
    {92, 94, "String of prayer beads"},
    {95, 96, "Handwritten note - use as redherring or clue"},
    {97, 100, "Thieftrap - 1 point of damage + immediate detection"},
}};

// An Amount row with no text in front starts with its number: the band 53 to 63 with a 3 drawn
// reads "3 10gp trade bars".
const std::array<ValuableRow, 19> kValuables = {{
    {1, 8, Valuable::Coins, 1, {}, 0, 0, {}},
    {9, 16, Valuable::Coins, 2, {}, 0, 0, {}},
    {17, 23, Valuable::Coins, 3, {}, 0, 0, {}},
    {24, 29, Valuable::Coins, 4, {}, 0, 0, {}},
    {30, 34, Valuable::Coins, 5, {}, 0, 0, {}},
    {35, 37, Valuable::Amount, 0, "Gem worth ", 100, 600, " gp."},
    {38, 39, Valuable::Amount, 0, "Jewelry worth ", 200, 800, " gp."},
    {40, 41, Valuable::Amount, 0, "Key ring with ", 2, 20,
     " keys - one is a skeleton key (10% chance to open a locked door)"},
    {42, 50, Valuable::Fixed, 0, "Small sack containing 50gp", 0, 0, {}},
    {51, 52, Valuable::Fixed, 0, "Small sack containing 50pp", 0, 0, {}},
    {53, 63, Valuable::Amount, 0, {}, 1, 4, " 10gp trade bars"},
    {64, 70, Valuable::Amount, 0, {}, 1, 6, " 25gp trade bars"},
    {71, 74, Valuable::Amount, 0, {}, 1, 3, " 50gp trade bars"},
    {75, 86, Valuable::Amount, 0, {}, 1, 10, " Toals (2gp coin of Vellmarch)"},
    {87, 90, Valuable::Amount, 0, {}, 1, 6, " Harbour Moons (50gp coin of Vellmarch)"},
    {91, 94, Valuable::Amount, 0, {}, 1, 4, " Iron Trade Bars (5gp trade bar of Mirabar)"},
    {95, 96, Valuable::Amount, 0, {}, 1, 6, " Electron Moons (1ep coin of Silverymoon)"},
    {97, 98, Valuable::Fixed, 0, "Valuable message", 0, 0, {}},
    {99, 100, Valuable::Fixed, 0, "Small, non-magical book", 0, 0, {}},
}};

namespace {

// Takes the first row whose high reaches the roll: 67 passes over the row ending at 66 and stops
// at 67-67. low is never read, so rows out of order would give wrong items. The table must not be
// empty.
template <typename Row> const Row& rowFor(std::span<const Row> table, int roll)
{
    for (const Row& row : table)
        if (roll <= row.high)
            return row;
    return table.back(); // the bands cover 1 to 100, so a roll never gets here
}

// The row's secrets in the item drawn, whose purse or amount ends at drawnEnd.
void placeSecrets(std::vector<core::Span>& secrets, const ValuableRow& row, std::size_t drawnEnd)
{
    // Places up to before.size() stay as they are; later ones count from the end of the drawn
    // part. With "Gem worth " (10 bytes) and 250 drawn, drawnEnd is 13: place 10 stays 10, 11
    // becomes 13 and 12 becomes 14. A secret from 10 to 11 thus covers just the 250.
    const std::size_t before = row.before.size();
    const auto place = [&](std::size_t at) { return at <= before ? at : drawnEnd + (at - before - 1); };
    for (const core::Span& secret : row.secrets)
        secrets.push_back({place(secret.begin), place(secret.end)});
}

} // namespace

void subTableA(std::string& item, std::vector<core::Span>& secrets, core::Dice& dice,
               std::span<const CommonItem> rows)
{
    const int roll = dice.Random(100) + 1;
    const CommonItem& row = rowFor(rows, roll);
    item.assign(row.text);
    // Replaces the last item's secrets. The text is copied unchanged, so the ranges need no
    // moving.
    secrets.assign(row.secrets.begin(), row.secrets.end());
}

void subTableB(std::string& item, std::vector<core::Span>& secrets, core::Dice& dice,
               std::span<const ValuableRow> rows)
{
    const int roll = dice.Random(100) + 1;
    // The coins are rolled before the row is known and in separate statements, which fixes their
    // order. A row without a purse simply ignores them.
    const int cp = dice.Random(6) + 1;
    const int sp = dice.Random(6) + 1;
    const int ep = dice.Random(6) + 1;
    const int gp = dice.Random(6) + 1;
    const int pp = dice.Random(6) + 1;

    const ValuableRow& row = rowFor(rows, roll);
    // placeSecrets only adds to the list, so the last item's secrets must go first.
    secrets.clear();
    item.assign(row.before);
    switch (row.kind) {
    case Valuable::Fixed:
        break;
    case Valuable::Amount:
        core::appendDecimal(item, dice.random_number(row.lowest, row.highest));
        // Must stand between the number and the text after it: item.size() is the end of the drawn
        // part only here.
        placeSecrets(secrets, row, item.size());
        item += row.after;
        break;
    case Valuable::Coins: {
        // Drawn cp, sp, ep, gp, pp but written cp, sp, gp, ep, pp.
        const std::array<std::pair<int, std::string_view>, 5> purse = {
            {{cp, "cp"}, {sp, "sp"}, {gp, "gp"}, {ep, "ep"}, {pp, "pp"}}};
        // Four kinds with 3, 1, 6 and 2 rolled give "3cp, 1sp, 6gp and 2ep."; one kind gives "3cp"
        // without a full stop. coinKinds may not exceed 5, the size of purse.
        for (int k = 0; k < row.coinKinds; ++k) {
            if (k > 0)
                item += (k == row.coinKinds - 1) ? " and " : ", ";
            core::appendDecimal(item, purse[static_cast<std::size_t>(k)].first);
            item += purse[static_cast<std::size_t>(k)].second;
        }
        if (row.coinKinds > 1)
            item += '.';
        // The full stop is already in, so it counts as part of the purse, and a secret around the
        // purse hides it too.
        placeSecrets(secrets, row, item.size());
        item += row.after; // none in the built-in rows; a table of one's own may say more
        break;
    }
    }
    // Nothing was drawn, so the item ends where before does and the places carry over unchanged.
    if (row.kind == Valuable::Fixed)
        placeSecrets(secrets, row, item.size());
}

} // namespace pickpocket
