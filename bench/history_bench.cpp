// What the lists of a session cost in memory: resident memory while the program rolls a
// thousand lists of the start-up size, the history keeping the latest thirty.

#include "app/Application.h"
#include "app/pane/ListHistory.h"
#include "app/Unit1.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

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
