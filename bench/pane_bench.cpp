// Filling the real pane through the document, as the window does (a new list handed to the
// pane through the lists of the session), against the floor of loading the same text with
// setPlainText, in turn in one process, at lists of about 1 k, 10 k, 100 k lines and the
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

#include <chrono>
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

// A list as the window fills the pane with it: rolled into the document, handed to the pane
// through the lists of the session, laid out and painted.
struct Filling {
    Filling(Kind kind, std::int64_t count)
        : generate(listOf(kind, count)), history(pane.view, 1), doc(pane.view)
    {
        // One list kept: the one shown goes when the next comes, as the floor's text does.
        doc.setHistory(&history);
    }

    void fill()
    {
        core::SeededDice dice(2026);
        doc.clear();
        generate(doc, dice);
        doc.flush();
        finishPane(pane.edit);
    }

    Generator generate;
    ShownPane pane;
    ListHistory history;
    PaneDocument doc;
};

// The floor: the same text loaded into a pane of its own with setPlainText.
struct Floor {
    Floor(Kind kind, std::int64_t count)
    {
        core::MemoryDocument memory;
        core::SeededDice dice(2026);
        listOf(kind, count)(memory, dice);
        for (const core::Line& line : memory.lines())
            text += QString::fromStdString(line.text) + QLatin1Char('\n');
        lines = memory.lines().size();
    }

    void fill()
    {
        pane.edit.setPlainText(text);
        finishPane(pane.edit);
    }

    QString text;
    std::size_t lines = 0;
    ShownPane pane;
};

// The fill and its floor in turn, iteration by iteration, so that a machine whose speed
// changes during the run changes both alike; each starts from a list shown and laid out and
// ends when its pane has laid the new one out, so that neither's layout runs in the other's
// time. The time is the fill's; the ratio is to the floor's (see RatioToFloor).
void paneFill(benchmark::State& state, Kind kind)
{
    Filling filling(kind, state.range(0));
    Floor floor(kind, state.range(0));
    filling.fill();
    floor.fill();
    RatioToFloor ratio;
    for (auto _ : state) {
        const auto filled = RatioToFloor::time([&] { filling.fill(); });
        ratio.add(state, filled, RatioToFloor::time([&] { floor.fill(); }));
    }
    const auto lines = static_cast<std::size_t>(filling.pane.edit.document()->blockCount());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.counters["lines"] = static_cast<double>(lines);
    ratio.report(state);
}

void sized(benchmark::internal::Benchmark* b, std::int64_t longest)
{
    b->ArgName("count")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(3.0); // a spread at every size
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

// Opening a saved list: the file's bytes, already read, to the list shown in the pane and laid
// out, beside its floor, filling the pane with the same list as a run does.
void openSaved(benchmark::State& state, const Generator& generate)
{
    std::string bytes;
    {
        ShownPane rolled;
        rolled.fill(generate);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("list.rtf"));
        saveRtf(*rolled.edit.document(), name);
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll().toStdString();
    }
    ShownPane pane;
    ShownPane floor;
    pane.fill(generate); // each from a list shown and laid out
    floor.fill(generate);
    std::unique_ptr<QTextDocument> shown;
    std::size_t characters = 0;
    RatioToFloor ratio;
    for (auto _ : state) {
        const auto opened = RatioToFloor::time([&] {
            std::unique_ptr<QTextDocument> document =
                listDocument(core::readListFile(bytes, "list.rtf"), "list.rtf",
                             pane.edit.document()->defaultFont())
                    .document;
            pane.edit.setDocument(document.get());
            shown = std::move(document);
            finishPane(pane.edit);
        });
        characters = std::size_t(pane.edit.document()->characterCount());
        ratio.add(state, opened, RatioToFloor::time([&] { floor.fill(generate); }));
    }
    state.counters["characters"] = static_cast<double>(characters);
    state.counters["file bytes"] = static_cast<double>(bytes.size());
    ratio.report(state);
}

} // namespace

// Opening a saved list as long as the pane holds, beside filling the pane with the same list.
BENCHMARK_CAPTURE(paneFill, fullpane, Kind::StreetScene)
    ->Name("BM_PaneFill/fullpane")
    ->Arg(42'000)
    ->ArgName("count")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(openSaved, BM_OpenList_FullPane, fullPaneList())
    ->Name("BM_OpenList/fullpane")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(paneFill, pickpocket, Kind::Pickpocket)->Name("BM_PaneFill/pickpocket")->Apply([](auto* b) {
    sized(b, 42'000);
});
BENCHMARK_CAPTURE(paneFill, streetscene, Kind::StreetScene)
    ->Name("BM_PaneFill/streetscene")
    ->Apply([](auto* b) { sized(b, 40'000); });
