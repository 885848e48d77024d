/*
 * Appends random details to an element's text and marks some of them as secrets for the game
 * master. The order and number of dice draws are part of the result: changing either gives a
 * different list for the same seed.
 */
#include "streetscene/Rollers.h"

#include "app/core/Decimal.h"

namespace streetscene {

// Each entry ends in "level ", and good stops there, so its caller has to append the number.
const std::array<std::string_view, 11> kGoodDeities = {
    "Oghma - level ",     "Tyr - level ",    "Tempus - level ",   "Gond - level ",
    "Selune - level ",    "Mystra - level ", "Meilikki - level ", "Silvanus - level ",
    "Lathander - level ", "Sune - level ",   "Tymora - level ",
};

// Each entry opens a bracket that evil closes after the level; the array's size must match
// Random(10).
const std::array<std::string_view, 10> kEvilClerics = {
    " (Cleric of Auril - level ", " (Cleric of Bane - level ", " (Cleric of Beshaba - level ",
    " (Cleric of Cyric - level ", " (Cleric of Xvim - level ", " (Cleric of Malar - level ",
    " (Cleric of Mask - level ",  " (Cleric of Shar - level ", " (Cleric of Talona - level ",
    " (Cleric of Talos - level ",
};

bool chance(core::Dice& dice, int percent)
{
    // Random(100) gives 0 to 99, so percent 5 passes on 0 to 4 and percent 0 never passes.
    return dice.Random(100) + 1 <= percent;
}

void guild(Element& element, core::Dice& dice)
{
    element.text += " (";
    core::appendDecimal(element.text, dice.Random(42) + 1);
    element.text += ')';
}

void thief(Element& element, core::Dice& dice, int percent, int lowest, int highest)
{
    if (!chance(dice, percent))
        return;
    // Taken before the append: " (Thief level 4)" after "Beggar" gives a secret from 6, its
    // leading blank included.
    const std::size_t from = element.text.size();
    element.text += " (Thief level ";
    core::appendDecimal(element.text, dice.random_number(lowest, highest));
    element.text += ')';
    element.markSecretFrom(from);
}

void level(Element& element, core::Dice& dice, int lowest, int highest)
{
    core::appendDecimal(element.text, dice.random_number(lowest, highest));
}

void good(Element& element, core::Dice& dice)
{
    element.text += kGoodDeities[static_cast<std::size_t>(dice.Random(11))];
}

void dead(Element& element, core::Dice& dice, int percent)
{
    if (!chance(dice, percent))
        return;
    const std::size_t from = element.text.size();
    element.text += "(This NPC is actually dead!)";
    element.markSecretFrom(from);
}

void evil(Element& element, core::Dice& dice)
{
    // A failed chance draws nothing more from the dice.
    if (!chance(dice, 5))
        return;
    const std::size_t from = element.text.size();
    element.text += kEvilClerics[static_cast<std::size_t>(dice.Random(10))];
    level(element, dice, 2, 8);
    element.text += ')';
    element.markSecretFrom(from);
}

} // namespace streetscene
