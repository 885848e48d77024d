#pragma once

// What the pane benchmarks share: the long lists, and a pane set up like the main window's,
// shown on the offscreen platform.

#include "app/pane/PaneDocument.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QApplication>
#include <QTextEdit>

#include <functional>

using Generator = std::function<void(core::OutputDocument&, core::Dice&)>;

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

struct Pane {
    QTextEdit edit;

    Pane()
    {
        edit.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
        edit.setLineWrapMode(QTextEdit::NoWrap);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.resize(527, 472);
        edit.show();
        QApplication::processEvents();
    }

    // Writes the list into the pane as the main window does, with a fixed seed.
    void fill(const Generator& generate)
    {
        PaneDocument document(edit);
        core::SeededDice dice(2026);
        generate(document, dice);
        document.flush();
        QApplication::processEvents();
    }
};
