/*
 * Drives the find bar through the main window: keys and the window's actions go in, and the count
 * label, the pane's selection and its extra selections are read back. SetUp fills the pane with
 * kList and leaves the cursor at the start, so a first search lands on the first match. Within a
 * test the state carries over, each step going on from the selection the one before it left.
 */
#include "app/FindBar.h"

#include "app/pane/PlayersCopy.h"
#include "MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Three thieves in three cases, one of them inside a longer word, and a line with none.
constexpr const char* kList = "A thief\nThe THIEF's friend\nthieves and a Thief\nnobody";

class FindBarTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Comes first, as form and pane are used straight after it. If an ASSERT here fails, bar
        // stays null, but GoogleTest then skips the test body.
        MainWindowTest::SetUp();
        QApplication::setActiveWindow(form); // the shortcuts are the window's
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        pane->setPlainText(QString::fromLatin1(kList));
        pane->setFocus();
        bar = &form->findBar();
    }

    QString count() const { return bar->findChild<QLabel*>(QStringLiteral("FindCount"))->text(); }
    int selectedAt() const { return pane->textCursor().selectionStart(); }
    void key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(to, key, modifiers);
    }

    FindBar* bar = nullptr;
};

TEST_F(FindBarTest, TypingFindsFromTheCursorAndEnterAndF3GoRoundTheMatchesBothWays)
{
    EXPECT_FALSE(bar->isVisible());
    key(pane, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->field().hasFocus());

    // The search runs as the letters arrive: "thie" is in "thieves" too, so it matches at 2, 12,
    // 27 and 41, and the "f" leaves three. The selection stays at 2 and doesn't move on with each
    // letter.
    QTest::keyClicks(&bar->field(), QStringLiteral("thie"));
    EXPECT_EQ(bar->matchCount(), 4u);
    EXPECT_EQ(count(), "1 of 4");
    EXPECT_EQ(selectedAt(), 2);
    QTest::keyClicks(&bar->field(), QStringLiteral("f"));
    EXPECT_EQ(count(), "1 of 3");
    EXPECT_EQ(pane->textCursor().selectedText(), "thief");

    // 12 and 41: string indexes serve as document positions, since a line break counts as one
    // character in both.
    const int second = QString::fromLatin1(kList).indexOf("THIEF");
    const int third = QString::fromLatin1(kList).lastIndexOf("Thief");
    // Each row starts where the last one ended, so their order matters: from 2 the selection goes
    // to 12, 41, round to 2, back round to 41, then 12, 41 and 12. Return and the keypad's Enter
    // are both tried.
    const struct {
        const char* what;
        QWidget* to;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int at;
        const char* count;
    } steps[] = {
        {"Enter", &bar->field(), Qt::Key_Return, Qt::NoModifier, second, "2 of 3"},
        {"Enter", &bar->field(), Qt::Key_Return, Qt::NoModifier, third, "3 of 3"},
        {"Enter past the end", &bar->field(), Qt::Key_Return, Qt::NoModifier, 2, "1 of 3"},
        {"Shift+Enter past the start", &bar->field(), Qt::Key_Return, Qt::ShiftModifier, third, "3 of 3"},
        {"Shift+Enter", &bar->field(), Qt::Key_Enter, Qt::ShiftModifier, second, "2 of 3"},
        {"F3 in the pane", pane, Qt::Key_F3, Qt::NoModifier, third, "3 of 3"},
        {"Shift+F3 in the pane", pane, Qt::Key_F3, Qt::ShiftModifier, second, "2 of 3"},
    };
    for (const auto& step : steps) {
        key(step.to, step.key, step.modifiers);
        EXPECT_EQ(selectedAt(), step.at) << step.what;
        EXPECT_EQ(count(), step.count) << step.what;
    }

    key(pane, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible()) << "Escape in the pane closes the bar too";
    EXPECT_EQ(selectedAt(), second);
    key(pane, Qt::Key_F, Qt::ControlModifier);
    bar->search(QStringLiteral("dragon"));
    EXPECT_EQ(count(), "No matches");
    EXPECT_EQ(selectedAt(), second) << "the last match stays selected";
}

TEST_F(FindBarTest, MatchesAreMarkedInThePaneOnlyAndEscapeTakesTheMarksAway)
{
    // Both texts are taken before the search, to compare with afterwards: the marks are extra
    // selections of the editor, which are no part of the document.
    const QString html = pane->document()->toHtml();
    const QByteArray players = clipboardData(*playersCopy(*pane->document()))->html().toUtf8();
    form->findAction()->trigger();
    bar->search(QStringLiteral("thief"));
    const QList<QTextEdit::ExtraSelection> marks = pane->extraSelections();
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(marks[0].cursor.selectedText(), "thief");
    EXPECT_NE(marks[0].format.background(), marks[1].format.background()) << "the match selected stands out";
    EXPECT_EQ(marks[1].format.background(), marks[2].format.background());
    EXPECT_EQ(pane->document()->toHtml(), html);
    EXPECT_EQ(clipboardData(*playersCopy(*pane->document()))->html().toUtf8(), players);

    key(&bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(pane->extraSelections().isEmpty());
    EXPECT_TRUE(pane->hasFocus());
    EXPECT_EQ(pane->textCursor().selectedText(), "thief");
}

TEST_F(FindBarTest, TheCountFollowsTheListAsItIsEditedAndReplaced)
{
    form->findAction()->trigger();
    bar->search(QStringLiteral("thief"));
    // A cursor of its own, so the pane's selection stays on the first match and the next find goes
    // to the second, now of four.
    QTextCursor end(pane->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" and a thief"));
    form->findNextAction()->trigger();
    EXPECT_EQ(count(), "2 of 4");
    EXPECT_EQ(pane->extraSelections().size(), 4);

    // A list rolled in its place: no thief there, but "Picking" and "Pockets".
    core::SeededDice dice(5);
    pickpocket::run(form->document(), core::Settings(), dice);
    form->document().flush();
    bar->search(QStringLiteral("thief"));
    EXPECT_EQ(count(), "No matches");
    EXPECT_TRUE(pane->extraSelections().isEmpty());
    bar->search(QStringLiteral("picking pockets"));
    // The search ignores case but indexOf does not, hence the capitals. If the list lacked the
    // words, indexOf would give -1, which no selection can equal.
    EXPECT_EQ(selectedAt(), pane->document()->toPlainText().indexOf("Picking Pockets"));
}

TEST_F(FindBarTest, ASelectionOfOneLineIsWhatFindLooksFor)
{
    QTextCursor friendWord(pane->document());
    // Selects 20 to 26; the pane shows it only once setTextCursor has copied this cursor.
    friendWord.setPosition(QString::fromLatin1(kList).indexOf("friend"));
    friendWord.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    pane->setTextCursor(friendWord);
    form->findAction()->trigger();
    EXPECT_EQ(bar->field().text(), "friend");
    EXPECT_EQ(bar->field().selectedText(), "friend") << "typing replaces it";
}

} // namespace
