// The main window's commands, driven through its buttons as a game master would.

#include "app/Application.h"
#include "app/HelpViewer.h"
#include "app/StatusMessages.h"
#include "app/StatusNote.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "app/core/Dice.h"
#include "PaneLines.h"

#include "Modal.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// A clock that moves only when the test moves it, calling what fell due on the way.
class MovedClock final : public NoteClock {
public:
    // Holds a single pending call: a newer one replaces both the older call and its due time, so a
    // replaced call never runs.
    void callAfter(int ms, std::function<void()> due) override
    {
        m_at = m_now + ms;
        m_due = std::move(due);
    }
    void move(int ms)
    {
        m_now += ms;
        // The exchange empties m_due before the call runs, so it runs once, and a call that
        // registers another through callAfter does not have it wiped afterwards. With
        // callAfter(100) at time 0, move(99) does nothing and a further move(1) runs it.
        if (m_due && m_now >= m_at)
            std::exchange(m_due, {})();
    }

private:
    long long m_now = 0;
    long long m_at = 0;
    std::function<void()> m_due;
};

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.createForms();
        form = app.Form1();
        form->show();
        pane = form->findChild<QTextEdit*>("RichEdit1");
    }

    // Finds the button by its object name. If the click opens a modal dialog, this returns only
    // once that dialog has closed, so answer() has to be called before it.
    void click(const char* button)
    {
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // Answers the next modal window as soon as it is up; records which one it was.
    void answer(std::function<void(QWidget*)> reply)
    {
        // Cleared first, so that a command which opens nothing leaves null here and not the window
        // of the command before.
        answered = nullptr;
        // The reply is captured by copy because it runs during a later click, after answer() has
        // returned.
        answerModal<QWidget>([this, reply](QWidget& window) {
            answered = &window;
            reply(&window);
        });
    }

    static void press(QWidget* dialog, const char* button)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own Application
    // and no dialog left from another.
    Application app;
    TForm1* form = nullptr;
    QTextEdit* pane = nullptr;
    QWidget* answered = nullptr;
};

TEST_F(Commands, ClearAsksFirstAndClearsOnlyAfterOK)
{
    click("Button1");
    ASSERT_FALSE(pane->document()->isEmpty());
    answer([](QWidget* dialog) { press(dialog, "BitBtn2"); }); // Cancel
    click("Button6");
    EXPECT_EQ(answered, app.frmConfirm());
    EXPECT_FALSE(pane->document()->isEmpty());

    answer([](QWidget* dialog) { press(dialog, "BitBtn1"); }); // OK
    click("Button6");
    EXPECT_TRUE(pane->document()->isEmpty());
    // This asks the form's own document object, not the pane's QTextDocument, which has no
    // currentSize: after a clear its size must be 10.
    EXPECT_EQ(form->document().currentSize(), 10);
}

TEST_F(Commands, ExitEndsTheProgramOnlyAfterOK)
{
    answer([](QWidget* dialog) { press(dialog, "BitBtn2"); }); // Cancel: the program goes on
    click("Button9");
    EXPECT_EQ(answered, app.frmClose());
    EXPECT_TRUE(form->isVisible());

    // OK ends the message loop, although the list was never saved.
    QTimer::singleShot(0, [this] {
        // Queued with a zero timer so that it runs inside the exec() below; in Qt, a request to
        // quit made before the loop starts has no effect.
        answer([](QWidget* dialog) { press(dialog, "BitBtn1"); });
        click("Button9");
    });
    // If OK failed to end the loop, exec() would never return. After ten seconds the guard makes
    // it return 1, so the test fails on both expectations and does not hang.
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

TEST_F(Commands, TheCloseBoxEndsTheProgramAtOnce)
{
    QTimer::singleShot(0, form, &QWidget::close);
    // If the window stayed open, or a confirmation held it up, this ends the loop with 1 after ten
    // seconds, and the expectation of 0 fails.
    QTimer::singleShot(10000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0); // no confirmation was asked
    EXPECT_FALSE(app.frmClose()->isVisible());
}

TEST_F(Commands, SaveWritesTheCompletedNameAndOffersTheNameGivenNextTime)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Given without an extension on purpose: the test needs the name as typed and the completed
    // name to differ.
    const QString given = folder.filePath("tonight");
    QFileDialog* saveDialog = form->SaveDialog1();
    ASSERT_NE(saveDialog, nullptr);
    EXPECT_EQ(saveDialog->objectName(), "SaveDialog1");
    EXPECT_EQ(saveDialog->nameFilters(), QStringList{"Rich Text Files (*.rtf)"});
    // With no default suffix Qt completes nothing itself, so the ".rtf" found on the saved file
    // below must come from the program. Qt's own overwrite question is off too; it would be about
    // "tonight", not the "tonight.rtf" that gets written.
    EXPECT_TRUE(saveDialog->defaultSuffix().isEmpty());
    EXPECT_TRUE(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));

    click("Button2");
    answer([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        // An ASSERT inside a lambda leaves only the lambda, not the test.
        ASSERT_NE(files, nullptr);
        files->selectFile(given);
        // QFileDialog makes accept() protected, while QDialog has it public. The call through the
        // base class still reaches the file dialog's own override, since accept() is virtual.
        static_cast<QDialog*>(files)->accept();
    });
    click("Button5");
    EXPECT_EQ(answered, saveDialog);
    QFile saved(given + ".rtf");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Street scenes for North Ward"));

    QStringList offered;
    answer([&](QWidget* dialog) {
        // Read while the dialog is up, before the rejection, to see what it offers on opening.
        offered = qobject_cast<QFileDialog*>(dialog)->selectedFiles();
        qobject_cast<QFileDialog*>(dialog)->reject();
    });
    click("Button5");
    // The name comes back as typed, "tonight", and not as the completed "tonight.rtf".
    EXPECT_EQ(offered, QStringList{given});
}

TEST_F(Commands, ConfigureAboutAndPrintOpenTheirDialogs)
{
    answer([](QWidget* dialog) { press(dialog, "BitBtn1"); });
    click("Button10");
    EXPECT_EQ(answered, app.frmConfig());

    answer([](QWidget* dialog) { press(dialog, "BitBtn1"); });
    click("Button7");
    EXPECT_EQ(answered, app.frmAbout());

    click("Button1");
    // Taken with a list in the pane, so that the comparison at the end shows a cancelled print
    // leaves its lines as they were.
    const auto before = paneLines(*pane->document());
    answer([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); }); // Cancel prints nothing
    click("Button4");
    EXPECT_EQ(answered, form->PrintDialog1());
    EXPECT_EQ(form->PrintDialog1()->objectName(), "PrintDialog1");
    EXPECT_EQ(paneLines(*pane->document()), before);
}

TEST_F(Commands, NothingIsBuiltBeforeItsFirstUseAndTheSameIsUsedAfter)
{
    // At start-up the window is all there is: no printer, no print or save dialog, no dialog
    // of the program's own.
    EXPECT_EQ(form->findChild<QPrintDialog*>(), nullptr);
    EXPECT_EQ(form->findChild<QFileDialog*>(), nullptr);
    // topLevelWidgets() counts hidden windows too, so a dialog built early but not yet shown would
    // fail this. The size is tested first because constFirst() must not be called on an empty
    // list.
    EXPECT_TRUE(QApplication::topLevelWidgets().size() == 1 &&
                QApplication::topLevelWidgets().constFirst() == form)
        << QApplication::topLevelWidgets().size() << " windows";

    // Each command twice: made on the first, the very same object the second time.
    struct Command {
        const char* button;
        // Called only after the click has been answered. No file dialog exists at start-up, yet
        // SaveDialog1() gives one before any save, so asking earlier could itself build the dialog
        // and spoil the check.
        std::function<QWidget*()> dialog;
        std::function<void(QWidget*)> answer;
    };
    const auto close = [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); };
    // Button6 and Button9 are answered with BitBtn2, their Cancel, so the loop neither clears the
    // list nor ends the program.
    const Command commands[] = {
        {"Button4", [&] { return form->PrintDialog1(); }, close},
        {"Button5", [&] { return form->SaveDialog1(); }, close},
        {"Button7", [&] { return app.frmAbout(); }, [](QWidget* dialog) { press(dialog, "BitBtn1"); }},
        {"Button10", [&] { return app.frmConfig(); }, [](QWidget* dialog) { press(dialog, "BitBtn1"); }},
        {"Button6", [&] { return app.frmConfirm(); }, [](QWidget* dialog) { press(dialog, "BitBtn2"); }},
        {"Button9", [&] { return app.frmClose(); }, [](QWidget* dialog) { press(dialog, "BitBtn2"); }},
    };
    for (const Command& command : commands) {
        QWidget* first = nullptr;
        for (int time = 0; time < 2; ++time) {
            answered = nullptr;
            answer(command.answer);
            click(command.button);
            ASSERT_NE(answered, nullptr) << command.button << " opened nothing";
            if (time == 0)
                first = answered;
            // True by itself on the first pass, where first has just been set; the second pass is
            // the real check that the dialog was kept.
            EXPECT_EQ(answered, first) << command.button << " made a second dialog";
            EXPECT_EQ(answered, command.dialog()) << command.button;
        }
    }
    // The About box's pictures are there once it has been shown.
    for (const char* name : {"Image1", "Image2"}) {
        const auto* image = app.frmAbout()->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(image, nullptr) << name;
        EXPECT_FALSE(image->pixmap().isNull()) << name;
    }
}

TEST_F(Commands, EachShortcutDoesWhatItsButtonDoesAndItsTooltipNamesIt)
{
    QApplication::setActiveWindow(form); // the shortcuts are the window's
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus(); // where a game master types; the shortcuts work there too
    const auto close = [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); };
    const struct {
        const char* button;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* tooltip;
        std::function<QWidget*()> dialog; // the modal window it opens, if any
        // Empty where the dialog alone proves the shortcut; each case has either a dialog or a
        // check.
        std::function<void()> check;
    } cases[] = {
        {"Button1",
         Qt::Key_1,
         Qt::ControlModifier,
         "Picking Pockets (Ctrl+1)",
         {},
         [&] { EXPECT_TRUE(pane->toPlainText().startsWith("Picking Pockets - North Ward")); }},
        {"Button2",
         Qt::Key_2,
         Qt::ControlModifier,
         "Street Scene (Ctrl+2)",
         {},
         [&] { EXPECT_TRUE(pane->toPlainText().startsWith("Street scenes for North Ward")); }},
        {"Button4",
         Qt::Key_P,
         Qt::ControlModifier,
         "Print Current List (Ctrl+P)",
         [&] { return form->PrintDialog1(); },
         {}},
        {"Button5",
         Qt::Key_S,
         Qt::ControlModifier,
         "Save Current List (Ctrl+S)",
         [&] { return form->SaveDialog1(); },
         {}},
        {"Button9", Qt::Key_Q, Qt::ControlModifier, "Exit (Ctrl+Q)", [&] { return app.frmClose(); }, {}},
        {"Button3",
         Qt::Key_F1,
         Qt::NoModifier,
         "Help (F1)",
         {},
         [&] { EXPECT_NE(form->findChild<HelpViewer*>(), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(form->findChild<QPushButton*>(c.button)->toolTip(), c.tooltip);
        // Back in the window after the dialog before, as a window manager puts the user.
        QApplication::setActiveWindow(form);
        pane->setFocus();
        // Cleared here as well because answer() runs only for the cases with a dialog.
        answered = nullptr;
        if (c.dialog)
            answer(close);
        // Sent to the pane, not to the form, so a case fails if the text editor swallows the key.
        // For a modal dialog the call returns only after close has rejected it, which is why the
        // answer is set up first.
        QTest::keyClick(pane, Qt::Key(c.key), c.modifiers);
        if (c.dialog) {
            EXPECT_EQ(answered, c.dialog());
        }
        // Calling an empty std::function would throw, hence the test.
        if (c.check)
            c.check();
    }
    EXPECT_TRUE(form->isVisible()); // the exit confirmation was cancelled
}

TEST_F(Commands, HelpOpensAWindowOwnedByTheMainWindow)
{
    click("Button3");
    // findChild searches only the form's descendants, so finding the viewer here also proves that
    // the form owns it.
    auto* viewer = form->findChild<HelpViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    click("Button3");
    // The second click must use the viewer already there: two clicks, one child.
    EXPECT_EQ(form->findChildren<HelpViewer*>().size(), 1);
}

TEST_F(Commands, RollingAgainWhereThereIsNothingToRollSaysSoInTheStatusBarForAFewSeconds)
{
    auto* status = form->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->currentMessage().toStdString(), "") << "at start-up";
    QApplication::setActiveWindow(form); // the shortcuts are the window's
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    // Street scenes on a winter's witching hour, until one of them is deserted.
    TfrmConfig& config = *app.frmConfig();
    config.findChild<QRadioButton*>(QStringLiteral("rbSSWitching"))->setChecked(true);
    QTextBlock deserted;
    // Fixed seeds make the search repeatable. It stops at the first list with a deserted street,
    // before another click can replace that list, so the block found still belongs to the pane's
    // document. If a list has several, the last one is kept.
    for (std::uint64_t seed = 1; seed < 200 && !deserted.isValid(); ++seed) {
        core::processDice().seed(seed);
        click("Button2");
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
            if (block.text() == u"The streets are deserted")
                deserted = block;
    }
    ASSERT_TRUE(deserted.isValid()) << "no deserted street in 200 lists";
    EXPECT_EQ(status->currentMessage().toStdString(), "") << "after a plain run";
    pane->setFocus();
    // Text put in through a separate cursor stands for a line the game master typed, which no roll
    // produced. The newline starts a new block, so this becomes the document's last one.
    QTextCursor typed(pane->document());
    typed.movePosition(QTextCursor::End);
    typed.insertText(QStringLiteral("\nLord Ravel waits here"));

    const auto at = [&](int block) {
        QTextCursor cursor(pane->document()->findBlockByNumber(block));
        pane->setTextCursor(cursor);
    };
    const int last = pane->document()->blockCount() - 1;
    const struct {
        const char* line;
        int block;
        Qt::KeyboardModifiers keys;
        const char* said; // empty: it rolled
    } cases[] = {
        {"heading", 0, Qt::ControlModifier, "Nothing to roll again on this line."},
        {"heading", 0, Qt::ControlModifier | Qt::ShiftModifier, "No scene to roll again on this line."},
        {"typed line", last, Qt::ControlModifier, "Nothing to roll again on this line."},
        {"typed line", last, Qt::ControlModifier | Qt::ShiftModifier, "No scene to roll again on this line."},
        {"deserted street", deserted.blockNumber(), Qt::ControlModifier,
         "Nothing to roll again on this line: Ctrl+Shift+R rolls its scene again."},
        {"deserted street", deserted.blockNumber(), Qt::ControlModifier | Qt::ShiftModifier, ""},
    };
    // The order matters at the end: the last case really rolls the deserted street again and may
    // replace it, so the case that needs the line still deserted comes before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + std::string(c.keys & Qt::ShiftModifier ? " Ctrl+Shift+R" : " Ctrl+R"));
        // Without this, a note left by one case could pass for the next one's: the heading and the
        // typed line expect the same words.
        status->clearMessage();
        at(c.block);
        const int steps = pane->document()->availableUndoSteps();
        QTest::keyClick(pane, Qt::Key_R, c.keys);
        EXPECT_EQ(status->currentMessage().toStdString(), c.said);
        // A roll must add an undo step and a refusal must not. For an empty said the right side is
        // true, so the count has to grow; for a note it has to stay.
        EXPECT_EQ(pane->document()->availableUndoSteps() > steps, *c.said == 0) << "rolled or not";
    }

    // The note stays its few seconds, and a newer one its own from when it came.
    auto clock = std::make_unique<MovedClock>();
    // The reference is taken before the pointer is moved away: from then on the note owns the
    // clock, and the test moves it through this.
    MovedClock& time = *clock;
    form->statusNote().setClock(std::move(clock));
    at(0);
    QTest::keyClick(pane, Qt::Key_R, Qt::ControlModifier);
    ASSERT_FALSE(status->currentMessage().isEmpty());
    time.move(kStatusMessageTime - 1);
    EXPECT_FALSE(status->currentMessage().isEmpty()) << "the note went early";
    // Call the note's time T. The first note, shown at 0, is due at T; this one comes at T - 1 and
    // is due at 2T - 1. The next move reaches 2T - 2, past the first deadline, and the note must
    // still be there; one more millisecond clears it.
    QTest::keyClick(pane, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    time.move(kStatusMessageTime - 1);
    EXPECT_EQ(status->currentMessage().toStdString(), "No scene to roll again on this line.");
    time.move(1);
    EXPECT_EQ(status->currentMessage().toStdString(), "") << "the note stayed";
}

TEST_F(Commands, ThePlayersCopysDialogsAreTitledForThePlayersAndTheGameMastersKeepTheirTitles)
{
    click("Button1");
    // The game master's command is repeated after each players' copy, so a title left behind by
    // the copy would be caught.
    const struct {
        const char* command;
        std::function<void()> open;
        const char* title;
    } cases[] = {
        {"Save Current List", [&] { click("Button5"); }, "Save As"},
        {"Save Players' Copy", [&] { form->SavePlayersCopy(); }, "Save Players' Copy"},
        {"Save Current List again", [&] { click("Button5"); }, "Save As"},
        {"Print Current List", [&] { click("Button4"); }, "Print"},
        {"Print Players' Copy", [&] { form->PrintPlayersCopy(); }, "Print Players' Copy"},
        {"Print Current List again", [&] { click("Button4"); }, "Print"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Filled in while the dialog is up. The open call below returns only after the rejection,
        // so the reference stays valid; if nothing opened, the title is still empty and the
        // comparison fails.
        QString title;
        answer([&](QWidget* dialog) {
            title = dialog->windowTitle();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        c.open();
        EXPECT_EQ(title.toStdString(), c.title);
    }
}

} // namespace
