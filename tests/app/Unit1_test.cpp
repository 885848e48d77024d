/*
 * Builds the whole application for each test, then drives the main window as a user would, with
 * real clicks and key presses, and reads the results back from the widgets. The fixture creates
 * the forms first and takes the main form from the application, so each test starts from a fresh
 * program with nothing generated. Widgets are found by object name, which makes those names part
 * of what is tested. Generated text is turned into lines with size and colour before it is
 * compared, and message boxes are answered by a callback that runs while the box is open.
 */
#include "app/Unit1.h"

#include "app/Application.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "PaneLines.h"

#include "Modal.h"

#include <QClipboard>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The forms have to exist before Form1() is asked for, otherwise the pointer kept for the
        // tests would not be the created form.
        app.createForms();
        form = app.Form1();
    }

    // Searches all descendants of the form, not just its direct children. A missing name is
    // recorded as a failure but does not stop the test, so a null pointer still goes back to the
    // caller.
    template <typename T = QWidget> T* control(const char* name)
    {
        auto* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    Application app;
    TForm1* form = nullptr;
};

TEST_F(MainWindow, StartsWithItsTitleHelpFileAndFiveWindows)
{
    EXPECT_EQ(app.title(), "Vellmarch");
    EXPECT_EQ(QApplication::applicationName(), "Vellmarch");
    EXPECT_EQ(app.helpFile(), "vellmarch.hlp");
    EXPECT_EQ(form->windowTitle(), "Vellmarch Events Generator");
    // All four dialogs exist from the start but stay hidden until something opens them.
    const std::pair<QWidget*, const char*> dialogs[] = {{app.frmAbout(), "About the program..."},
                                                        {app.frmConfig(), "Configuration"},
                                                        {app.frmConfirm(), "Confrimation required"},
                                                        {app.frmClose(), "Confirmation required"}};
    for (const auto& [dialog, caption] : dialogs) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), caption);
        EXPECT_FALSE(dialog->isVisible());
    }
    // The creation handler removed the form's placeholder text.
    EXPECT_TRUE(control<QTextEdit>("RichEdit1")->document()->isEmpty());
}

TEST_F(MainWindow, ControlsStandWhereTheyBelongWithTheirCaptions)
{
    struct Placed {
        const char* name;
        const char* parent;
        QRect geometry;
        const char* caption;
    };
    // Positions are relative to the named parent, so the buttons of both group boxes start at x 8
    // although the boxes stand at different heights.
    const Placed placed[] = {
        {"GroupBox1", "Panel1", {8, 8, 145, 97}, " Events "},
        {"Button1", "GroupBox1", {8, 24, 129, 25}, "Picking Pockets"},
        {"Button2", "GroupBox1", {8, 56, 129, 25}, "Street Scene"},
        {"GroupBox2", "Panel1", {8, 120, 145, 289}, " Program Controls "},
        {"Button10", "GroupBox2", {8, 24, 129, 25}, "Configure..."},
        {"Button4", "GroupBox2", {8, 56, 129, 25}, "Print Current List"},
        {"Button5", "GroupBox2", {8, 88, 129, 25}, "Save Current List"},
        {"Button6", "GroupBox2", {8, 120, 129, 25}, "Clear Current List"},
        {"Button7", "GroupBox2", {8, 168, 129, 25}, "About"},
        {"Button3", "GroupBox2", {8, 200, 129, 25}, "Help"},
        {"Button9", "GroupBox2", {8, 248, 129, 25}, "Exit"},
    };
    form->show();
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        QWidget* w = control(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent);
        EXPECT_EQ(w->geometry(), p.geometry);
        // QWidget has no caption of its own, so the text is read through the concrete type. A row
        // for any other kind of widget would have its caption left unchecked.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(b->text(), p.caption);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            EXPECT_EQ(g->title(), p.caption);
        }
    }

    auto* pane = control<QTextEdit>("RichEdit1");
    EXPECT_EQ(pane->parentWidget()->objectName(), "Panel2");
    EXPECT_EQ(pane->font().family(), "Comic Sans MS");
    EXPECT_EQ(pane->font().pointSize(), 10);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(pane->isReadOnly());
    EXPECT_FALSE(pane->acceptRichText());
    EXPECT_EQ(form->font().family(), "MS Sans Serif");
    EXPECT_EQ(form->font().pointSize(), 8);
}

TEST_F(MainWindow, KeepsItsSizeCentredAndThePaneTakesWhatIsLeft)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->frameGeometry().size(), QSize(696, 510));
    const QRect screen = form->screen()->availableGeometry();
    // One pixel of slack is needed because QRect::center() rounds to whole pixels: a frame 696
    // wide has its centre 347 pixels from its left edge, not 347.5.
    EXPECT_LE(std::abs(form->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(form->frameGeometry().center().y() - screen.center().y()), 1);

    auto* panel1 = control("Panel1");
    auto* status = control<QStatusBar>("StatusBar1");
    auto* panel2 = control("Panel2");
    auto* pane = control("RichEdit1");
    // The starting size, a larger one and a smaller one. At 1000 by 700 the left panel stays 161
    // wide and the status bar 19 high, which leaves Panel2 839 by 681 and the pane 837 by 679.
    for (QSize size : {QSize(696, 510), QSize(1000, 700), QSize(500, 450)}) {
        form->resize(size);
        QApplication::processEvents();
        SCOPED_TRACE(size.width());
        EXPECT_EQ(panel1->width(), 161);
        EXPECT_EQ(status->height(), 19);
        // QRect::bottom() is the last row inside the rectangle, so a bar that touches the lower
        // edge of a 510 pixel form ends at row 509.
        EXPECT_EQ(status->geometry().bottom(), form->height() - 1);
        EXPECT_EQ(panel2->geometry().left(), 161);
        EXPECT_EQ(panel2->width(), form->width() - 161);
        EXPECT_EQ(panel2->height(), form->height() - 19);
        EXPECT_EQ(pane->geometry(), panel2->rect().adjusted(1, 1, -1, -1));
    }
}

TEST_F(MainWindow, TabMovesThroughTheButtonsInOrderThenThePane)
{
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    control("Button1")->setFocus();
    // The list starts with the focused button, so nine Tab presses give the ten names expected
    // below.
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // This is not the order on screen: Button10 stands at the top of its group and Button3 above
    // Button9, yet both come after Button9.
    EXPECT_EQ(order, (QStringList{"Button1", "Button2", "Button4", "Button5", "Button6", "Button7", "Button9",
                                  "Button10", "Button3", "RichEdit1"}));

    // Tab and Shift+Tab leave the pane as they leave any control, and type nothing into it.
    QTest::mouseClick(control("Button1"), Qt::LeftButton);
    auto* pane = control<QTextEdit>("RichEdit1");
    // Taken after a list has been generated, so a key that replaced or added text in the pane
    // would show up in the comparison at the end.
    const QString list = pane->toPlainText();
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control("Button1"));
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control("Button3"));
    EXPECT_EQ(pane->toPlainText(), list);
}

TEST_F(MainWindow, PickingPocketsWritesTheListIntoThePane)
{
    form->show();
    QTest::mouseClick(control("Button1"), Qt::LeftButton);
    const auto lines = paneLines(*control<QTextEdit>("RichEdit1")->document());
    ASSERT_GE(lines.size(), 4u + 5u * 2u); // five North Ward lists hold at least two items each
    EXPECT_EQ(lines[0], (core::Line{"Picking Pockets - North Ward", 14, core::Colour::Default}));
    EXPECT_EQ(lines[2].size, 12);

    // Pressed again, the list is replaced, not added to.
    QTest::mouseClick(control("Button1"), Qt::LeftButton);
    const auto again = paneLines(*control<QTextEdit>("RichEdit1")->document());
    EXPECT_EQ(again[0].text, "Picking Pockets - North Ward");
    // Counts lines equal to the headline in text, size and colour. Appending a second list would
    // give 2.
    EXPECT_EQ(std::count(again.begin(), again.end(), again[0]), 1);
}

TEST_F(MainWindow, StreetSceneWritesTheScenesIntoThePane)
{
    form->show();
    QTest::mouseClick(control("Button2"), Qt::LeftButton);
    const auto lines = paneLines(*control<QTextEdit>("RichEdit1")->document());
    // At least 18 lines, which also makes the fixed indexes below valid.
    ASSERT_GE(lines.size(), 3u + 5u * 3u); // five scenes of at least one element each
    EXPECT_EQ(lines[0], (core::Line{"Street scenes for North Ward", 14, core::Colour::Default}));
    EXPECT_EQ(lines[1],
              (core::Line{"Season: Winter\t\tTime: Morning (Dawn to 10:00 AM)", 12, core::Colour::Default}));
    EXPECT_EQ(lines[3], (core::Line{"Scene: 1", 12, core::Colour::Default}));
}

TEST_F(MainWindow, TheErrorReportIsTheApplicationsBox)
{
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Set up before showError() is called, since the captured values are checked as soon as that
    // call returns. The callback writes to locals by reference, so they must outlive the box.
    answerModal<QMessageBox>([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        buttons = static_cast<int>(box.buttons().size());
        EXPECT_EQ(box.parentWidget(), nullptr);
        box.button(QMessageBox::Ok)->click();
    });
    // The text is passed without a full stop and expected with one: showError() adds it.
    app.showError("'5 ' is not a valid integer value");
    EXPECT_EQ(caption, "Vellmarch");
    EXPECT_EQ(text, "'5 ' is not a valid integer value.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);

    // A word too long for a line may break anywhere on screen; Ctrl+C still copies the
    // message exactly as it is.
    const QString count(300, u'7');
    const QString message = u'\'' + count + QStringLiteral("' is not a valid integer value.");
    QString copied;
    answerModal<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        // Emptied first so that text left from an earlier copy cannot pass for the result of
        // Ctrl+C.
        QApplication::clipboard()->clear();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        EXPECT_EQ(box.text(), text) << "the shown text changed";
        box.button(QMessageBox::Ok)->click();
    });
    // The last character is cut off because showError() puts the full stop back. The message is
    // plain ASCII, so its QString length is also its length in bytes.
    app.showError(message.toStdString().substr(0, message.size() - 1));
    EXPECT_NE(text, message) << "no breaks in the long word";
    // U+200B is the zero-width space that allows a line break without showing. Removing it must
    // give back the exact message, and the copy is needed because remove() changes the string in
    // place.
    EXPECT_EQ(QString(text).remove(QChar(0x200b)), message);
    EXPECT_EQ(copied, message);
}

} // namespace
