// Rolling one line or one scene again in the largest list the pane holds (some five million
// characters), in the real pane as the user sees it: the time from the command to the pane
// showing the new line.

#include "BenchPane.h"
#include "app/pane/KeepLines.h"
#include "app/pane/LineOrigin.h"
#include "app/pane/RollAgain.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// About 4.9 million characters: the pane's capacity is five million.
Generator hugePickpocketList()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.pocketListsText = "42000";
        pickpocket::run(doc, settings, dice);
    };
}

Generator hugeStreetSceneList()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.streetScenesText = "33000";
        streetscene::run(doc, settings, dice);
    };
}

QTextBlock middleBlockWith(QTextDocument& document, core::LineRole role)
{
    for (QTextBlock block = document.findBlockByNumber(document.blockCount() / 2); block.isValid();
         block = block.next())
        if (const auto origin = originOf(block); origin && origin->role == role)
            return block;
    return {};
}

void rollAgain(benchmark::State& state, const Generator& generate, core::LineRole role, bool scene)
{
    ShownPane pane;
    pane.fill(generate);
    QTextDocument& document = *pane.edit.document();
    state.counters["characters"] = document.characterCount();
    const int line = middleBlockWith(document, role).blockNumber();
    // The user rolls a line they see: the pane is scrolled there first.
    pane.edit.setTextCursor(QTextCursor(document.findBlockByNumber(line)));
    pane.edit.ensureCursorVisible();
    QApplication::processEvents();
    core::SeededDice dice(7);
    for (auto _ : state) {
        const QTextBlock block = document.findBlockByNumber(line);
        const std::optional<QTextCursor> at =
            scene ? rollSceneAgain(document, block, dice) : rollLineAgain(document, block, dice);
        if (!at) {
            state.SkipWithError("nothing to roll again");
            break;
        }
        pane.edit.setTextCursor(*at);  // where the window puts it
        QApplication::processEvents(); // shown
    }
}

void BM_RollItemAgainInAHugeList(benchmark::State& state)
{
    rollAgain(state, hugePickpocketList(), core::LineRole::PocketItem, false);
}

void BM_RollSceneAgainInAHugeList(benchmark::State& state)
{
    rollAgain(state, hugeStreetSceneList(), core::LineRole::SceneElement, true);
}

// Roll the Rest Again over a huge list with every tenth scene or item kept: from the command to
// the pane shown, against filling the pane with the same list anew (BM_FillAHugeList and
// BM_FillAHugeStreetSceneList).
void rollTheRest(benchmark::State& state, const Generator& generate, core::LineRole kept)
{
    ShownPane pane;
    core::SeededDice dice(7);
    for (auto _ : state) {
        state.PauseTiming();
        pane.fill(generate);
        QTextDocument& shown = *pane.edit.document();
        int parts = 0;
        for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
            if (const auto origin = originOf(block); origin && origin->role == kept && parts++ % 10 == 0)
                toggleKeepLine(shown, block); // on a title: its scene
        state.ResumeTiming();
        const RestRolled rest = rollTheRestAgain(*pane.edit.document(), dice);
        QApplication::processEvents(); // shown
        state.counters["rolled"] = rest.rolled;
    }
    state.counters["characters"] = pane.edit.document()->characterCount();
}

void BM_RollTheRestOfAHugeList(benchmark::State& state)
{
    rollTheRest(state, hugePickpocketList(), core::LineRole::PocketItem);
}

void BM_RollTheRestOfAHugeStreetSceneList(benchmark::State& state)
{
    rollTheRest(state, hugeStreetSceneList(), core::LineRole::SceneTitle);
}

void BM_FillAHugeStreetSceneList(benchmark::State& state)
{
    ShownPane pane;
    for (auto _ : state)
        pane.fill(hugeStreetSceneList());
    state.counters["characters"] = pane.edit.document()->characterCount();
}

// Filling the pane with the huge list, origins and all.
void BM_FillAHugeList(benchmark::State& state)
{
    ShownPane pane;
    for (auto _ : state)
        pane.fill(hugePickpocketList());
    state.counters["characters"] = pane.edit.document()->characterCount();
}

} // namespace

BENCHMARK(BM_RollItemAgainInAHugeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollSceneAgainInAHugeList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAHugeList)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RollTheRestOfAHugeList)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RollTheRestOfAHugeStreetSceneList)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FillAHugeStreetSceneList)->Unit(benchmark::kMillisecond)->Iterations(2);
