/*
 * Rolls numbered street scenes into an output document from the settings, the dice and a ward's
 * table. run writes the header and then, for each scene, a title, what sceneWith rolls and a blank
 * line; the scene functions end in the same sceneWith, so a scene rolled alone draws its dice in
 * the same order. Size and colour are running state of the document, so each change is undone once
 * its lines are written.
 */
#include "streetscene/StreetSceneRun.h"

#include "app/core/Decimal.h"
#include "app/core/Error.h"
#include "streetscene/Rollers.h"
#include "streetscene/StreetTables.h"
#include "streetscene/WardTables.h"

#include <cstdint>
#include <string>

namespace streetscene {

using core::Season;
using core::TimeOfDay;
using core::Ward;

// The parts add up from -5 (the City of the Dead at a winter witching hour) to 6 (the Dock Ward on
// a summer morning or evening with the extra item).
int elementModifier(const core::Settings& settings)
{
    int modifier = settings.addOneItem ? 1 : 0;
    switch (settings.timeOfDay) {
    case TimeOfDay::Morning:
        modifier += 2;
        break;
    case TimeOfDay::Midday:
        modifier += 1;
        break;
    case TimeOfDay::Evening:
        modifier += 2;
        break;
    case TimeOfDay::Night:
        break;
    case TimeOfDay::WitchingHour:
        modifier -= 1;
        break;
    }
    switch (settings.season) {
    case Season::Winter:
        modifier -= 2;
        break;
    case Season::Summer:
        modifier += 1;
        break;
    case Season::Spring:
    case Season::Autumn:
        break;
    }
    if (settings.sceneWard == Ward::CityOfTheDead)
        modifier -= 2;
    else if (settings.sceneWard == Ward::Dock)
        modifier += 2;
    return modifier;
}

std::string headingText(core::Ward ward)
{
    return "Street scenes for " + std::string(core::namesOf(ward).scenePhrase);
}

std::string subtitleText(core::Season season, core::TimeOfDay time)
{
    std::string line = "Season: ";
    line += core::namesOf(season).word;
    line += "\t\tTime: ";
    line += core::namesOf(time).text;
    return line;
}

// Builds the two lines again for each ward, season and time and compares them whole, so a change
// of wording in headingText or subtitleText stops lists written before it from being recognised.
std::optional<core::Settings> settingsOfHeader(std::string_view heading, std::string_view subtitle)
{
    for (const core::WardNames& ward : core::kWardNames) {
        if (heading != headingText(ward.value))
            continue;
        for (const core::SeasonNames& season : core::kSeasonNames)
            for (const core::TimeNames& time : core::kTimeNames)
                if (subtitle == subtitleText(season.value, time.value)) {
                    core::Settings settings;
                    settings.sceneWard = ward.value;
                    settings.season = season.value;
                    settings.timeOfDay = time.value;
                    return settings;
                }
    }
    return std::nullopt;
}

void header(core::OutputDocument& document, const core::Settings& settings)
{
    document.setRole(core::LineRole::Heading);
    // The steps +4, -2 and -2 add up to zero, which leaves the scenes at the size the document had
    // before.
    document.changeSize(+4);
    document.appendLine(headingText(settings.sceneWard));

    document.changeSize(-2);
    document.appendLine(subtitleText(settings.season, settings.timeOfDay));

    document.changeSize(-2);
    document.setRole(core::LineRole::Blank);
    document.appendLine("");
}

void element(Element& element, const core::Settings& settings, core::Dice& dice)
{
    wardOperation(settings.sceneWard)(element, settings, dice);
}

namespace {

// Takes the modifier and the table ready made, so that run works them out once for all its scenes.
void sceneWith(core::OutputDocument& document, core::TimeOfDay time, core::Dice& dice, int modifier,
               const WardTable& table, Element& element)
{
    // Drawn before the elements: another order would give another list for the same seed. With a
    // modifier of -3, a Random(4) of 1 makes 1 + 1 - 3 = -1, a deserted street.
    const int elements = dice.Random(4) + 1 + modifier;
    if (elements <= 0) {
        document.setRole(core::LineRole::Deserted);
        document.setColour(core::Colour::Blue);
        document.appendLine("The streets are deserted");
        // Without this the next scene's title would be blue too.
        document.setColour(core::Colour::Black);
        return;
    }
    document.setRole(core::LineRole::SceneElement);
    for (int n = 0; n < elements; ++n) {
        drawElement(table, element, time, dice);
        document.appendLine(element.text, element.secrets);
    }
}

} // namespace

void scene(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice, Element& element)
{
    scene(document, settings, dice, element, wardTable(settings.sceneWard));
}

void scene(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice, Element& element,
           const WardTable& table)
{
    sceneWith(document, settings.timeOfDay, dice, elementModifier(settings), table, element);
}

void run(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice)
{
    run(document, settings, dice, StreetTables{});
}

void run(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice,
         const StreetTables& tables)
{
    document.clear();
    core::Origin origin = core::originOf(core::RunKind::StreetScene, settings);
    // Null where the ward's built-in table is in use.
    origin.table = tables.loaded(settings.sceneWard);
    document.setOrigin(origin);
    header(document, settings);

    const std::int32_t scenes = core::convertCount(settings.streetScenesText);
    const WardTable& table = tables.table(settings.sceneWard);
    const int modifier = elementModifier(settings);

    std::string title;
    Element element;
    // The counter is wider than the count, so it can step past the largest 32-bit value and end
    // the loop. A count of zero or less leaves the header alone.
    for (std::int64_t scene = 1; scene <= scenes; ++scene) {
        title.assign("Scene: ");
        core::appendDecimal(title, static_cast<int>(scene));
        document.setRole(core::LineRole::SceneTitle);
        document.changeSize(+2);
        document.appendLine(title);
        document.changeSize(-2);

        sceneWith(document, settings.timeOfDay, dice, modifier, table, element);
        document.setRole(core::LineRole::Blank);
        document.appendLine("");
    }
}

} // namespace streetscene
