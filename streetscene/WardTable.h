#pragma once

// A ward's street-scene table as plain data. A row is its first text followed by further
// steps: literals appended to the element text, detail rollers called on it, or the beginning
// and end of a part that is the game master's secret. Keeping the tables as data lets the
// tests count rows, repeats and windows directly. The built-in tables are constants; a table
// read from a file (TableFile.h) has the same shape over rows and texts that it owns.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace streetscene {

enum class StepKind : std::uint8_t { Text, Guild, Thief, Level, Good, Dead, Evil, Secret, EndSecret };

struct Step {
    StepKind kind = StepKind::Text;
    std::string_view text{}; // Text only
    int a = 0;               // Thief: chance; Level: lowest; Dead: chance
    int b = 0;               // Thief: lowest level; Level: highest
    int c = 0;               // Thief: highest level
};

constexpr Step text(std::string_view t)
{
    return {StepKind::Text, t};
}
constexpr Step guild()
{
    return {StepKind::Guild};
}
constexpr Step thief(int chance, int lowest, int highest)
{
    return {StepKind::Thief, {}, chance, lowest, highest};
}
constexpr Step level(int lowest, int highest)
{
    return {StepKind::Level, {}, lowest, highest};
}
constexpr Step good()
{
    return {StepKind::Good};
}
constexpr Step dead(int chance)
{
    return {StepKind::Dead, {}, chance};
}
constexpr Step evil()
{
    return {StepKind::Evil};
}
// What the steps between secret() and endSecret() append is secret.
constexpr Step secret()
{
    return {StepKind::Secret};
}
constexpr Step endSecret()
{
    return {StepKind::EndSecret};
}

inline constexpr std::size_t kMaxSteps = 8;

struct Row {
    std::string_view first{};
    std::array<Step, kMaxSteps> steps{}; // a built-in row's steps
    std::uint8_t stepCount = 0;
    std::span<const Step> held{}; // a loaded row's steps, as many as it has, kept by its table

    constexpr std::span<const Step> further() const
    {
        return stepCount != 0 ? std::span<const Step>{steps.data(), stepCount} : held;
    }
    constexpr bool isPlain() const { return further().empty(); }
};

// A plain row: its text is the whole element.
constexpr Row plain(std::string_view t)
{
    return Row{t};
}

// A decorated row: the first text, then its steps in the order they run.
template <typename... Steps> constexpr Row row(std::string_view first, Steps... further)
{
    static_assert(sizeof...(Steps) >= 1 && sizeof...(Steps) <= kMaxSteps);
    return Row{first, {further...}, static_cast<std::uint8_t>(sizeof...(Steps))};
}

// Night rolls are shifted by this many rows, so rows 1-20 are day-only and the last 20 night-only.
inline constexpr int kNightShift = 20;

struct WardTable {
    std::string_view operation;   // "SSNorth" and so on
    int dieSize = 0;              // D: a day roll is 1 to D, a night roll 21 to D + 20
    std::span<const Row> rows;    // rows[0] is row 1; D + 20 rows in all
    int nightShift = kNightShift; // the rows before this many come up by day only

    constexpr int rowCount() const { return static_cast<int>(rows.size()); }
    constexpr const Row& at(int number) const { return rows[static_cast<std::size_t>(number - 1)]; }
    // The dice by night: from the first row after the day-only ones to the last.
    constexpr int nightDieSize() const { return rowCount() - nightShift; }
};

extern const WardTable kCastleTable;
extern const WardTable kDockTable;
extern const WardTable kCityTable;
extern const WardTable kNorthTable;
extern const WardTable kSeaTable;
extern const WardTable kSouthTable;
extern const WardTable kTradesTable;

} // namespace streetscene
