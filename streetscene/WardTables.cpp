/*
 * Turns one dice roll into one street element: drawElement picks a row by the hour, then runs its
 * steps in order, and the detail rollers work on the same element and dice. The SS functions bind
 * it to the built-in tables, and wardOf pairs table and function so that both public lookups
 * agree. This code keeps nothing between calls.
 */
#include "streetscene/WardTables.h"

#include "streetscene/Rollers.h"

namespace streetscene {

bool isNight(core::TimeOfDay time)
{
    return time == core::TimeOfDay::Night || time == core::TimeOfDay::WitchingHour;
}

int rowFor(int roll, core::TimeOfDay time)
{
    // By night a roll of 1 names row 21 and a roll of 5 row 25; by day 5 stays 5. The roll is not
    // checked against the table.
    return isNight(time) ? roll + kNightShift : roll;
}

void drawElement(const WardTable& table, Element& element, core::TimeOfDay time, core::Dice& dice)
{
    // For the built-in tables the night die is D as well, and this is rowFor's roll.
    const int number = isNight(time) ? dice.Random(table.nightDieSize()) + 1 + table.nightShift
                                     : dice.Random(table.dieSize) + 1;
    // A loaded table with nightShift 3, dieSize 5 and 9 rows gives rows 1-5 by day; its night die
    // has 6 sides and gives rows 4-9.
    const Row& row = table.at(number);
    element.assign(row.first);
    std::size_t secretFrom = 0;
    int secretDepth = 0;
    for (const Step& step : row.further()) {
        switch (step.kind) {
        case StepKind::Text:
            element.text += step.text;
            break;
        case StepKind::Guild:
            guild(element, dice);
            break;
        case StepKind::Thief:
            thief(element, dice, step.a, step.b, step.c);
            break;
        case StepKind::Level:
            level(element, dice, step.a, step.b);
            break;
        case StepKind::Good:
            good(element, dice);
            break;
        case StepKind::Dead:
            dead(element, dice, step.a);
            break;
        case StepKind::Evil:
            evil(element, dice);
            break;
        case StepKind::Secret:
            // Only the outermost Secret records the start: if one opens at length 6 and another
            // inside it at 10, the mark stays at 6.
            if (secretDepth++ == 0)
                secretFrom = element.text.size();
            break;
        case StepKind::EndSecret:
            // An EndSecret with nothing open is ignored. The outermost one marks at once, before
            // later steps append more text.
            if (secretDepth > 0 && --secretDepth == 0)
                element.markSecretFrom(secretFrom);
            break;
        }
    }
    // A row may end with its secret still open; it is then marked here, after the last step.
    if (secretDepth > 0)
        element.markSecretFrom(secretFrom);
}

void SSCastle(Element& element, const core::Settings& settings, core::Dice& dice)
{
    drawElement(kCastleTable, element, settings.timeOfDay, dice);
}

void SSDock(Element& element, const core::Settings& settings, core::Dice& dice)
{
    drawElement(kDockTable, element, settings.timeOfDay, dice);
}

void SSCity(Element& element, const core::Settings& settings, core::Dice& dice)
{
    drawElement(kCityTable, element, settings.timeOfDay, dice);
}

void SSNorth(Element& element, const core::Settings& settings, core::Dice& dice)
{
    drawElement(kNorthTable, element, settings.timeOfDay, dice);
}

void SSSea(Element& element, const core::Settings& settings, core::Dice& dice)
{
    drawElement(kSeaTable, element, settings.timeOfDay, dice);
}

void SSSouth(Element& element, const core::Settings& settings, core::Dice& dice)
{
    drawElement(kSouthTable, element, settings.timeOfDay, dice);
}

void SSTrades(Element& element, const core::Settings& settings, core::Dice& dice)
{
    drawElement(kTradesTable, element, settings.timeOfDay, dice);
}

} // namespace streetscene

namespace streetscene {

namespace {

struct WardEntry {
    // Refers to a table with static storage, so wardTable can return it after the entry is gone.
    const WardTable& table;
    WardOperation operation;
};

WardEntry wardOf(core::Ward ward)
{
    switch (ward) {
    case core::Ward::Castle:
        return {kCastleTable, SSCastle};
    case core::Ward::Dock:
        return {kDockTable, SSDock};
    case core::Ward::CityOfTheDead:
        return {kCityTable, SSCity};
    case core::Ward::North:
        return {kNorthTable, SSNorth};
    case core::Ward::Sea:
        return {kSeaTable, SSSea};
    case core::Ward::Southern:
        return {kSouthTable, SSSouth};
    case core::Ward::Trades:
        return {kTradesTable, SSTrades};
    }
    // Reached only by a value outside the seven cases above, which then draws from North.
    return {kNorthTable, SSNorth};
}

} // namespace

const WardTable& wardTable(core::Ward ward)
{
    return wardOf(ward).table;
}

WardOperation wardOperation(core::Ward ward)
{
    return wardOf(ward).operation;
}

} // namespace streetscene
