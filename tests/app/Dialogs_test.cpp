/*
 * Builds the confirmation, exit, About and players' copy dialogs, then checks how they look and
 * how they answer keys and clicks. The tests are mostly table-driven: a row names a maker function
 * and what is expected, and the loop makes a new dialog for the row, so no focus or result passes
 * from one row to the next. Looks are read from widgets found by object name. Behaviour is tested
 * inside a callback given to openModally, which works on the open dialog and has to end by closing
 * it; the result then comes back to be compared. The fixture installs the font substitutes before
 * the first test, because sizes and text widths depend on them.
 */
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit5.h"

#include "app/Application.h"
#include "app/ModalDialogs.h"
#include "app/FormLook.h"

#include "Modal.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using MakeDialog = std::unique_ptr<QDialog> (*)();

// Gives a dialog's constructor the form of a plain function, so that a table row can hold
// make<TfrmConfirm> as a MakeDialog pointer. The dialog comes back as a QDialog owned by the
// caller, and the tests reach its parts through object names.
template <typename Dialog> std::unique_ptr<QDialog> make()
{
    return std::make_unique<Dialog>();
}

// The question before a players' copy, as the main window asks it of a list of plain lines.
std::unique_ptr<QDialog> makeQuestion()
{
    // The first text is the warning, which the placement test expects on Label4; the second is the
    // instruction, expected on Label3. The dialog has no parent, so the unique_ptr is its sole
    // owner.
    auto question =
        std::make_unique<CopyQuestion>(nullptr, QStringLiteral("Secrets of your own tables may show"),
                                       QStringLiteral("Click OK to make the players' copy"));
    // The tests know this dialog by the name set here: it is compared directly and also as the
    // parent of Panel1 and Panel2.
    question->setObjectName(QStringLiteral("frmPlainLines"));
    return question;
}

// The search goes through nested children, so BitBtn1 is found although it sits inside a panel.
// The type counts as well as the name: a widget of another class is not found. A missing control
// is recorded as a failure but null is still returned, so a caller that goes on to use the pointer
// must check it first.
template <typename T = QWidget> T* control(QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A key as the keyboard sends it: to whichever control has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is looked up at the moment of the press, so the key tests also test which button
    // had it. ASSERT_NE returns from this helper alone, not from the test that called it.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, modifiers);
}

// With no focus the name is empty, so a comparison with a button's name fails with a readable
// message instead of following a null pointer.
QString focusedName()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// Keeps no dialog between tests. The substitutes are installed once for the suite, before any of
// its dialogs is built.
class Dialogs : public ::testing::Test {
protected:
    // The screen faces the program itself asks for, so that text widths are the program's.
    static void SetUpTestSuite() { installFontSubstitutes(); }
};

// Reads the fixed properties from a dialog not yet shown, then opens that same dialog twice to see
// where it lands on the screen.
TEST_F(Dialogs, HaveTheirCaptionsFixedClientSizesFontAndFrameWithoutButtons)
{
    const struct {
        MakeDialog make;
        const char* name;
        const char* caption;
        QSize client;
    } dialogs[] = {
        {make<TfrmConfirm>, "frmConfirm", "Confrimation required", {320, 204}},
        {make<TfrmClose>, "frmClose", "Confirmation required", {316, 206}},
        {make<TfrmAbout>, "frmAbout", "About the program...", {586, 349}},
        {makeQuestion, "frmPlainLines", "Confirmation required", {320, 204}},
    };
    for (const auto& expected : dialogs) {
        SCOPED_TRACE(expected.name);
        const auto dialog = expected.make();
        EXPECT_EQ(dialog->objectName(), expected.name);
        EXPECT_EQ(dialog->windowTitle(), expected.caption);
        EXPECT_EQ(dialog->size(), expected.client);
        // Equal minimum and maximum sizes are what make the window fixed: frmClose can be neither
        // larger nor smaller than 316 by 206.
        EXPECT_EQ(dialog->minimumSize(), expected.client);
        EXPECT_EQ(dialog->maximumSize(), expected.client);
        EXPECT_EQ(dialog->font().family(), "Comic Sans MS");
        EXPECT_EQ(dialog->font().pointSize(), 8);

        // CustomizeWindowHint switches off the window's default decorations, so the title bar has
        // to be asked for by its own hint, and a button appears only if its hint is set. Escape
        // and the dialog's own buttons are therefore the ways out to test.
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType button :
             {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            EXPECT_FALSE(flags.testFlag(button)) << button;

        // Centred on the screen, at every opening.
        for (int opening = 0; opening < 2; ++opening) {
            // Both points are taken while the dialog is open, since its frame and its place on the
            // screen are settled by showing it. They are compared after it has closed.
            QPoint centre;
            QPoint screenCentre;
            openModally(*dialog, [&] {
                centre = dialog->frameGeometry().center();
                screenCentre = dialog->screen()->availableGeometry().center();
                // Ends the opening so that the loop can go on. The result is of no interest here.
                dialog->done(QDialog::Rejected);
            });
            // The Manhattan length adds the horizontal and vertical distances, so being one pixel
            // off in both directions gives 2 and passes, while 2 and 1 give 3 and fail. The slack
            // is for centres rounded to whole pixels.
            EXPECT_LE((centre - screenCentre).manhattanLength(), 2) << centre.x() << "," << centre.y();
        }
    }
}

// Compares the dialogs' controls with tables of expected places, texts, sizes and colours. The
// dialogs are built but never shown, so the geometry is what their constructors set.
TEST_F(Dialogs, ControlsStandWhereTheyBelongWithTheirTextsSizesAndColours)
{
    enum class Ink { Plain, Red, Blue };
    // One expected control. The geometry is relative to the named parent, not to the dialog. Zero
    // points marks a panel and ends its checks early. A null text on a label means that its
    // wording is not compared here, while its font, alignment and ink still are.
    struct Placed {
        const char* name;
        const char* parent;
        QRect geometry;
        const char* text; // nullptr for a panel
        int points;
        Ink ink;
    };
    // The two panels fill the client area without a gap: the upper one ends at 160, and 160 + 44
    // gives the 204 of the dialog's height. A change to one panel's height needs the other, or the
    // dialog's size, changed with it.
    const Placed confirm[] = {
        {"Panel1", "frmConfirm", {0, 0, 320, 160}, nullptr, 0, Ink::Plain},
        {"Label1", "Panel1", {8, 8, 305, 33}, "Confirmation of this action is required", 12, Ink::Plain},
        {"Label2", "Panel1", {8, 48, 305, 25}, "This action is not reversible", 10, Ink::Red},
        {"Label4", "Panel1", {8, 72, 305, 25}, "Any unsaved data will be lost", 10, Ink::Red},
        {"Label3", "Panel1", {8, 112, 305, 17}, "Click OK to clear the current data", 10, Ink::Plain},
        {"Panel2", "frmConfirm", {0, 160, 320, 44}, nullptr, 0, Ink::Plain},
        {"BitBtn1", "Panel2", {8, 10, 75, 25}, "OK", 8, Ink::Plain},
        {"BitBtn2", "Panel2", {88, 10, 75, 25}, "Cancel", 8, Ink::Plain},
    };
    // The panel names are the other way round from the clear confirmation: here Panel2 holds the
    // texts and Panel1 the buttons. The heights again add up, 160 + 46 = 206.
    const Placed close[] = {
        {"Panel2", "frmClose", {0, 0, 316, 160}, nullptr, 0, Ink::Plain},
        {"Label1", "Panel2", {0, 8, 313, 25}, "Confirmation of this action is required", 12, Ink::Plain},
        {"Label2", "Panel2", {8, 48, 297, 15}, "This action is not reversible", 10, Ink::Red},
        {"Label3", "Panel2", {8, 72, 297, 25}, "Any unsaved data will be lost", 10, Ink::Red},
        {"Label4", "Panel2", {8, 104, 297, 25}, "Click OK to exit the program", 10, Ink::Plain},
        {"Label5", "Panel2", {8, 128, 297, 25}, "Click Cancel to return to the program", 10, Ink::Plain},
        {"Panel1", "frmClose", {0, 160, 316, 46}, nullptr, 0, Ink::Plain},
        {"BitBtn1", "Panel1", {8, 8, 75, 25}, "OK", 8, Ink::Plain},
        {"BitBtn2", "Panel1", {88, 8, 75, 25}, "Cancel", 8, Ink::Plain},
    };
    // The question before a players' copy stands as the clear confirmation does; what it warns
    // of first is given when it asks.
    const Placed question[] = {
        {"Panel1", "frmPlainLines", {0, 0, 320, 160}, nullptr, 0, Ink::Plain},
        {"Label1", "Panel1", {8, 8, 305, 33}, "Confirmation of this action is required", 12, Ink::Plain},
        {"Label2", "Panel1", {8, 48, 305, 25}, nullptr, 10, Ink::Red},
        {"Label4", "Panel1", {8, 72, 305, 25}, "Secrets of your own tables may show", 10, Ink::Red},
        {"Label3", "Panel1", {8, 112, 305, 17}, "Click OK to make the players' copy", 10, Ink::Plain},
        {"Panel2", "frmPlainLines", {0, 160, 320, 44}, nullptr, 0, Ink::Plain},
        {"BitBtn1", "Panel2", {8, 10, 75, 25}, "OK", 8, Ink::Plain},
        {"BitBtn2", "Panel2", {88, 10, 75, 25}, "Cancel", 8, Ink::Plain},
    };
    // The About box's texts that the program must carry word for word; the rest are checked
    // for what they say in AboutBoxCreditsAFictionalAuthorAndSource.
    const Placed about[] = {
        {"Panel1", "frmAbout", {8, 8, 569, 337}, nullptr, 0, Ink::Plain},
        {"Panel2", "Panel1", {8, 8, 281, 249}, nullptr, 0, Ink::Plain},
        {"Panel3", "Panel1", {8, 264, 281, 65}, nullptr, 0, Ink::Plain},
        {"BitBtn1", "Panel3", {216, 20, 57, 25}, "OK", 8, Ink::Plain},
        {"Panel4", "frmAbout", {304, 16, 265, 105}, nullptr, 0, Ink::Plain},
        {"Label1", "Panel4", {8, 8, 249, 33}, "Vellmarch Events Generator", 12, Ink::Plain},
        {"Label2", "Panel4", {8, 32, 249, 15}, "by", 8, Ink::Plain},
        {"Label3", "Panel4", {8, 48, 249, 25}, nullptr, 12, Ink::Plain},
        {"Label4", "Panel4", {8, 80, 249, 25}, nullptr, 10, Ink::Red},
        {"Panel5", "Panel1", {296, 120, 265, 65}, nullptr, 0, Ink::Plain},
        {"Label5", "Panel5", {8, 8, 249, 25}, nullptr, 10, Ink::Blue},
        {"Label7", "Panel5", {8, 32, 249, 25}, nullptr, 12, Ink::Red},
        {"Panel6", "Panel1", {296, 192, 265, 137}, nullptr, 0, Ink::Plain},
        {"Label6", "Panel6", {8, 8, 249, 25}, "This program uses tables originating in ", 10, Ink::Plain},
        {"Label8", "Panel6", {8, 32, 249, 25}, nullptr, 10, Ink::Blue},
        {"Label9", "Panel6", {8, 56, 249, 25}, nullptr, 10, Ink::Plain},
        {"Label10", "Panel6", {8, 80, 241, 15}, nullptr, 10, Ink::Plain},
        {"Label11", "Panel6", {8, 96, 249, 15}, "and", 8, Ink::Plain},
        {"Label12", "Panel6", {8, 112, 249, 15}, nullptr, 10, Ink::Plain},
    };

    // The table parameter is generic so that arrays of different lengths arrive as arrays and can
    // be looped over. A failed ASSERT leaves this lambda, which skips the rest of that table, but
    // the dialogs after it are still checked.
    const auto check = [](QDialog& dialog, const auto& table) {
        // Plain ink is whatever the dialog's own palette uses for text, so the check holds under
        // any colour scheme of the desktop.
        const QColor plain = dialog.palette().color(QPalette::WindowText);
        for (const Placed& expected : table) {
            SCOPED_TRACE(expected.name);
            QWidget* widget = control(dialog, expected.name);
            ASSERT_NE(widget, nullptr);
            ASSERT_NE(widget->parentWidget(), nullptr);
            EXPECT_EQ(widget->parentWidget()->objectName(), expected.parent);
            EXPECT_EQ(widget->geometry(), expected.geometry);
            // QLabel is itself a QFrame, so the cast succeeds for labels too. They are ruled out
            // here, because the raised panel frame is expected of real panels alone.
            if (auto* panel = qobject_cast<QFrame*>(widget); panel && !qobject_cast<QLabel*>(widget)) {
                EXPECT_EQ(panel->frameShape(), QFrame::Panel);
                EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
            }
            // Panels stop here, having no text, font or ink to compare.
            if (expected.points == 0)
                continue;
            EXPECT_EQ(widget->font().family(), "Comic Sans MS");
            EXPECT_EQ(widget->font().pointSize(), expected.points);
            // A button has its font and text checked and then leaves the loop, since the alignment
            // and ink checks below need a label.
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                EXPECT_EQ(button->text(), expected.text);
                continue;
            }
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            if (expected.text) {
                EXPECT_EQ(label->text(), expected.text);
            }
            // The mask drops the vertical bits, so a label may sit at the top or the middle of its
            // space as long as its text is centred across.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            // Red is the program's own shade, taken from labelRed() so that the test follows it,
            // while blue is Qt's pure blue.
            const QColor ink = expected.ink == Ink::Red    ? labelRed()
                               : expected.ink == Ink::Blue ? QColor(Qt::blue)
                                                           : plain;
            EXPECT_EQ(label->palette().color(QPalette::WindowText), ink);
        }
    };
    {
        SCOPED_TRACE("frmConfirm");
        TfrmConfirm dialog;
        check(dialog, confirm);
    }
    {
        SCOPED_TRACE("frmClose");
        TfrmClose dialog;
        check(dialog, close);
    }
    {
        SCOPED_TRACE("frmPlainLines");
        const auto dialog = makeQuestion();
        check(*dialog, question);
    }
    {
        SCOPED_TRACE("frmAbout");
        TfrmAbout dialog;
        check(dialog, about);
        // The title block lies over the big panel: what shows at its place is its own.
        const QRect titleBlock = control(dialog, "Panel4")->geometry();
        // Panel4 and Panel1 are siblings that overlap, so stacking order decides which one is
        // seen. The centre, at (436, 68) in the dialog, is (132, 52) inside Panel4 and falls on
        // Label3; the point two pixels in from the corner falls on the bare panel. That is why
        // both the panel itself and a child of it are accepted.
        for (const QPoint at : {titleBlock.center(), titleBlock.topLeft() + QPoint(2, 2)}) {
            const QWidget* shown = dialog.childAt(at);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->objectName() == "Panel4" || shown->parentWidget()->objectName() == "Panel4")
                << shown->objectName().toStdString();
        }
    }
}

// Checks which button is the default, that both buttons can take Enter when focused, and that the
// icons are present and coloured as expected.
TEST_F(Dialogs, OkAndCancelCarryTheirGlyphsAndOkIsTheDefault)
{
    const struct {
        MakeDialog make;
        const char* dialog;
        bool hasCancel;
    } dialogs[] = {{make<TfrmConfirm>, "frmConfirm", true},
                   {make<TfrmClose>, "frmClose", true},
                   {make<TfrmAbout>, "frmAbout", false},
                   {makeQuestion, "frmPlainLines", true}};
    for (const auto& each : dialogs) {
        SCOPED_TRACE(each.dialog);
        const auto dialog = each.make();
        auto* ok = control<QPushButton>(*dialog, "BitBtn1");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        const QImage tick = ok->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(tick.isNull());
        // The About box has no Cancel, so its row ends once the default button and its icon are
        // checked.
        if (!each.hasCancel)
            continue;
        auto* cancel = control<QPushButton>(*dialog, "BitBtn2");
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(cancel->isDefault());
        // A focused button is pressed by Enter only when it is an auto-default one.
        EXPECT_TRUE(ok->autoDefault());
        EXPECT_TRUE(cancel->autoDefault());
        const QImage cross = cancel->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(cross.isNull());

        // The tick is green and the cross red: the strongest pixel of each says so.
        const auto strongest = [](const QImage& glyph) {
            // Starts from full transparency and replaces it only with a more opaque pixel, so the
            // first of several equally opaque ones is kept. An empty glyph would return
            // transparent black, and the colour checks below would fail on 0 > 0.
            QColor best(Qt::transparent);
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    if (glyph.pixelColor(x, y).alpha() > best.alpha())
                        best = glyph.pixelColor(x, y);
            return best;
        };
        const QColor green = strongest(tick);
        const QColor red = strongest(cross);
        // The leading channel must be more than twice the larger of the other two, so a grey or
        // yellowish glyph fails: with red at 60, a green of 120 is not enough and 121 is.
        EXPECT_GT(green.green(), 2 * std::max(green.red(), green.blue()));
        EXPECT_GT(red.red(), 2 * std::max(red.green(), red.blue()));
    }
}

// Presses one key in a dialog that has never been opened before, and checks both the button that
// had the focus and the answer the key gave. Enter follows the focus rather than the default
// button: frmConfirm has OK as its default, yet Return rejects because Cancel has the focus.
TEST_F(Dialogs, KeysAtTheFirstOpeningFollowTheFirstFocus)
{
    const struct {
        MakeDialog make;
        const char* dialog;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* firstFocus;
        int result;
    } cases[] = {
        // Enter on the clear confirmation presses Cancel: a hasty key loses no list.
        {make<TfrmConfirm>, "frmConfirm Return", Qt::Key_Return, Qt::NoModifier, "BitBtn2",
         QDialog::Rejected},
        {make<TfrmConfirm>, "frmConfirm keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "BitBtn2",
         QDialog::Rejected},
        {make<TfrmConfirm>, "frmConfirm Escape", Qt::Key_Escape, Qt::NoModifier, "BitBtn2",
         QDialog::Rejected},
        {make<TfrmClose>, "frmClose Return", Qt::Key_Return, Qt::NoModifier, "BitBtn1", QDialog::Accepted},
        {make<TfrmClose>, "frmClose keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "BitBtn1",
         QDialog::Accepted},
        {make<TfrmClose>, "frmClose Escape", Qt::Key_Escape, Qt::NoModifier, "BitBtn1", QDialog::Rejected},
        {make<TfrmAbout>, "frmAbout Return", Qt::Key_Return, Qt::NoModifier, "BitBtn1", QDialog::Accepted},
        // Nor does it make a players' copy that may show what it should not.
        {makeQuestion, "frmPlainLines Return", Qt::Key_Return, Qt::NoModifier, "BitBtn2", QDialog::Rejected},
        {makeQuestion, "frmPlainLines Escape", Qt::Key_Escape, Qt::NoModifier, "BitBtn2", QDialog::Rejected},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.dialog);
        const auto dialog = each.make();
        QString focused;
        const int result = openModally(*dialog, [&] {
            // The focus is noted before the key is sent, because the key closes the dialog and
            // takes the focus away with it.
            focused = focusedName();
            press(each.key, each.modifiers);
        });
        EXPECT_EQ(focused, each.firstFocus);
        EXPECT_EQ(result, each.result);
    }
}

// Escape must leave the box open, so its visibility is read between the key and the click on OK.
// An Accepted result confirms that the click, not the key, ended it.
TEST_F(Dialogs, AboutBoxIgnoresEscapeAndClosesOnlyThroughOk)
{
    TfrmAbout dialog;
    bool openAfterEscape = false;
    const int result = openModally(dialog, [&] {
        press(Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        QTest::mouseClick(control(dialog, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(result, QDialog::Accepted);
}

// Moves the focus with Tab, leaves by Escape, and opens the dialog again to see that the focus
// stayed where it was moved. For frmConfirm, Tab goes from Cancel to OK, so Return at the second
// opening accepts; for frmClose it goes from OK to Cancel, so Return then rejects.
TEST_F(Dialogs, ConfirmationsKeepTheFocusBetweenOpenings)
{
    const struct {
        MakeDialog make;
        const char* dialog;
        const char* otherButton;
        int enterAfterwards;
    } cases[] = {
        {make<TfrmConfirm>, "frmConfirm", "BitBtn1", QDialog::Accepted},
        {make<TfrmClose>, "frmClose", "BitBtn2", QDialog::Rejected},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.dialog);
        // One dialog serves both openings. A new one would start from its first focus again and
        // show nothing about what is kept.
        const auto dialog = each.make();
        QString movedTo;
        EXPECT_EQ(openModally(*dialog,
                              [&] {
                                  press(Qt::Key_Tab);
                                  movedTo = focusedName();
                                  // Escape closes the dialog without pressing the focused button,
                                  // so the opening ends as Rejected whichever button Tab reached.
                                  press(Qt::Key_Escape);
                              }),
                  QDialog::Rejected);
        EXPECT_EQ(movedTo, each.otherButton);

        QString focused;
        // The focus is read before anything is pressed, so it can only come from the earlier
        // opening.
        const int result = openModally(*dialog, [&] {
            focused = focusedName();
            press(Qt::Key_Return);
        });
        EXPECT_EQ(focused, each.otherButton);
        EXPECT_EQ(result, each.enterAfterwards);
    }
}

// Answers by mouse, which reaches the named button directly, so neither the default button nor the
// first focus plays a part in the result.
TEST_F(Dialogs, ClickingOkAcceptsAndCancelRejects)
{
    const struct {
        MakeDialog make;
        const char* dialog;
        const char* button;
        int result;
    } cases[] = {
        {make<TfrmConfirm>, "frmConfirm", "BitBtn1", QDialog::Accepted},
        {make<TfrmConfirm>, "frmConfirm", "BitBtn2", QDialog::Rejected},
        {make<TfrmClose>, "frmClose", "BitBtn1", QDialog::Accepted},
        {make<TfrmClose>, "frmClose", "BitBtn2", QDialog::Rejected},
        {makeQuestion, "frmPlainLines", "BitBtn1", QDialog::Accepted},
        {makeQuestion, "frmPlainLines", "BitBtn2", QDialog::Rejected},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.dialog) + " " + each.button);
        const auto dialog = each.make();
        // A second opening answers as the first: clicking does not depend on the focus left.
        for (int opening = 0; opening < 2; ++opening) {
            // The button is looked up and clicked inside the open dialog, and the click closes it.
            // The result is taken anew from each opening.
            const int result = openModally(
                *dialog, [&] { QTest::mouseClick(control(*dialog, each.button), Qt::LeftButton); });
            EXPECT_EQ(result, each.result) << "opening " << opening + 1;
        }
    }
}

// The picture must have exactly the size of its label, which shows that it is neither cropped nor
// surrounded by empty space.
TEST_F(Dialogs, AboutBoxShowsBothPicturesAtTheirSizes)
{
    TfrmAbout dialog;
    const struct {
        const char* name;
        const char* parent;
        QRect geometry;
    } pictures[] = {
        {"Image1", "Panel2", {8, 8, 262, 228}},
        {"Image2", "Panel3", {8, 8, 200, 51}},
    };
    for (const auto& expected : pictures) {
        SCOPED_TRACE(expected.name);
        auto* image = control<QLabel>(dialog, expected.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->parentWidget()->objectName(), expected.parent);
        EXPECT_EQ(image->geometry(), expected.geometry);
        const QPixmap picture = image->pixmap();
        ASSERT_FALSE(picture.isNull()) << "the picture did not load";
        EXPECT_EQ(picture.size(), expected.geometry.size());
        // A drawn picture, not a blank: its pixels differ.
        const QImage pixels = picture.toImage();
        // Compares a point near the top left with one near the bottom middle, for Image1 (5, 5)
        // with (131, 223). A replacement picture must differ in colour at these two points, or the
        // test fails even though the picture loaded.
        EXPECT_NE(pixels.pixelColor(5, 5), pixels.pixelColor(pixels.width() / 2, pixels.height() - 5));
    }
}

// Checks the form of the credits rather than their exact words, so names and titles may change
// while the addresses stay in the example domain and the texts still fit.
TEST_F(Dialogs, AboutBoxCreditsAFictionalAuthorAndSource)
{
    TfrmAbout dialog;
    // A missing label gives an empty string, so the checks that follow fail on their own terms and
    // do not dereference null.
    const auto text = [&](const char* name) {
        const QLabel* label = control<QLabel>(dialog, name);
        return label ? label->text() : QString();
    };
    EXPECT_FALSE(text("Label3").trimmed().isEmpty()); // the author
    EXPECT_TRUE(text("Label4").endsWith("@example.org")) << text("Label4").toStdString();
    EXPECT_TRUE(text("Label7").contains("example.org")) << text("Label7").toStdString();
    EXPECT_TRUE(text("Label10").startsWith("Written by ")) << text("Label10").toStdString();
    // Something must follow the prefix: a text of just the 11 characters of "Written by " passes
    // the check above but fails this one.
    EXPECT_GT(text("Label10").size(), QString("Written by ").size());
    // A month and a year.
    EXPECT_TRUE(
        QRegularExpression(R"(\b(January|February|March|April|May|June|July|August|September|October|)"
                           R"(November|December) (19|20)\d\d\b)")
            .match(text("Label5"))
            .hasMatch())
        << text("Label5").toStdString();
    for (const char* name : {"Label8", "Label9", "Label12"})
        EXPECT_FALSE(text(name).trimmed().isEmpty()) << name;

    // Each of these texts fits on its label in the face the screen uses.
    for (const char* name :
         {"Label3", "Label4", "Label5", "Label7", "Label8", "Label9", "Label10", "Label12"}) {
        // The width is measured in the label's own font, so a larger point size leaves room for
        // fewer letters. Label10 has 241 pixels where the others listed have 249.
        const QLabel* label = control<QLabel>(dialog, name);
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
    }
}

} // namespace
