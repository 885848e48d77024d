// Street tables as text: reading the seven exported tables, a table at the size limits, and
// street scenes from a loaded table against the built-in one.

#include "app/core/MemoryDocument.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"
#include "streetscene/TableFile.h"
#include "streetscene/WardTables.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr core::Ward kWards[] = {core::Ward::North,        core::Ward::Sea,      core::Ward::Dock,
                                 core::Ward::Trades,       core::Ward::Southern, core::Ward::Castle,
                                 core::Ward::CityOfTheDead};

std::vector<std::string> exported()
{
    std::vector<std::string> texts;
    for (const core::Ward ward : kWards)
        texts.push_back(streetscene::writeTable(streetscene::wardTable(ward), ward));
    return texts;
}

} // namespace

static void BM_ReadTheSevenExportedTables(benchmark::State& state)
{
    // The texts are made before the loop starts, so the timing covers parsing alone and not the
    // writing of the tables.
    const std::vector<std::string> texts = exported();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(streetscene::parseTable(text, "table.txt"));
            // Added to on every pass, so the sum already covers all iterations and goes to
            // SetBytesProcessed without being multiplied by state.iterations().
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadTheSevenExportedTables)->Unit(benchmark::kMicrosecond);

// 10,000 rows of a little under 100 bytes, each with a step: near both limits at once.
static void BM_ReadATableAtTheLimits(benchmark::State& state)
{
    std::string text = "ward: dock\n[any]\n";
    // The 200 bytes leave room for the last row added. A row is 96 bytes with its line break, but
    // rows are estimated at 95, so the estimate runs a little ahead: unless the byte limit ends
    // the loop first, it stops at 9,896 rows, just short of 10,000.
    while (text.size() < streetscene::kMaxTableBytes - 200 && text.size() / 95 < 10000)
        text += "Journeyman in the livery of a guild, hurrying along the quay with a parcel{guild}{thief 5% "
                "1-4}\n";
    std::size_t bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(streetscene::parseTable(text, "big.txt"));
        bytes += text.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadATableAtTheLimits)->Unit(benchmark::kMillisecond);

// With loaded set, the built-in dock table goes out as text and comes back through the parser
// before the loop, so both variants work from the same table, settings and seed, and the round
// trip itself is not timed.
static void scenesInMemory(benchmark::State& state, bool loaded)
{
    streetscene::StreetTables tables;
    if (loaded)
        tables.load(streetscene::parseTable(
            streetscene::writeTable(streetscene::kDockTable, core::Ward::Dock), "dock.txt"));
    core::Settings settings;
    settings.sceneWard = core::Ward::Dock;
    settings.streetScenesText = "10000";
    // Seeded once, outside the loop: the dice run on from one iteration to the next, so later
    // iterations do not repeat the first one's rolls.
    core::SeededDice dice(7);
    core::MemoryDocument doc;
    std::size_t lines = 0;
    for (auto _ : state) {
        streetscene::run(doc, settings, dice, tables);
        lines += doc.lines().size();
        benchmark::DoNotOptimize(doc.lines().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines));
}

static void BM_StreetScenesFromTheBuiltInDockTable(benchmark::State& state)
{
    scenesInMemory(state, false);
}
BENCHMARK(BM_StreetScenesFromTheBuiltInDockTable)->Unit(benchmark::kMillisecond);

static void BM_StreetScenesFromTheDockTableLoaded(benchmark::State& state)
{
    scenesInMemory(state, true);
}
BENCHMARK(BM_StreetScenesFromTheDockTableLoaded)->Unit(benchmark::kMillisecond);
