#pragma once

// "Street Scene": a heading with the ward, the season and the time of day, then numbered
// scenes of street elements drawn from the ward's table, or a blue line where the streets
// are deserted.

#include "app/core/Dice.h"
#include "app/core/OutputDocument.h"
#include "app/core/Settings.h"
#include "streetscene/Rollers.h"
#include "streetscene/WardTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace streetscene {

// Added to Random(4) + 1 for the number of elements in a scene.
int elementModifier(const core::Settings& settings);

void header(core::OutputDocument& document, const core::Settings& settings);
// Its first two lines: "Street scenes for the Dock Ward", "Season: Summer\t\tTime: Morning".
std::string headingText(core::Ward ward);
std::string subtitleText(core::Season season, core::TimeOfDay time);
// The ward, season and time the two lines name, where they are the header's: a list read back
// without its data. Whether an item was added is not said there; it reads as not.
std::optional<core::Settings> settingsOfHeader(std::string_view heading, std::string_view subtitle);

// One street element as the run draws it, from the table of the settings' ward.
void element(Element& element, const core::Settings& settings, core::Dice& dice);

// The lines of one scene below its title, as the run rolls them: the element count with the
// settings' modifier, then that many elements, or the blue deserted line and black after it.
// element is the text being built, kept by the caller from scene to scene.
void scene(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice,
           Element& element);
// The same from this table, which may be one read from a file.
void scene(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice, Element& element,
           const WardTable& table);

class StreetTables;

void run(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice);
// The same with the tables in use; the lines drawn from a loaded table name it in their origin.
void run(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice,
         const StreetTables& tables);

} // namespace streetscene
