// Filling the real pane through the document, as the window does (a new list handed to the
// pane through the lists of the session), against the floor of loading the same text with
// setPlainText, side by side in one process, at lists of about 1 k, 10 k, 100 k lines and the
// longest that fits in the pane.

#include "BenchPane.h"
#include "app/pane/OpenList.h"
#include "app/pane/SaveList.h"
#include "app/core/ListData.h"
#include "app/core/MemoryDocument.h"
#include "app/pane/ListHistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

#include <benchmark/benchmark.h>

#include <string>

namespace {

enum class Kind { Pickpocket, StreetScene };

// A North Ward pickpocket list averages 4.5 items and a street scene of the start-up settings
// 4.5 lines: these counts give about 1 k, 10 k and 100 k lines. The last is the longest list of
// each kind the pane's 5,000,000 characters hold (some 189 k and 180 k lines): a million lines
// would need some 34 million characters.
Generator listOf(Kind kind, std::int64_t count)
{
    return [kind, count](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        if (kind == Kind::Pickpocket) {
            settings.pocketListsText = std::to_string(count);
            pickpocket::run(doc, settings, dice);
        } else {
            settings.streetScenesText = std::to_string(count);
            streetscene::run(doc, settings, dice);
        }
    };
}

void paneFill(benchmark::State& state, Kind kind)
{
    const Generator generate = listOf(kind, state.range(0));
    Pane pane;
    // One list kept: the one shown goes when the next comes, as the floor's text does.
    ListHistory history(pane.edit, 1);
    PaneDocument doc(pane.edit);
    doc.setHistory(&history);
    std::size_t lines = 0;
    for (auto _ : state) {
        core::SeededDice dice(2026);
        doc.clear();
        generate(doc, dice);
        doc.flush();
        QApplication::processEvents();
        lines = static_cast<std::size_t>(pane.edit.document()->blockCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["chars"] = static_cast<double>(pane.edit.document()->characterCount());
}

void plainTextFloor(benchmark::State& state, Kind kind)
{
    core::MemoryDocument memory;
    core::SeededDice dice(2026);
    listOf(kind, state.range(0))(memory, dice);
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
    state.counters["chars"] = static_cast<double>(text.size());
}

// Each size's case and its floor one after the other, so that both see the same machine.
void sized(benchmark::internal::Benchmark* b, std::int64_t longest)
{
    b->ArgName("count")->Unit(benchmark::kMillisecond);
    for (const std::int64_t count : {std::int64_t(222), std::int64_t(2222), std::int64_t(22222), longest})
        b->Arg(count);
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

// Opening a saved list as long as the pane holds, beside filling the pane with the same list.
BENCHMARK_CAPTURE(paneFill, fullpane, Kind::StreetScene)
    ->Name("BM_PaneFill/fullpane")
    ->Arg(42'000)
    ->ArgName("count")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openSaved, BM_OpenList_FullPane, fullPaneList())
    ->Name("BM_OpenList/fullpane")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paneFill, pickpocket, Kind::Pickpocket)->Name("BM_PaneFill/pickpocket")->Apply([](auto* b) {
    sized(b, 42'000);
});
BENCHMARK_CAPTURE(plainTextFloor, pickpocket, Kind::Pickpocket)
    ->Name("BM_PanePlainTextFloor/pickpocket")
    ->Apply([](auto* b) { sized(b, 42'000); });
BENCHMARK_CAPTURE(paneFill, streetscene, Kind::StreetScene)->Name("BM_PaneFill/streetscene")->Apply([](auto* b) {
    sized(b, 40'000);
});
BENCHMARK_CAPTURE(plainTextFloor, streetscene, Kind::StreetScene)
    ->Name("BM_PanePlainTextFloor/streetscene")
    ->Apply([](auto* b) { sized(b, 40'000); });
