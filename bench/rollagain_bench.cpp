// Rolling one line or one scene again in the largest list the pane holds (some five million
// characters), in the real pane as the user sees it, shown and laid out: the time from the
// command to the pane done with the new line, beside what the same edit costs Qt alone; and
// Roll the Rest Again beside filling the pane with the same list.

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

// The floor of a roll: the same lines, as the roll left them, written over themselves by
// plain QTextCursor edits in one step (what the pane cannot do without), laid out and shown.
void rewriteInPlace(QTextDocument& document, int first, int last)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        const QString text = block.text();
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    cursor.endEditBlock();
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
    finishPane(pane.edit);
    core::SeededDice dice(7);
    RatioToFloor ratio;
    for (auto _ : state) {
        const QTextBlock block = document.findBlockByNumber(line);
        std::optional<QTextCursor> at;
        const auto rolled = RatioToFloor::time([&] {
            at = scene ? rollSceneAgain(document, block, dice) : rollLineAgain(document, block, dice);
            if (at)
                pane.edit.setTextCursor(*at); // where the window puts it
            finishPane(pane.edit);            // shown
        });
        if (!at) {
            state.SkipWithError("nothing to roll again");
            break;
        }
        const SceneLines lines = sceneLinesOf(document.findBlockByNumber(line));
        const int first = scene ? lines.title.blockNumber() + 1 : line;
        const int last = scene ? lines.last : line;
        ratio.add(state, rolled, RatioToFloor::time([&] {
                      rewriteInPlace(document, first, last);
                      finishPane(pane.edit);
                  }));
    }
    ratio.report(state);
}

void BM_RollItemAgainInAHugeList(benchmark::State& state)
{
    rollAgain(state, hugePickpocketList(), core::LineRole::PocketItem, false);
}

void BM_RollSceneAgainInAHugeList(benchmark::State& state)
{
    rollAgain(state, hugeStreetSceneList(), core::LineRole::SceneElement, true);
}

// Roll the Rest Again over a huge list with every tenth scene or item kept, on the list shown
// and laid out as the user has it: from the command to the pane done with the new list,
// against its floor, filling the pane with the same list anew, in turn.
void rollTheRest(benchmark::State& state, const Generator& generate, core::LineRole kept)
{
    ShownPane pane;
    pane.fill(generate);
    core::SeededDice dice(7);
    RatioToFloor ratio;
    RatioToFloor::Seconds answeredAfter{}, floorAnsweredAfter{};
    for (auto _ : state) {
        RatioToFloor::Seconds fillAnswered{};
        const auto filled = RatioToFloor::time([&] {
            fillAnswered = RatioToFloor::time([&] {
                pane.Pane::fill(generate, 2026);
                QApplication::processEvents();
            });
            finishPane(pane.edit);
        });
        floorAnsweredAfter += fillAnswered;
        QTextDocument& shown = *pane.edit.document();
        int parts = 0;
        for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
            if (const auto origin = originOf(block); origin && origin->role == kept && parts++ % 10 == 0)
                toggleKeepLine(shown, block); // on a title: its scene
        // Scrolled a little way down, where a reader would be.
        pane.edit.setTextCursor(QTextCursor(shown.findBlockByNumber(shown.blockCount() / 20)));
        pane.edit.ensureCursorVisible();
        finishPane(pane.edit);
        RestRolled rest;
        RatioToFloor::Seconds answered{};
        const auto rolled = RatioToFloor::time([&] {
            answered = RatioToFloor::time([&] {
                rest = rollTheRestAgain(shown, dice, &pane.view); // as the window does
                QApplication::processEvents();
            });
            finishPane(pane.edit); // laid out
        });
        ratio.add(state, rolled, filled);
        // Where the pane answers again, before the layout Qt finishes in the background: a
        // fill's first screen, against the command and the layout it makes at once.
        answeredAfter += answered;
        state.counters["rolled"] = rest.rolled;
    }
    state.counters["characters"] = pane.edit.document()->characterCount();
    state.counters["answers_ms"] = 1e3 * answeredAfter.count() / double(state.iterations());
    state.counters["floor_answers_ms"] = 1e3 * floorAnsweredAfter.count() / double(state.iterations());
    ratio.report(state);
}

void BM_RollTheRestOfAHugeList(benchmark::State& state)
{
    rollTheRest(state, hugePickpocketList(), core::LineRole::PocketItem);
}

void BM_RollTheRestOfAHugeStreetSceneList(benchmark::State& state)
{
    rollTheRest(state, hugeStreetSceneList(), core::LineRole::SceneTitle);
}

} // namespace

BENCHMARK(BM_RollItemAgainInAHugeList)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RollSceneAgainInAHugeList)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RollTheRestOfAHugeList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_RollTheRestOfAHugeStreetSceneList)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
