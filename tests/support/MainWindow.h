#pragma once

// The main window as the program starts it, shown, with its pane: for the tests that drive
// the window's commands.

#include "app/Application.h"
#include "app/PaneEdit.h"
#include "app/Unit1.h"
#include "app/core/Dice.h"
#include "pickpocket/PickpocketRun.h"

#include <QTextDocument>

#include <gtest/gtest.h>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.createForms();
        form = app.Form1();
        form->show();
        pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
        ASSERT_NE(pane, nullptr);
    }

    Application app;
    TForm1* form = nullptr;
    PaneEdit* pane = nullptr;
};

// The main window with lists rolled into it by given seeds, as the tests of rolling again and
// keeping lines roll them.
class GeneratedListTest : public MainWindowTest {
public: // for the tables of cases that act on the fixture
    void generate(void (*run)(core::OutputDocument&, const core::Settings&, core::Dice&),
                  const core::Settings& settings, std::uint64_t seed = 5)
    {
        core::SeededDice dice(seed);
        run(form->document(), settings, dice);
        form->document().flush();
    }

    QTextDocument& document() { return *pane->document(); }

    // A pickpocket list with a special item among its items, the first such seed.
    void generatePocketsWithASpecialItem(const core::Settings& settings)
    {
        for (std::uint64_t seed = 1; seed < 1000; ++seed) {
            generate(pickpocket::run, settings, seed);
            if (document().find(QStringLiteral("Special Item*")).hasSelection())
                return;
        }
        FAIL() << "no list with a special item";
    }
};
