// The players' view beside the pane it follows, each case side by side in one process: a pane
// with no view, and the same list in a pane the view follows. What the view costs is the
// difference; its ratio is to what the pane alone costs for the same change.

#include "BenchPane.h"
#include "app/PlayersView.h"
#include "app/pane/PlayersPage.h"
#include "app/pane/Reveal.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// As long as the pane holds: some 5,000,000 characters of street scenes.
Generator fullPaneScenes()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.streetScenesText = "42000";
        streetscene::run(doc, settings, dice);
    };
}

// A pane and the players' view following it, shown.
struct ViewedPane {
    ShownPane pane;
    PlayersView view{pane.edit};
    ViewedPane()
    {
        view.show();
        QApplication::processEvents();
    }
};

// One character typed into a line in the middle of the list, as the user sees it: the edit,
// its layout and paint, and whatever waits for the end of the event; then undone, untimed.
std::chrono::duration<double> typeInTheMiddle(QTextEdit& edit)
{
    QTextDocument& document = *edit.document();
    QTextCursor cursor(document.findBlockByNumber(document.blockCount() / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    QApplication::processEvents();
    const auto start = Clock::now();
    edit.textCursor().insertText(QStringLiteral("x"));
    QApplication::processEvents();
    const auto end = Clock::now();
    document.undo();
    QApplication::processEvents();
    return end - start;
}

// A one-line edit in a full pane, every line revealed so that the view holds the whole list too.
void oneLineEdit(benchmark::State& state)
{
    ShownPane alone;
    alone.fill(fullPaneScenes());
    ViewedPane viewed;
    viewed.pane.fill(fullPaneScenes());
    revealAll(*alone.edit.document());
    revealAll(*viewed.pane.edit.document());
    QApplication::processEvents();
    std::chrono::duration<double> paneOnly{}, withView{};
    for (auto _ : state) {
        const auto a = typeInTheMiddle(alone.edit);
        const auto b = typeInTheMiddle(viewed.pane.edit);
        paneOnly += a;
        withView += b;
        state.SetIterationTime(b.count());
    }
    const double n = double(state.iterations());
    state.counters["characters"] = double(viewed.pane.edit.document()->characterCount());
    state.counters["page_characters"] = double(viewed.view.page().page().characterCount());
    state.counters["pane_ms"] = 1e3 * paneOnly.count() / n;
    state.counters["view_ms"] = 1e3 * (withView - paneOnly).count() / n;
    state.counters["ratio"] = (withView - paneOnly).count() / paneOnly.count();
}

// A new list in the pane, with and without the view following: the view starts with the
// headings. "reveal_ratio" is Reveal All of that list in the view beside the pane's fill: the
// whole list written into the view.
void newList(benchmark::State& state)
{
    ShownPane alone;
    ViewedPane viewed;
    std::chrono::duration<double> paneOnly{}, withView{}, revealed{};
    for (auto _ : state) {
        auto start = Clock::now();
        alone.fill(fullPaneScenes());
        const auto a = Clock::now() - start;
        start = Clock::now();
        viewed.pane.fill(fullPaneScenes());
        const auto b = Clock::now() - start;
        start = Clock::now();
        revealAll(*viewed.pane.edit.document());
        QApplication::processEvents();
        revealed += Clock::now() - start;
        paneOnly += a;
        withView += b;
        state.SetIterationTime(std::chrono::duration<double>(b).count());
    }
    const double n = double(state.iterations());
    state.counters["pane_ms"] = 1e3 * paneOnly.count() / n;
    state.counters["ratio"] = withView.count() / paneOnly.count();
    state.counters["reveal_all_ms"] = 1e3 * revealed.count() / n;
    state.counters["reveal_ratio"] = revealed.count() / paneOnly.count();
}

} // namespace

BENCHMARK(oneLineEdit)
    ->Name("BM_PlayersView/edit")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(newList)
    ->Name("BM_PlayersView/newlist")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
