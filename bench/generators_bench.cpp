// The generators into the in-memory document: lines per second.

#include "app/core/MemoryDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <benchmark/benchmark.h>

namespace {

using Run = void (*)(core::OutputDocument&, const core::Settings&, core::Dice&);

void runInMemory(benchmark::State& state, Run run, core::Settings settings)
{
    // Seeded once, outside the loop: later iterations go on along the same dice sequence, so their
    // lists can differ in length. That is why the lines are summed after each run, not taken once
    // and multiplied by the iterations.
    core::SeededDice dice(7);
    core::MemoryDocument doc;
    std::size_t lines = 0;
    for (auto _ : state) {
        run(doc, settings, dice);
        lines += doc.lines().size();
        benchmark::DoNotOptimize(doc.lines().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines));
}

// The count goes in as text, as the settings hold it, and into both fields, so that one helper
// serves either generator.
core::Settings counts(const char* count)
{
    core::Settings settings;
    settings.pocketListsText = count;
    settings.streetScenesText = count;
    return settings;
}

} // namespace

static void BM_PickpocketRunInMemory(benchmark::State& state)
{
    runInMemory(state, pickpocket::run, counts("10000"));
}
BENCHMARK(BM_PickpocketRunInMemory)->Unit(benchmark::kMillisecond);

static void BM_StreetSceneRunInMemory(benchmark::State& state)
{
    runInMemory(state, streetscene::run, counts("10000"));
}
BENCHMARK(BM_StreetSceneRunInMemory)->Unit(benchmark::kMillisecond);
