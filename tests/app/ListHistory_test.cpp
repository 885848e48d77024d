// The lists of a session: kept as they were left, shown again by Previous List and Next List.

#include "app/Application.h"
#include "app/pane/ListHistory.h"
#include "app/PaneEdit.h"
#include "app/pane/PaneReader.h"
#include "app/pane/SaveList.h"
#include "app/Unit1.h"
#include "app/Unit5.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "MainWindow.h"
#include "Modal.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the session's lists in the main window. The buttons are clicked as a user would, and
// lists are compared by what saving them writes, so a change of formatting counts as well as one
// of text.
class History : public MainWindowTest {
protected:
    void click(const char* button)
    {
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // Each call writes to the same file name and reads it back, so a list is remembered by the
    // string returned. The open is checked with EXPECT because GoogleTest's ASSERT can't be used
    // in a function that returns a value.
    std::string saved()
    {
        const QString name = folder.filePath(QStringLiteral("list.rtf"));
        saveRtf(*pane->document(), name);
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    void clearConfirmed()
    {
        // Set up before the click, as the click is what brings up the confirmation to be answered.
        answerModal<TfrmConfirm>([](TfrmConfirm& confirm) { confirm.accept(); });
        click("Button6");
    }

    QTemporaryDir folder;
};

TEST_F(History, AListReplacedByARunComesBackAsItWasLeftWithItsUndo)
{
    EXPECT_FALSE(form->previousListAction()->isEnabled());
    EXPECT_FALSE(form->nextListAction()->isEnabled());
    click("Button2");
    QTextCursor note(pane->document());
    // The last edit made to this list, so a single undo takes it back later. It also adds a block
    // at the top, which is why the place is chosen after it.
    note.insertText(QStringLiteral("The party meets Lord Ravel here\n"));
    QTextCursor place(pane->document()->findBlockByNumber(6));
    place.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 3);
    pane->setTextCursor(place);
    const std::string scenes = saved();

    click("Button1");
    const std::string pockets = saved();
    // If the two lists saved alike, the comparisons below would prove nothing.
    EXPECT_NE(pockets, scenes);
    EXPECT_TRUE(form->previousListAction()->isEnabled());
    EXPECT_FALSE(form->nextListAction()->isEnabled());

    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), scenes) << "the list came back changed";
    // place still belongs to the first list's document, which has to stay alive while another list
    // is shown.
    EXPECT_EQ(pane->textCursor().anchor(), place.anchor());
    EXPECT_EQ(pane->textCursor().position(), place.position());
    EXPECT_FALSE(form->previousListAction()->isEnabled());
    EXPECT_TRUE(form->nextListAction()->isEnabled());
    // Its own undo history: the note typed into it goes, and comes back.
    ASSERT_TRUE(pane->document()->isUndoAvailable());
    pane->undo();
    EXPECT_FALSE(pane->toPlainText().contains(QStringLiteral("Lord Ravel")));
    pane->redo();
    EXPECT_EQ(saved(), scenes);

    form->nextListAction()->trigger();
    EXPECT_EQ(saved(), pockets);
    EXPECT_FALSE(pane->document()->isUndoAvailable()) << "the undo of one list reached another";
}

TEST_F(History, ANewListGoesAtTheNewestEndAndAClearIsAStep)
{
    click("Button1");
    const std::string first = saved();
    click("Button2");
    const std::string second = saved();
    form->previousListAction()->trigger();
    click("Button2"); // rolled while the first is shown: nothing is dropped
    const std::string third = saved();
    // Three, though the pane started out empty: that empty list is not kept. The new roll went to
    // index 2, after the second list, and not next to the first, which was shown when it was
    // rolled.
    EXPECT_EQ(form->history().size(), 3u);
    EXPECT_EQ(form->history().shownIndex(), 2u);
    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), second);
    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), first);

    // From index 0 two steps reach the newest end, so it is the third list that gets cleared.
    form->nextListAction()->trigger();
    form->nextListAction()->trigger();
    clearConfirmed();
    EXPECT_TRUE(pane->document()->isEmpty());
    form->previousListAction()->trigger(); // Clear was a step: the list is back
    EXPECT_EQ(saved(), third);
    form->nextListAction()->trigger();
    EXPECT_TRUE(pane->document()->isEmpty());
    // The roll takes the empty list's place, so one step back reaches the third list and not an
    // empty pane.
    click("Button1"); // an empty list at the newest end is no step to go back to
    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), third);
}

TEST_F(History, AltLeftAndAltRightInThePaneGoToThePreviousAndNextList)
{
    QApplication::setActiveWindow(form); // the shortcuts are the window's
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    click("Button1");
    const std::string first = saved();
    click("Button2");
    const std::string second = saved();
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(saved(), first);
    QTest::keyClick(pane, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(saved(), second);
}

TEST_F(History, TheMouseBackAndForwardButtonsGoToThePreviousAndNextList)
{
    click("Button1");
    const std::string first = saved();
    click("Button2");
    const std::string second = saved();
    // Sent to the viewport, the part of a scroll area that receives the mouse.
    QTest::mouseClick(pane->viewport(), Qt::BackButton);
    EXPECT_EQ(saved(), first);
    QTest::mouseClick(pane->viewport(), Qt::ForwardButton);
    EXPECT_EQ(saved(), second);
}

// Lists of a given length, straight into a bare pane.
QTextDocument* listOf(int characters)
{
    auto* document = new QTextDocument;
    // A document counts its closing paragraph separator as a character, so a length of 100 takes
    // 99 letters.
    QTextCursor(document).insertText(QString(characters - 1, u'x'));
    return document;
}

TEST(ListHistoryBounds, TheOldestGoFirstAndTheShownListNever)
{
    // Size is summed over the lists: with 250 allowed and 100 in each, a third makes 300, so the
    // oldest goes and 200 remain. With 150 allowed even two are too many, and the count of 3 never
    // comes into play. In the last row a single list of 100 is over the bound of 50, yet stays
    // because it is shown.
    const struct {
        const char* name;
        std::size_t maxLists, maxCharacters;
        int length;                    // of each list, in characters
        int lists;                     // added, one after the other
        std::vector<std::size_t> kept; // which of them are left, in order
    } cases[] = {
        {"within both bounds", 30, 1'000'000, 10, 6, {0, 1, 2, 3, 4, 5}},
        {"by count", 3, 1'000'000, 10, 6, {3, 4, 5}},
        {"by size", 30, 250, 100, 6, {4, 5}},
        {"by size before count", 3, 150, 100, 6, {5}},
        {"a list larger than the bound, shown", 30, 50, 100, 3, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the history, so it is destroyed after it.
        QTextEdit pane;
        ListHistory history(pane, c.maxLists, c.maxCharacters);
        for (int i = 0; i < c.lists; ++i) {
            QTextDocument* list = listOf(c.length);
            list->setObjectName(QString::number(i)); // a dropped list's address may come again
            history.add(list);
            EXPECT_EQ(pane.document(), list); // the newest is shown
        }
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < history.size(); ++i)
            kept.push_back(history.at(i)->objectName().toULong());
        EXPECT_EQ(kept, c.kept);
        // Going back and forth drops nothing.
        while (history.hasPrevious())
            history.showPrevious();
        // Index 0 is the oldest list kept. Where just one is left, it is the first and the last at
        // once, and neither loop has anywhere to go.
        EXPECT_EQ(pane.document(), history.at(0));
        while (history.hasNext())
            history.showNext();
        EXPECT_EQ(history.size(), c.kept.size());
    }
}

} // namespace
