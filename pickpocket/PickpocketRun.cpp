/*
 * Writes a pickpocket run into a document and draws its single item lines. The run rolls the item
 * counts of the lists first and adds them up, then draws that many items in one unbroken series.
 * The caller's dice are shared by both stages, so the order of the draws decides the result.
 * Document role, size and colour are states set ahead of the text they apply to and changed back
 * afterwards.
 */
#include "pickpocket/PickpocketRun.h"

#include "pickpocket/ItemTables.h"
#include "pickpocket/PocketTables.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace pickpocket {

std::string heading(core::Ward ward)
{
    return "Picking Pockets - " + std::string(core::namesOf(ward).name);
}

// Rebuilds the heading of each ward and compares whole strings, so a change to heading() carries
// over here, but headings saved in the old wording then give nullopt.
std::optional<core::Ward> wardOfHeading(std::string_view text)
{
    for (const core::WardNames& ward : core::kWardNames)
        if (text == heading(ward.value))
            return ward.value;
    return std::nullopt;
}

int itemModifier(core::Ward ward)
{
    using core::Ward;
    switch (ward) {
    case Ward::North:
    case Ward::Sea:
        return 1;
    case Ward::Dock:
        return -1;
    case Ward::Trades:
    case Ward::Southern:
    case Ward::Castle:
    case Ward::CityOfTheDead:
        return 0;
    }
    // Reached only by a value that is none of the enumerators above.
    return 0;
}

void item(core::OutputDocument& document, core::Dice& dice, std::string& scratch)
{
    item(document, dice, scratch, kCommonItems, kValuables);
}

void item(core::OutputDocument& document, core::Dice& dice, std::string& scratch,
          std::span<const CommonItem> common, std::span<const ValuableRow> valuables)
{
    document.setRole(core::LineRole::PocketItem);
    // Empty for the built-in rows, which then take the plain line's way as they always did.
    std::vector<core::Span> secrets;
    // Looks at secrets when called, so it must come after the sub-table has filled them.
    const auto append = [&] {
        if (secrets.empty())
            document.appendLine(scratch);
        else
            document.appendLine(scratch, secrets);
    };
    // This roll picks the table only; the sub-table rolls its own d100. A 96 or more draws nothing
    // further and leaves scratch as it was.
    const int roll = dice.Random(100) + 1;
    if (roll <= 80) {
        subTableA(scratch, secrets, dice, common);
        append();
    } else if (roll <= 95) {
        subTableB(scratch, secrets, dice, valuables);
        append();
    } else {
        document.setColour(core::Colour::Red);
        document.appendLine("Special Item*");
        document.setColour(core::Colour::Black);
    }
}

void run(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice)
{
    runWith(document, settings, dice, ItemTables{});
}

void runWith(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice,
             const ItemTables& tables)
{
    document.clear();
    // The origin is set before the first line is appended, so that the lines can name their
    // tables.
    core::Origin origin = core::originOf(core::RunKind::PickingPockets, settings);
    origin.commonTable = tables.loaded(ItemTableKind::Common);
    origin.valuablesTable = tables.loaded(ItemTableKind::Valuables);
    document.setOrigin(origin);
    document.setRole(core::LineRole::Heading);
    document.changeSize(+4);
    document.appendLine(heading(settings.pickpocketWard));
    document.changeSize(-4);
    document.setRole(core::LineRole::Blank);
    document.appendLine("");

    const std::int32_t lists = core::convertCount(settings.pocketListsText);

    // The counts line is streamed into the document count by count, so a huge number of lists
    // meets the document's capacity at once instead of building an endless line first.
    document.changeSize(+2);
    document.setRole(core::LineRole::Counts);
    // 64 bits, as up to seven items in each of 2^31 - 1 lists would overflow an int.
    std::int64_t total = 0;
    for (std::int32_t list = 0; list < lists; ++list) {
        // In the Dock Ward a die of 1 gives 1 - 1 = 0, an empty list.
        const int count = dice.Random(6) + 1 + itemModifier(settings.pickpocketWard);
        char buffer[16];
        // The number may use 12 of the 16 bytes, which leaves room for the three blanks.
        char* end = std::to_chars(buffer, buffer + 12, count).ptr;
        end[0] = end[1] = end[2] = ' ';
        document.appendText(std::string_view(buffer, static_cast<std::size_t>(end + 3 - buffer)));
        total += count;
    }
    document.appendLine("");
    document.setRole(core::LineRole::Blank);
    document.appendLine("");
    document.changeSize(-2);

    std::string scratch;
    const std::span<const CommonItem> common = tables.common();
    const std::span<const ValuableRow> valuables = tables.valuables();
    for (std::int64_t n = 0; n < total; ++n)
        item(document, dice, scratch, common, valuables);
}

} // namespace pickpocket
