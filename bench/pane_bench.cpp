// Filling the real pane through the document against the floor of loading the same text
// with setPlainText, side by side in one process.

#include "BenchPane.h"
#include "app/core/MemoryDocument.h"

#include <benchmark/benchmark.h>

namespace {

void paneFill(benchmark::State& state, const Generator& generate)
{
    Pane pane;
    PaneDocument doc(pane.edit);
    std::size_t lines = 0;
    for (auto _ : state) {
        core::SeededDice dice(2026);
        generate(doc, dice);
        doc.flush();
        QApplication::processEvents();
        lines = static_cast<std::size_t>(pane.edit.document()->blockCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.counters["lines"] = static_cast<double>(lines);
}

void plainTextFloor(benchmark::State& state, const Generator& generate)
{
    core::MemoryDocument memory;
    core::SeededDice dice(2026);
    generate(memory, dice);
    QString text;
    for (const core::Line& line : memory.lines())
        text += QString::fromStdString(line.text) + QLatin1Char('\n');
    Pane pane;
    for (auto _ : state) {
        pane.edit.setPlainText(text);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * memory.lines().size()));
    state.counters["lines"] = static_cast<double>(memory.lines().size());
}

} // namespace

BENCHMARK_CAPTURE(paneFill, BM_PaneFill_Pickpocket, longPickpocketList())
    ->Name("BM_PaneFill/pickpocket")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainTextFloor, BM_PanePlainTextFloor_Pickpocket, longPickpocketList())
    ->Name("BM_PanePlainTextFloor/pickpocket")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paneFill, BM_PaneFill_StreetScene, longStreetSceneList())
    ->Name("BM_PaneFill/streetscene")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainTextFloor, BM_PanePlainTextFloor_StreetScene, longStreetSceneList())
    ->Name("BM_PanePlainTextFloor/streetscene")
    ->Unit(benchmark::kMillisecond);
