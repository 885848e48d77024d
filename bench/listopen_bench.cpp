// Opening a list written by vellmarch-roll --format json, as long as the pane holds, beside
// filling the pane with the same list as a run does; each in turn, iteration by iteration.

#include "BenchPane.h"
#include "app/core/Dice.h"
#include "app/core/ListData.h"
#include "app/pane/ListHistory.h"
#include "app/pane/OpenList.h"
#include "app/pane/PaneDocument.h"
#include "roll/Roll.h"

#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>

namespace {

constexpr std::uint64_t kSeed = 2026;

// Some 5,000,000 characters of street scenes of the start-up settings.
std::string fullPaneJson()
{
    roll::Options options;
    options.list = roll::List::Scenes;
    options.format = roll::Format::Json;
    options.settings.streetScenesText = "42000";
    roll::StringSink sink;
    roll::writeList(options, kSeed, sink);
    return sink.text();
}

// The pane's document of an opened list, whether the opening hands it on alone or with more.
template <typename Opened> std::unique_ptr<QTextDocument> documentOf(Opened opened)
{
    if constexpr (std::is_same_v<Opened, std::unique_ptr<QTextDocument>>)
        return opened;
    else
        return std::move(opened.document);
}

void fillPane(ShownPane& pane, ListHistory& history)
{
    PaneDocument document(pane.view);
    document.setHistory(&history);
    core::Settings settings;
    settings.streetScenesText = "42000";
    core::SeededDice dice(kSeed);
    document.clear();
    streetscene::run(document, settings, dice);
    document.flush();
    QApplication::processEvents();
}

// The time is the opening's: the file's bytes, already read, to the list shown and painted.
// "read_ms" is the reading of the file into a list, "fill_ms" the fill's and "ratio" the
// opening's over the fill's.
void BM_OpenJsonList(benchmark::State& state)
{
    const std::string bytes = fullPaneJson();
    ShownPane opened;
    ShownPane filled;
    ListHistory history(filled.view, 1);
    std::unique_ptr<QTextDocument> shown;
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> opening{}, reading{}, filling{};
    std::size_t characters = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const core::ListFile list = core::readListFile(bytes, "list.json");
        const auto parsed = Clock::now();
        std::unique_ptr<QTextDocument> document =
            documentOf(listDocument(list, "list.json", opened.edit.document()->defaultFont()));
        opened.edit.setDocument(document.get());
        shown = std::move(document);
        QApplication::processEvents();
        const auto between = Clock::now();
        fillPane(filled, history);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
        opening += between - start;
        reading += parsed - start;
        filling += end - between;
        characters = std::size_t(opened.edit.document()->characterCount());
    }
    state.counters["characters"] = static_cast<double>(characters);
    state.counters["file bytes"] = static_cast<double>(bytes.size());
    state.counters["read_ms"] = 1e3 * reading.count() / double(state.iterations());
    state.counters["fill_ms"] = 1e3 * filling.count() / double(state.iterations());
    state.counters["ratio"] = opening.count() / filling.count();
}

} // namespace

BENCHMARK(BM_OpenJsonList)->Unit(benchmark::kMillisecond)->UseManualTime();
