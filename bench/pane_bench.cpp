// Filling the real pane through the document against the floor of loading the same text
// with setPlainText, side by side in one process.

#include "BenchPane.h"
#include "app/pane/OpenList.h"
#include "app/pane/SaveList.h"
#include "app/core/ListData.h"
#include "app/core/MemoryDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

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

// As long as the pane holds: some 5,000,000 characters of street scenes.
Generator fullPaneList()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.streetScenesText = "42000";
        streetscene::run(doc, settings, dice);
    };
}

// Opening a saved list: the file's bytes, already read, to the list shown in the pane.
void openSaved(benchmark::State& state, const Generator& generate)
{
    std::string bytes;
    {
        Pane rolled;
        rolled.fill(generate);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("list.rtf"));
        saveRtf(*rolled.edit.document(), name);
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll().toStdString();
    }
    Pane pane;
    std::unique_ptr<QTextDocument> shown;
    std::size_t characters = 0;
    for (auto _ : state) {
        std::unique_ptr<QTextDocument> document =
            listDocument(core::readListFile(bytes, "list.rtf"), "list.rtf", pane.edit.document()->defaultFont());
        pane.edit.setDocument(document.get());
        shown = std::move(document);
        QApplication::processEvents();
        characters = std::size_t(pane.edit.document()->characterCount());
    }
    state.counters["characters"] = static_cast<double>(characters);
    state.counters["file bytes"] = static_cast<double>(bytes.size());
}

} // namespace

BENCHMARK_CAPTURE(paneFill, BM_PaneFill_FullPane, fullPaneList())
    ->Name("BM_PaneFill/fullpane")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openSaved, BM_OpenList_FullPane, fullPaneList())
    ->Name("BM_OpenList/fullpane")
    ->Unit(benchmark::kMillisecond);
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
