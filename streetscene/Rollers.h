#pragma once

// The person details that decorated rows append to a street element: a guild number, a
// secret thief's level, a level, a good deity, a person who is in fact dead, or a bystander
// who is in fact an evil cleric. They only ever append; a failed chance appends nothing.

#include "app/core/Dice.h"

#include <array>
#include <string>
#include <string_view>

namespace streetscene {

extern const std::array<std::string_view, 11> kGoodDeities;
extern const std::array<std::string_view, 10> kEvilClerics;

// A chance test of c percent: one d100, passing when it shows c or less.
bool chance(core::Dice& dice, int percent);

void guild(std::string& text, core::Dice& dice);                                       // one draw
void thief(std::string& text, core::Dice& dice, int percent, int lowest, int highest); // one or two
void level(std::string& text, core::Dice& dice, int lowest, int highest);              // one draw
void good(std::string& text, core::Dice& dice);                                        // one draw
void dead(std::string& text, core::Dice& dice, int percent);                           // one draw
void evil(std::string& text, core::Dice& dice);                                        // one or three

void appendNumber(std::string& text, int value);

} // namespace streetscene
