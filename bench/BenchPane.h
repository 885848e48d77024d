#pragma once

// What the pane benchmarks share: the long lists, and the tests' pane set up like the main
// window's, shown on the offscreen platform.

#include "Pane.h" // tests/support
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QApplication>
#include <QTextEdit>

#include <functional>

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

// The tests' pane, set up as the main window's, here shown on the offscreen platform and
// painted after each list as the window is.
struct ShownPane : Pane {
    ShownPane()
    {
        edit.show();
        QApplication::processEvents();
    }

    // Writes the list into the pane as the main window does, with a fixed seed.
    void fill(const Generator& generate)
    {
        Pane::fill(generate, 2026);
        QApplication::processEvents();
    }
};
