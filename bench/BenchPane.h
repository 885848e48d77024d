#pragma once

// What the pane benchmarks share: the long lists, and the tests' pane set up like the main
// window's, shown on the offscreen platform.

#include "Pane.h" // tests/support
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// North Ward lists average 4.5 items: 20,000 lists come to about 90,000 lines.
inline Generator longPickpocketList()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.pocketListsText = "20000";
        pickpocket::run(doc, settings, dice);
    };
}

// 20,000 scenes of the start-up settings: about 90,000 lines as well.
inline Generator longStreetSceneList()
{
    return [](core::OutputDocument& doc, core::Dice& dice) {
        core::Settings settings;
        settings.streetScenesText = "20000";
        streetscene::run(doc, settings, dice);
    };
}

// What the user waits for after a change to the pane: its events handled, and the layout Qt
// would otherwise finish in the background, a step at a time, done (the scroll bar's size is
// right then), so that none of it is left over for whatever is timed next.
inline void finishPane(QTextEdit& edit)
{
    QApplication::processEvents();
    edit.document()->documentLayout()->documentSize(); // lays out the rest of the document
    QApplication::processEvents();
}

// A step timed beside its floor, iteration by iteration in one process: "ratio" is the step's
// time over the floor's in all, "ratio_min" and "ratio_max" the spread of the iterations' own
// ratios, "floor_ms" the floor's mean. The benchmark's time is the step's.
class RatioToFloor {
public:
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;

    void add(benchmark::State& state, Seconds step, Seconds floor)
    {
        state.SetIterationTime(step.count());
        m_step += step;
        m_floor += floor;
        m_ratios.push_back(step / floor);
    }

    void report(benchmark::State& state) const
    {
        if (m_ratios.empty())
            return;
        state.counters["ratio"] = m_step / m_floor;
        state.counters["ratio_min"] = *std::min_element(m_ratios.begin(), m_ratios.end());
        state.counters["ratio_max"] = *std::max_element(m_ratios.begin(), m_ratios.end());
        state.counters["floor_ms"] = 1e3 * m_floor.count() / double(m_ratios.size());
    }

    // Times a call.
    template <typename F> static Seconds time(F&& f)
    {
        const auto start = Clock::now();
        f();
        return Clock::now() - start;
    }

private:
    Seconds m_step{}, m_floor{};
    std::vector<double> m_ratios;
};

// The tests' pane, set up as the main window's, here shown on the offscreen platform and
// painted and laid out after each list as the window is.
struct ShownPane : Pane {
    ShownPane()
    {
        edit.show();
        QApplication::processEvents();
    }

    // Writes the list into the pane as the main window does, with a fixed seed, and waits
    // for the pane to finish with it.
    void fill(const Generator& generate)
    {
        Pane::fill(generate, 2026);
        finishPane(edit);
    }
};
