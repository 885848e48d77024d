// Filling the real pane through the document against the floor of loading the same text
// with setPlainText, side by side in one process.

#include "app/PaneDocument.h"
#include "app/core/MemoryDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QApplication>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using Generator = std::function<void(core::OutputDocument&, core::Dice&)>;

Generator longPickpocketList()
{
    // North Ward lists average 4.5 items: 20,000 lists come to about 90,000 lines.
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.pocketListsText = "20000";
        pickpocket::run(doc, settings, dice);
    };
}

Generator longStreetSceneList()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.streetScenesText = "20000";
        streetscene::run(doc, settings, dice);
    };
}

// A pane set up like the main window's, shown on the offscreen platform.
struct Pane {
    QTextEdit edit;
    Pane()
    {
        edit.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
        edit.setLineWrapMode(QTextEdit::NoWrap);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.resize(527, 472);
        edit.show();
        QApplication::processEvents();
    }
};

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
