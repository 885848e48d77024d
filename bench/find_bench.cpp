// Finding in a full pane: the first match of a word typed into the find bar, over a list of
// some 5,000,000 characters, from the text cursor at the list's start, counted ("1 of N"),
// selected, scrolled to and the matches in sight marked. The floor is one case-blind pass
// over the same text already in hand, which no search can beat.

#include "BenchPane.h"
#include "app/FindBar.h"

#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

Generator fullPaneScenes()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.streetScenesText = "42000";
        streetscene::run(doc, settings, dice);
    };
}

// What is looked for: a word of the last scenes' kind and one found everywhere.
const QString kWord = QStringLiteral("merchant");

void FindFirstMatchInAFullPane(benchmark::State& state)
{
    ShownPane pane;
    pane.fill(fullPaneScenes());
    FindBar bar(pane.edit);
    bar.open();
    const QString text = pane.edit.document()->toRawText();
    double found = 0, floor = 0;
    for (auto _ : state) {
        pane.edit.setTextCursor(QTextCursor(pane.edit.document()));
        bar.search(QString());
        QApplication::processEvents();
        const auto start = Clock::now();
        bar.search(kWord);
        QApplication::processEvents();
        const auto end = Clock::now();
        found += std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        const auto pass = Clock::now();
        benchmark::DoNotOptimize(text.count(kWord, Qt::CaseInsensitive));
        floor += std::chrono::duration<double>(Clock::now() - pass).count();
    }
    state.counters["characters"] = double(pane.edit.document()->characterCount());
    state.counters["matches"] = double(bar.matchCount());
    state.counters["first_match_ms"] = 1000 * found / double(state.iterations());
    state.counters["ratio_to_one_pass"] = found / floor;
}
BENCHMARK(FindFirstMatchInAFullPane)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
