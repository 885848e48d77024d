#pragma once

// The person details that decorated rows append to a street element: a guild number, a
// secret thief's level, a level, a good deity, a person who is in fact dead, or a bystander
// who is in fact an evil cleric. They only ever append; a failed chance appends nothing.
// What a person really is (the thief, the dead, the evil cleric) is the game master's secret:
// those rollers mark what they append, its leading blank included, as secret.

#include "app/core/Dice.h"
#include "app/core/Secrets.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace streetscene {

// A street element as it is composed: its text and the spans of it that are secret.
struct Element {
    std::string text;
    std::vector<core::Span> secrets;

    // Starts again with this text, keeping the buffers.
    void assign(std::string_view first)
    {
        text.assign(first);
        secrets.clear();
    }
    // Marks everything appended since the text was this long as secret.
    void markSecretFrom(std::size_t from) { core::markSecret(secrets, from, text.size()); }
};

extern const std::array<std::string_view, 11> kGoodDeities;
extern const std::array<std::string_view, 10> kEvilClerics;

// A chance test of c percent: one d100, passing when it shows c or less.
bool chance(core::Dice& dice, int percent);

void guild(Element& element, core::Dice& dice);                                       // one draw
void thief(Element& element, core::Dice& dice, int percent, int lowest, int highest); // one or two
void level(Element& element, core::Dice& dice, int lowest, int highest);              // one draw
void good(Element& element, core::Dice& dice);                                        // one draw
void dead(Element& element, core::Dice& dice, int percent);                           // one draw
void evil(Element& element, core::Dice& dice);                                        // one or three

} // namespace streetscene
