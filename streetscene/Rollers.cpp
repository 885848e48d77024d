#include "streetscene/Rollers.h"

#include <charconv>

namespace streetscene {

const std::array<std::string_view, 11> kGoodDeities = {
    "Oghma - level ",     "Tyr - level ",    "Tempus - level ",   "Gond - level ",
    "Selune - level ",    "Mystra - level ", "Meilikki - level ", "Silvanus - level ",
    "Lathander - level ", "Sune - level ",   "Tymora - level ",
};

const std::array<std::string_view, 10> kEvilClerics = {
    " (Cleric of Auril - level ", " (Cleric of Bane - level ", " (Cleric of Beshaba - level ",
    " (Cleric of Cyric - level ", " (Cleric of Xvim - level ", " (Cleric of Malar - level ",
    " (Cleric of Mask - level ",  " (Cleric of Shar - level ", " (Cleric of Talona - level ",
    " (Cleric of Talos - level ",
};

void appendNumber(std::string& text, int value)
{
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

bool chance(core::Dice& dice, int percent)
{
    return dice.Random(100) + 1 <= percent;
}

void guild(std::string& text, core::Dice& dice)
{
    text += " (";
    appendNumber(text, dice.Random(42) + 1);
    text += ')';
}

void thief(std::string& text, core::Dice& dice, int percent, int lowest, int highest)
{
    if (!chance(dice, percent))
        return;
    text += " (Thief level ";
    appendNumber(text, dice.random_number(lowest, highest));
    text += ')';
}

void level(std::string& text, core::Dice& dice, int lowest, int highest)
{
    appendNumber(text, dice.random_number(lowest, highest));
}

void good(std::string& text, core::Dice& dice)
{
    text += kGoodDeities[static_cast<std::size_t>(dice.Random(11))];
}

void dead(std::string& text, core::Dice& dice, int percent)
{
    if (chance(dice, percent))
        text += "(This NPC is actually dead!)";
}

void evil(std::string& text, core::Dice& dice)
{
    if (!chance(dice, 5))
        return;
    text += kEvilClerics[static_cast<std::size_t>(dice.Random(10))];
    level(text, dice, 2, 8);
    text += ')';
}

} // namespace streetscene
