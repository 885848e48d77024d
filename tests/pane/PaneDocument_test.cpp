/*
 * Drives a PaneDocument through a PaneView into a bare QTextEdit and reads the result back as
 * text, size and colour with paneLines. Size and colour are running state in the document: a
 * change holds for later appends until it is changed again or clear() resets it. Each test calls
 * flush() before it looks at the pane. The last test fills a tiny document to its limit, then runs
 * the pickpocket generator against the default capacity to see where it stops.
 */
#include "app/pane/PaneDocument.h"

#include "app/PaneView.h"

#include "app/core/Error.h"
#include "PaneLines.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using core::Colour;
using core::Line;

TEST(PaneDocument, ShowsEveryLineInItsOwnFormat)
{
    QTextEdit pane;
    pane.setFont(QFont("Comic Sans MS", 10));
    pane.setPlainText("placeholder");
    PaneView view(pane);
    PaneDocument doc(view);
    doc.clear();
    doc.changeSize(+4);
    doc.appendLine("Heading");
    doc.changeSize(-4);
    doc.appendLine(""); // a blank line at the normal size, straight after a larger one
    doc.changeSize(+2);
    doc.appendText("1   ");
    doc.appendLine("2   ");
    doc.appendLine("");
    doc.changeSize(-2);
    doc.setColour(Colour::Red);
    doc.appendLine("Special Item*");
    doc.setColour(Colour::Black);
    doc.appendLine("Dagger");
    doc.flush();
    doc.appendLine("after a flush");
    doc.flush();

    // Sizes start from 10, so +4 gives 14, -4 returns to 10 and +2 gives 12. The appendText and
    // the appendLine after it share one line.
    const std::vector<Line> expected = {
        {"Heading", 14, Colour::Default},     {"", 10, Colour::Default},
        {"1   2   ", 12, Colour::Default},    {"", 12, Colour::Default},
        {"Special Item*", 10, Colour::Red},   {"Dagger", 10, Colour::Black},
        {"after a flush", 10, Colour::Black},
    };
    EXPECT_EQ(paneLines(*pane.document()), expected);
    for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next()) {
        // Blank lines have no fragments, so the font family is checked on text only.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_EQ(it.fragment().charFormat().font().resolve(pane.document()->defaultFont()).family(),
                      "Comic Sans MS");
    }
}

TEST(PaneDocument, ClearEmptiesThePaneAndPutsTheFormatBack)
{
    QTextEdit pane;
    PaneView view(pane);
    PaneDocument doc(view);
    doc.appendLine("old");
    doc.flush();
    doc.changeSize(+4);
    doc.setColour(Colour::Blue);
    doc.clear();
    doc.flush();
    EXPECT_TRUE(pane.document()->isEmpty());
    EXPECT_EQ(doc.currentSize(), 10);
    EXPECT_EQ(doc.currentColour(), Colour::Default);
}

TEST(PaneDocument, AnAppendPastTheCapacityFailsAndKeepsTheLinesBefore)
{
    QTextEdit pane;
    PaneView view(pane);
    PaneDocument small(view, 12);
    small.appendLine("12345");
    small.flush();
    small.appendLine("abcde"); // exactly full: 2 x (5 + line break)
    // Even an empty line needs its break, which would make 13 of 12. The first line was already
    // flushed and still counts.
    EXPECT_THROW(small.appendLine(""), core::Error);
    small.flush();
    EXPECT_EQ(paneLines(*pane.document()).size(), 2u);

    // The real capacity, met by a pickpocket run with the largest count there is: it ends
    // at once, inside the counts line, and leaves the heading and its blank line.
    QTextEdit realPane;
    PaneView realView(realPane);
    PaneDocument doc(realView);
    EXPECT_GE(doc.capacity(), 5'000'000u);
    core::Settings settings;
    settings.pocketListsText = "2147483647";
    core::SeededDice dice(3);
    try {
        pickpocket::run(doc, settings, dice);
        FAIL() << "no capacity error";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.what(), core::capacityMessage(doc.capacity()));
    }
    doc.flush();
    const auto lines = paneLines(*realPane.document());
    // ASSERT stops here on a wrong count, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Line{"Picking Pockets - North Ward", 14, Colour::Default}));
}

} // namespace
