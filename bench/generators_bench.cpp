// The generators into the in-memory document: lines per second.

#include "app/core/MemoryDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <benchmark/benchmark.h>

static void BM_PickpocketRunInMemory(benchmark::State& state)
{
    core::Settings settings;
    settings.pocketListsText = "10000";
    core::SeededDice dice(7);
    core::MemoryDocument doc;
    std::size_t lines = 0;
    for (auto _ : state) {
        pickpocket::run(doc, settings, dice);
        lines += doc.lines().size();
        benchmark::DoNotOptimize(doc.lines().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_PickpocketRunInMemory)->Unit(benchmark::kMillisecond);

static void BM_StreetSceneRunInMemory(benchmark::State& state)
{
    core::Settings settings;
    settings.streetScenesText = "10000";
    core::SeededDice dice(7);
    core::MemoryDocument doc;
    std::size_t lines = 0;
    for (auto _ : state) {
        streetscene::run(doc, settings, dice);
        lines += doc.lines().size();
        benchmark::DoNotOptimize(doc.lines().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_StreetSceneRunInMemory)->Unit(benchmark::kMillisecond);
