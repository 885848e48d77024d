// What assistive technology reads of the main window, through Qt's accessibility interfaces
// in the process itself: the pane's description from the list's heading, its text with sizes,
// colours and the game master's marks, and the status bar's notes. run_atspi_test.sh reads
// the same through AT-SPI, as a screen reader does, and is told of the changes (the offscreen
// platform here has no accessibility of its own to tell them to).

#include "app/Accessibility.h"
#include "app/Application.h"
#include "app/PaneEdit.h"
#include "app/Unit1.h"
#include "app/core/Dice.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QAccessible>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.createForms();
        form = app.Form1();
        installAccessibility(*form);
        form->show();
        pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
        ASSERT_NE(pane, nullptr);
        reading = QAccessible::queryAccessibleInterface(pane);
        ASSERT_NE(reading, nullptr);
        text = reading->textInterface();
        ASSERT_NE(text, nullptr);
    }

    // Two street scenes of the North Ward by day, the second element of the first a beggar
    // who is a thief: "Beggar (Thief level 3)", its part in brackets a secret.
    void rollScenesWithASecret()
    {
        core::Settings settings;
        settings.streetScenesText = "2";
        core::SeededDice dice(6);
        streetscene::run(form->document(), settings, dice);
        form->document().flush();
        ASSERT_TRUE(pane->toPlainText().contains(QStringLiteral("Beggar (Thief level 3)")));
    }

    int offsetOf(const QString& part) const { return static_cast<int>(pane->toPlainText().indexOf(part)); }

    QString attributesAt(int offset, int* start = nullptr, int* end = nullptr) const
    {
        int from = -1, to = -1;
        const QString attributes = text->attributes(offset, &from, &to);
        if (start)
            *start = from;
        if (end)
            *end = to;
        return attributes;
    }

    Application app;
    TForm1* form = nullptr;
    PaneEdit* pane = nullptr;
    QAccessibleInterface* reading = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

TEST(ListHeading, IsTheListsLinesUpToTheFirstEmptyOneThreeAtMost)
{
    const struct {
        const char* text;
        const char* heading;
    } cases[] = {
        {"", "Empty"},
        {"\nafter an empty line", "Empty"},
        {"Picking Pockets - North Ward\n\n2   \n\nNeedle and thread", "Picking Pockets - North Ward"},
        {"Street scenes for Dock Ward\nSeason: Winter\t\tTime: Night (Dusk to Midnight)\n\nScene: 1",
         "Street scenes for Dock Ward. Season: Winter, Time: Night (Dusk to Midnight)"},
        {"one\ntwo\nthree\nfour", "one. two. three"},
        {"  typed  \n", "typed"},
    };
    for (const auto& [text, heading] : cases) {
        QTextDocument document;
        document.setPlainText(QString::fromUtf8(text));
        EXPECT_EQ(listHeading(document), QString::fromUtf8(heading)) << text;
    }
    QTextDocument longLine;
    longLine.setPlainText(QString(5000, u'x'));
    EXPECT_EQ(listHeading(longLine).size(), 200);
}

TEST_F(ScreenReader, ThePaneIsTheCurrentListDescribedByItsHeadingAsItChanges)
{
    EXPECT_EQ(reading->text(QAccessible::Name), QStringLiteral("Current list"));
    EXPECT_EQ(reading->text(QAccessible::Description), QStringLiteral("Empty"));

    rollScenesWithASecret();
    EXPECT_EQ(
        reading->text(QAccessible::Description),
        QStringLiteral("Street scenes for North Ward. Season: Winter, Time: Morning (Dawn to 10:00 AM)"));

    core::SeededDice dice(1);
    pickpocket::run(form->document(), core::Settings{}, dice);
    form->document().flush();
    EXPECT_EQ(reading->text(QAccessible::Description), QStringLiteral("Picking Pockets - North Ward"));

    // Another list of the session, shown again, describes the pane again.
    form->previousListAction()->trigger();
    EXPECT_TRUE(reading->text(QAccessible::Description).startsWith(QStringLiteral("Street scenes")));
}

TEST_F(ScreenReader, ThePanesTextCarriesItsSizesColoursAndTheGameMastersMarks)
{
    rollScenesWithASecret();
    const QString all = pane->toPlainText();
    EXPECT_EQ(text->characterCount(), all.size());
    EXPECT_EQ(text->text(0, text->characterCount()), all);

    EXPECT_TRUE(attributesAt(0).contains(QStringLiteral("font-size:14pt;"))) << attributesAt(0).toStdString();
    EXPECT_TRUE(attributesAt(offsetOf(QStringLiteral("Season"))).contains(QStringLiteral("font-size:12pt;")));
    EXPECT_TRUE(
        attributesAt(offsetOf(QStringLiteral("Scene: 1"))).contains(QStringLiteral("font-size:12pt;")));
    EXPECT_TRUE(attributesAt(offsetOf(QStringLiteral("Beggar"))).contains(QStringLiteral("font-size:10pt;")));
    EXPECT_TRUE(attributesAt(0).contains(QStringLiteral("font-family:Comic Sans MS;")));
    EXPECT_TRUE(attributesAt(0).contains(QStringLiteral("color:rgb(")));

    // The secret, and only it, is marked so: as one run, the blank before its bracket included.
    const int beggar = offsetOf(QStringLiteral("Beggar"));
    const int secret = beggar + 6;
    int start = -1, end = -1;
    EXPECT_FALSE(attributesAt(beggar).contains(QStringLiteral("secret:true")));
    EXPECT_TRUE(attributesAt(secret, &start, &end).contains(QStringLiteral("secret:true")));
    EXPECT_EQ(all.mid(start, end - start), QStringLiteral(" (Thief level 3)"));
    EXPECT_FALSE(attributesAt(0).contains(QStringLiteral("kept:")));

    // Kept: every part of the line, and no other line.
    QTextCursor cursor(pane->document());
    cursor.setPosition(beggar);
    pane->setTextCursor(cursor);
    form->keepLineAction()->trigger();
    EXPECT_TRUE(attributesAt(beggar).contains(QStringLiteral("kept:true")));
    EXPECT_TRUE(attributesAt(secret).contains(QStringLiteral("kept:true")));
    EXPECT_FALSE(attributesAt(offsetOf(QStringLiteral("Scene: 1"))).contains(QStringLiteral("kept:")));

    // What assistive technology writes into a secret is the user's, and public, as typed text is.
    auto* editable = static_cast<QAccessibleEditableTextInterface*>(
        reading->interface_cast(QAccessible::EditableTextInterface));
    ASSERT_NE(editable, nullptr);
    editable->insertText(secret + 3, QStringLiteral("X"));
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("Beggar (TXhief level 3)")));
    EXPECT_FALSE(attributesAt(secret + 3).contains(QStringLiteral("secret:true")));
    EXPECT_TRUE(attributesAt(secret + 4).contains(QStringLiteral("secret:true")));
}

TEST_F(ScreenReader, AStatusNoteNamesTheStatusBarWhileItShows)
{
    QStatusBar* bar = form->statusBar();
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Status"));

    form->rollRestAction()->trigger(); // nothing in the pane to roll: a note says so
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Nothing in this list to roll again."));

    bar->clearMessage();
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Status"));
}

} // namespace
