#pragma once

// The main window as the program starts it, shown, with its pane: for the tests that drive
// the window's commands.

#include "app/Application.h"
#include "app/PaneEdit.h"
#include "app/Unit1.h"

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
