// What the lists of a session cost in memory: resident memory while the program rolls a
// thousand lists of the start-up size, the history keeping the latest thirty, and forty of the
// largest; and the time it takes to show a list kept compactly again.

#include "app/Application.h"
#include "app/pane/ListHistory.h"
#include "app/Unit1.h"
#include "app/Unit4.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0; // given in kB
    return -1;
}

void BM_AThousandRunsOfTheStartUpSize(benchmark::State& state)
{
    for (auto _ : state) {
        Application app;
        app.createForms();
        TForm1& form = *app.Form1();
        form.show();
        QApplication::processEvents();
        state.counters["base_MB"] = residentMegabytes();
        for (int run = 0; run < 1000; ++run) {
            if (run % 2 == 0)
                form.Button1Click();
            else
                form.Button2Click();
            QApplication::processEvents();
            if (run == 29)
                state.counters["after_30_MB"] = residentMegabytes(); // the history is full from here
        }
        state.counters["after_1000_MB"] = residentMegabytes();
        state.counters["lists_kept"] = double(form.history().size());
    }
}

} // namespace

BENCHMARK(BM_AThousandRunsOfTheStartUpSize)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// Resident memory as the kernel counts it, in megabytes.
double residentNow()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The main window with the largest lists Configure allows: 20,000 of each, some 90,000 lines
// and 1 to 2.4 million characters a list.
struct LargestLists {
    Application app;
    TForm1* form;
    QTextEdit* pane;

    LargestLists()
    {
        app.createForms();
        form = app.Form1();
        form->show();
        pane = form->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
        app.frmConfig()->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("20000"));
        app.frmConfig()->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("20000"));
        QApplication::processEvents();
    }

    // A run, shown and laid out to its end, as the pane has it after a moment's wait.
    void roll(int run)
    {
        if (run % 2 == 0)
            form->Button1Click();
        else
            form->Button2Click();
        layOut();
    }

    void layOut()
    {
        QApplication::processEvents();
        pane->document()->pageCount(); // finishes the layout the pane does in the background
        QApplication::processEvents();
    }
};

void BM_FortyRunsOfTheLargestLists(benchmark::State& state)
{
    for (auto _ : state) {
        LargestLists window;
        window.roll(0);
        // The program's own: the window showing one such list, nothing else kept.
        const double base = residentNow();
        double peak = base;
        for (int run = 1; run < 40; ++run) {
            window.roll(run);
            peak = std::max(peak, residentNow());
        }
        state.counters["base_MB"] = base;
        state.counters["history_MB"] = residentNow() - base;
        state.counters["peak_history_MB"] = peak - base;
        state.counters["lists_kept"] = double(window.form->history().size());
        std::size_t compact = 0;
        for (std::size_t i = 0; i < window.form->history().size(); ++i)
            compact += window.form->history().isCompact(i) ? 1 : 0;
        state.counters["compact"] = double(compact);
        state.counters["compact_MB"] = double(window.form->history().compactBytes()) / (1024.0 * 1024.0);
        // Back and forth through all of them, every compact one written again on the way.
        double walked = peak;
        while (window.form->history().hasPrevious()) {
            window.form->history().showPrevious();
            window.layOut();
            walked = std::max(walked, residentNow());
        }
        state.counters["walked_history_MB"] = walked - base;
    }
}

// A compact list shown again: written into its document, with its origins and its mirror,
// and shown, up to the pane's first paint of it. Every list but the one shown is compact here,
// so each step writes one of the two again (and compacts the other).
void BM_ShowingACompactListAgain(benchmark::State& state)
{
    LargestLists window;
    window.form->history().setMemoryBounds(1, 0);
    const bool scenes = state.range(0) == 1;
    window.roll(scenes ? 1 : 0);
    window.roll(scenes ? 1 : 0);
    ListHistory& history = window.form->history();
    for (auto _ : state) {
        if (history.hasPrevious())
            history.showPrevious();
        else
            history.showNext();
        QApplication::processEvents();
    }
    state.counters["characters"] = double(window.pane->document()->characterCount());
}

} // namespace

BENCHMARK(BM_FortyRunsOfTheLargestLists)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShowingACompactListAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
