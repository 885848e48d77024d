/*
 * Checks the configuration dialog and the tab control inside it, from their look and layout to the
 * settings they yield. The fixture holds a dialog with no application around it, finds its widgets
 * by object name and either shows it directly or opens it modally with a callback that plays the
 * user. Choices made in the widgets are read back through settings(), which is asked again after
 * each change. The tab control is then tested alone for wrapping, signals and keyboard use. The
 * last test joins dialog and main window to show that a choice reaches the next generated list.
 */
#include "app/Unit4.h"

#include "app/Application.h"
#include "app/FormLook.h"
#include "app/TabControl.h"
#include "app/Unit1.h"
#include "PaneLines.h"

#include "Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using core::Season;
using core::TimeOfDay;
using core::Ward;

// Ordered by tab index, not by panel number: kPages[0] is the page of the first tab, Panel8, and
// kPages[4] that of the last, Panel7. Tests index this array with the tab they click, so the order
// must follow the tab order.
const char* const kPages[] = {"Panel8", "Panel4", "Panel5", "Panel6", "Panel7"};

class ConfigDialog : public ::testing::Test {
protected:
    // Searches the dialog at any depth, so a control is found whichever page it lies on, hidden or
    // not. A missing name fails the test without ending it, and null is returned.
    template <typename T = QWidget> T* control(const char* name)
    {
        auto* w = config.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    TabControl* tabs() { return control<TabControl>("TabControl1"); }

    // The pages that are not hidden.
    std::set<QString> shownPages()
    {
        std::set<QString> shown;
        for (const char* name : kPages) {
            // isHidden() looks at the page itself, while isVisible() would also be false whenever
            // the dialog is not on screen.
            if (!control(name)->isHidden())
                shown.insert(QString::fromLatin1(name));
        }
        return shown;
    }

    // Returns the dialog's result once it has closed. The callback runs while the dialog is open
    // and has to close it, which the tests do by way of OK.
    int open(const std::function<void()>& answer) { return openModally(config, answer); }

    TfrmConfig config;
};

TEST_F(ConfigDialog, HasItsCaptionFixedSizeFrameAndFonts)
{
    EXPECT_EQ(config.objectName(), "frmConfig");
    EXPECT_EQ(config.windowTitle(), "Configuration");
    EXPECT_EQ(config.size(), QSize(366, 298));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(config.minimumSize(), QSize(366, 298));
    EXPECT_EQ(config.maximumSize(), QSize(366, 298));
    const Qt::WindowFlags flags = config.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // With neither a close button nor a system menu in the title bar, the dialog is meant to be
    // left through OK. The test for Enter and Escape covers the keyboard side of this.
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    // Both bits are tested at once: the result is zero only if neither flag is set.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(config.font().family(), "Comic Sans MS");
    EXPECT_EQ(config.font().pointSize(), 8);

    auto* ok = control<QPushButton>("BitBtn1");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(ok->icon().isNull());

    config.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&config));
    EXPECT_EQ(config.size(), QSize(366, 298));
    const QRect screen = config.screen()->availableGeometry();
    // Integer centres are rounded, so a perfectly centred dialog may still differ by one pixel.
    EXPECT_LE(std::abs(config.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(config.frameGeometry().center().y() - screen.center().y()), 1);

    // Panel1 fills the dialog; Panel2 takes its bottom 41 pixels, Panel3 the rest, and the tab
    // control fills Panel3.
    QWidget* panel1 = control("Panel1");
    QWidget* panel2 = control("Panel2");
    QWidget* panel3 = control("Panel3");
    EXPECT_EQ(panel1->geometry(), config.rect());
    EXPECT_EQ(panel2->parentWidget(), panel1);
    EXPECT_EQ(panel3->parentWidget(), panel1);
    EXPECT_EQ(panel2->height(), 41);
    // Compared with the contents rectangle, not the full one, so that a frame drawn by Panel1 is
    // left out.
    EXPECT_EQ(panel2->geometry().bottom(), panel1->contentsRect().bottom());
    // bottom() is the last row inside Panel3, so one more gives the first row below it, where
    // Panel2 must begin with neither gap nor overlap.
    EXPECT_EQ(panel3->geometry().bottom() + 1, panel2->geometry().top());
    EXPECT_EQ(panel3->width(), panel1->contentsRect().width());
    EXPECT_EQ(tabs()->parentWidget(), panel3);
    EXPECT_EQ(tabs()->geometry(), panel3->contentsRect());
    EXPECT_EQ(tabs()->tabs(), (QStringList{"General", "Picking Pockets", "Street Scenes 1", "Street Scenes 2",
                                           "Street Scenes 3"}));
    // The area ends at row 248 (55 + 194 - 1). With the four pixels kept free below it, as the
    // wrapping test checks, that makes the tab control 253 pixels high.
    EXPECT_EQ(tabs()->displayRect(), QRect(4, 55, 354, 194));
    for (const char* name : kPages) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control(name)->parentWidget(), tabs());
        // The pages share one rectangle and lie on top of each other, so hiding all but one is
        // what makes the selected page readable.
        EXPECT_EQ(control(name)->geometry(), QRect(4, 55, 354, 194));
    }
    // Every tab shows and lies above the pages.
    for (int i = 0; i < tabs()->count(); ++i) {
        const QRect tab = tabs()->tabButton(i)->geometry();
        EXPECT_TRUE(tabs()->rect().contains(tab)) << i;
        EXPECT_LT(tab.bottom(), 55) << i;
    }
}

TEST_F(ConfigDialog, ControlsStandWhereTheyBelongWithTheirCaptionsAndLook)
{
    // Headline stands for 10 point text and Hint for red text. Plain labels must not be red.
    enum Look { Plain, Headline, Hint };
    struct Placed {
        const char* name;
        const char* parent;
        QRect geometry;
        const char* caption;
        // The defaults let most rows stop after the caption. Values are filled in by position, so
        // a row that needs another point size must also spell out the look and the wrapping, as
        // cbDiscretion does.
        Look look = Plain;
        bool wraps = false;
        int points = 8;
    };
    // Geometry is relative to the page, so the same coordinates come back on several pages.
    // Leading and trailing spaces in captions count, because the texts are compared exactly.
    const Placed placed[] = {
        {"Label6",
         "Panel2",
         {88, 4, 265, 33},
         "Change program configuration by selecting the buttons at the top of the window",
         Plain,
         true},
        {"BitBtn1", "Panel2", {8, 8, 75, 25}, "OK"},
        {"Label11", "Panel8", {8, 16, 337, 25}, "General configuration options", Headline},
        {"Edit1", "Panel8", {32, 48, 25, 23}, "5"},
        {"Edit2", "Panel8", {32, 80, 25, 23}, "5"},
        {"Label14",
         "Panel8",
         {0, 112, 353, 15},
         "For the above items, 5 lists will normally fit on an A4 page",
         Hint},
        {"cbDiscretion", "Panel8", {32, 144, 297, 17}, "      Add 1 item to street scenes", Plain, false, 10},
        {"Label15",
         "Panel8",
         {8, 168, 337, 15},
         "Add an item to generated street scenes - makes a busier city",
         Hint},
        {"Label2",
         "Panel4",
         {8, 8, 337, 57},
         "Select the city ward in which the thief is operating from the options given below",
         Headline,
         true},
        {"rbPPNorth", "Panel4", {32, 56, 113, 17}, "North Ward"},
        {"rbPPSea", "Panel4", {32, 80, 113, 17}, "Sea Ward"},
        {"rbPPDock", "Panel4", {32, 104, 113, 17}, "Dock Ward"},
        {"rbPPTrade", "Panel4", {32, 128, 113, 17}, "Trades Ward"},
        {"rbPPSouth", "Panel4", {192, 56, 113, 17}, "Southern Ward"},
        {"rbPPCastle", "Panel4", {192, 80, 113, 17}, "Castle Ward"},
        {"rbPPDead", "Panel4", {192, 104, 113, 17}, "City of the Dead"},
        {"Label5",
         "Panel4",
         {9, 152, 336, 33},
         "This affects the type and quantity of items found in pockets.   Even a Lord knows not to carry "
         "valuables in the Dock Ward",
         Hint,
         true},
        {"Label3",
         "Panel5",
         {8, 8, 337, 57},
         "Select the city ward the party is passing through, from the options given below",
         Headline,
         true},
        {"rbSSNorth", "Panel5", {32, 56, 113, 17}, "North Ward"},
        {"rbSSSea", "Panel5", {32, 80, 113, 17}, "Sea Ward"},
        {"rbSSDock", "Panel5", {32, 104, 113, 17}, "Dock Ward"},
        {"rbSSTrade", "Panel5", {32, 128, 113, 17}, "Trades Ward"},
        {"rbSSSouth", "Panel5", {192, 56, 113, 17}, "Southern Ward"},
        {"rbSSCastle", "Panel5", {192, 80, 113, 17}, "Castle Ward"},
        {"rbSSDead", "Panel5", {192, 104, 113, 17}, "City of the Dead"},
        {"Label4",
         "Panel5",
         {9, 160, 336, 33},
         "This affects the type and make up of scene generated. ",
         Hint,
         true},
        {"Label7",
         "Panel6",
         {8, 8, 337, 25},
         "Select the time of day from the options given below",
         Headline},
        {"rbSSMorning", "Panel6", {80, 32, 177, 17}, "Morning (Dawn to 10:00 AM)"},
        {"rbSSMidday", "Panel6", {80, 56, 193, 17}, "Midday (10:00 AM to 4:00 PM)"},
        {"rbSSEvening", "Panel6", {80, 80, 169, 17}, "Evening (4:00 PM to Dusk)"},
        {"rbSSNight", "Panel6", {80, 104, 193, 17}, "Night (Dusk to Midnight)"},
        {"rbSSWitching", "Panel6", {80, 128, 201, 17}, "Witching Hour (Midnight to Dawn)"},
        {"Label8",
         "Panel6",
         {8, 152, 337, 33},
         "This affects number of events and chance of an unfriendly encounter occurring.",
         Hint,
         true},
        {"Label9", "Panel7", {8, 16, 337, 25}, "Select the season from the options below", Headline},
        {"rbSSWinter", "Panel7", {120, 48, 113, 17}, "Winter"},
        {"rbSSSpring", "Panel7", {120, 72, 113, 17}, "Spring"},
        {"RBSSSummer", "Panel7", {120, 96, 113, 17}, "Summer"},
        {"rbSSAutumn", "Panel7", {120, 120, 113, 17}, "Autmumn"},
        {"Label10",
         "Panel7",
         {16, 152, 337, 25},
         "Affects the number of individual parts used to build the scene",
         Hint,
         true},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        QWidget* w = control(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), p.parent);
        EXPECT_EQ(w->geometry(), p.geometry);
        EXPECT_EQ(w->font().family(), "Comic Sans MS");
        // A headline is 10 points whatever its row says. Other rows use their own value, which is
        // 8 unless given, or 10 for cbDiscretion.
        EXPECT_EQ(w->font().pointSize(), p.look == Headline ? 10 : p.points);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), p.caption);
            EXPECT_EQ(label->wordWrap(), p.wraps);
            // The mask drops the vertical alignment bits, which are not under test here.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            // Compares two truth values, so it fails both when a hint is not red and when another
            // label is.
            EXPECT_EQ(label->palette().color(QPalette::WindowText) == labelRed(), p.look == Hint);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(button->text(), p.caption);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(edit->text(), p.caption);
            // Without a validator the edits accept any text, which the settings test relies on
            // when it types a count such as " 5x".
            EXPECT_EQ(edit->validator(), nullptr);
        }
    }
    // The two labels beside the edits are left-aligned and take the size of their text.
    const std::pair<const char*, const char*> sized[] = {
        {"Label13", "Number of pocket picking lists to generate"},
        {"Label12", "Number of street scenes to generate"}};
    // Runs parallel to the array above: the same index gives a label and its position.
    const QPoint at[] = {{72, 52}, {72, 84}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sized[i].first);
        auto* label = control<QLabel>(sized[i].first);
        EXPECT_EQ(label->parentWidget()->objectName(), "Panel8");
        EXPECT_EQ(label->text(), sized[i].second);
        EXPECT_EQ(label->pos(), at[i]);
        // The size of these two depends on the font metrics of the machine, so it is compared with
        // the label's own hint instead of fixed numbers.
        EXPECT_EQ(label->size(), label->sizeHint());
        EXPECT_EQ(label->font().pointSize(), 10);
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }
}

TEST_F(ConfigDialog, SelectingAnyTabFromAnyOtherShowsOnlyItsPage)
{
    config.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&config));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(shownPages(), std::set<QString>{"Panel8"});
    // Covers all 25 pairs, including those where both tabs are the same: clicking the selected tab
    // again must leave it checked and its page shown.
    for (int from = 0; from < 5; ++from) {
        for (int to = 0; to < 5; ++to) {
            SCOPED_TRACE(QStringLiteral("from %1 to %2").arg(from).arg(to).toStdString());
            QTest::mouseClick(tabs()->tabButton(from), Qt::LeftButton);
            QTest::mouseClick(tabs()->tabButton(to), Qt::LeftButton);
            EXPECT_EQ(tabs()->currentIndex(), to);
            EXPECT_TRUE(tabs()->tabButton(to)->isChecked());
            EXPECT_EQ(shownPages(), std::set<QString>{QString::fromLatin1(kPages[to])});
            // The dialog is on screen here, so the page must be truly visible and not merely free
            // of the hidden flag.
            EXPECT_TRUE(control(kPages[to])->isVisible());
        }
    }
}

TEST_F(ConfigDialog, EveryControlFeedsItsSetting)
{
    // Read before the dialog has been shown, so the defaults come from its construction alone.
    const core::Settings fresh = config.settings();
    EXPECT_EQ(fresh.pickpocketWard, Ward::North);
    EXPECT_EQ(fresh.sceneWard, Ward::North);
    EXPECT_EQ(fresh.timeOfDay, TimeOfDay::Morning);
    EXPECT_EQ(fresh.season, Season::Winter);
    EXPECT_EQ(fresh.pocketListsText, "5");
    EXPECT_EQ(fresh.streetScenesText, "5");
    EXPECT_FALSE(fresh.addOneItem);

    // Choosing a button unchooses the others of its page, and each page's choice is its own:
    // a ward chosen for the thief leaves the street scenes' ward alone and the other way round.
    const auto onlyChosenOnItsPage = [](QRadioButton* radio) {
        int chosen = 0;
        for (const QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>())
            chosen += other->isChecked() ? 1 : 0;
        return radio->isChecked() && chosen == 1;
    };
    // North comes last because it is checked at the start. Clicking it first would change nothing,
    // while now each click has to move the choice.
    const std::pair<const char*, Ward> wards[] = {{"Sea", Ward::Sea},       {"Dock", Ward::Dock},
                                                  {"Trade", Ward::Trades},  {"South", Ward::Southern},
                                                  {"Castle", Ward::Castle}, {"Dead", Ward::CityOfTheDead},
                                                  {"North", Ward::North}};
    for (const auto& [name, ward] : wards) {
        SCOPED_TRACE(name);
        // Builds the object name from prefix and ward, for example rbPP and Sea give rbPPSea. The
        // temporary string behind qPrintable() lives until the end of the statement, long enough
        // for the lookup.
        auto* radio = control<QRadioButton>(qPrintable(QStringLiteral("rbPP%1").arg(QLatin1String(name))));
        radio->click();
        EXPECT_TRUE(onlyChosenOnItsPage(radio));
        EXPECT_EQ(config.settings().pickpocketWard, ward);
        EXPECT_EQ(config.settings().sceneWard, Ward::North);
    }
    // The loop ended on North, which is also the default. Dock makes a scene choice that leaks
    // into the thief's ward visible throughout the next loop, even on its last step.
    control<QRadioButton>("rbPPDock")->click();
    for (const auto& [name, ward] : wards) {
        SCOPED_TRACE(name);
        auto* radio = control<QRadioButton>(qPrintable(QStringLiteral("rbSS%1").arg(QLatin1String(name))));
        radio->click();
        EXPECT_TRUE(onlyChosenOnItsPage(radio));
        EXPECT_EQ(config.settings().sceneWard, ward);
        EXPECT_EQ(config.settings().pickpocketWard, Ward::Dock);
    }
    // The default, Morning, is again last so that each click is a real change.
    const std::pair<const char*, TimeOfDay> times[] = {{"rbSSMidday", TimeOfDay::Midday},
                                                       {"rbSSEvening", TimeOfDay::Evening},
                                                       {"rbSSNight", TimeOfDay::Night},
                                                       {"rbSSWitching", TimeOfDay::WitchingHour},
                                                       {"rbSSMorning", TimeOfDay::Morning}};
    for (const auto& [name, time] : times) {
        SCOPED_TRACE(name);
        control<QRadioButton>(name)->click();
        EXPECT_TRUE(onlyChosenOnItsPage(control<QRadioButton>(name)));
        EXPECT_EQ(config.settings().timeOfDay, time);
    }
    // Object names are matched with case, so the capital letters of RBSSSummer are needed.
    const std::pair<const char*, Season> seasons[] = {{"rbSSSpring", Season::Spring},
                                                      {"RBSSSummer", Season::Summer},
                                                      {"rbSSAutumn", Season::Autumn},
                                                      {"rbSSWinter", Season::Winter}};
    for (const auto& [name, season] : seasons) {
        SCOPED_TRACE(name);
        control<QRadioButton>(name)->click();
        EXPECT_TRUE(onlyChosenOnItsPage(control<QRadioButton>(name)));
        EXPECT_EQ(config.settings().season, season);
    }

    // The counts are read as typed, whatever they hold and however long they are.
    auto* lists = control<QLineEdit>("Edit1");
    // The default 5 has to go first, otherwise the typed text would be joined to it.
    lists->clear();
    QTest::keyClicks(lists, " 5x");
    // Longer than the 32767 characters a QLineEdit holds by default, so the text arrives whole
    // only if the dialog has raised that limit.
    const QString long40k(40000, QLatin1Char('9'));
    // The umlaut and the emoji take several bytes in UTF-8, and the emoji takes two QChar units. A
    // conversion through Latin-1 or a split pair would damage them.
    control<QLineEdit>("Edit2")->setText(QString::fromUtf8("Zwölf 🎲 ") + long40k);
    control<QCheckBox>("cbDiscretion")->click();
    const core::Settings typed = config.settings();
    EXPECT_EQ(typed.pocketListsText, " 5x");
    // The setting is a std::string, so this compares UTF-8 bytes.
    EXPECT_EQ(typed.streetScenesText, "Zwölf 🎲 " + long40k.toStdString());
    EXPECT_TRUE(typed.addOneItem);
}

TEST_F(ConfigDialog, KeepsEveryChoiceAndThePageShownBetweenOpenings)
{
    // The same dialog object is opened twice. The first opening checks the defaults and then
    // changes something on four of the five pages, leaving the street scenes' ward alone.
    const int first = open([&] {
        EXPECT_EQ(tabs()->currentIndex(), 0);
        EXPECT_EQ(shownPages(), std::set<QString>{"Panel8"});
        EXPECT_TRUE(control<QRadioButton>("rbPPNorth")->isChecked());
        EXPECT_TRUE(control<QRadioButton>("rbSSNorth")->isChecked());
        EXPECT_TRUE(control<QRadioButton>("rbSSMorning")->isChecked());
        EXPECT_TRUE(control<QRadioButton>("rbSSWinter")->isChecked());
        EXPECT_FALSE(control<QCheckBox>("cbDiscretion")->isChecked());

        // Counts the runs will refuse are the runs' business: OK still closes.
        control<QLineEdit>("Edit1")->clear();
        control<QLineEdit>("Edit2")->setText("5 ");
        // The check box is on the first page, which is still shown. For the others the tab is
        // clicked before the control, as a user would have to.
        QTest::mouseClick(control("cbDiscretion"), Qt::LeftButton);
        QTest::mouseClick(tabs()->tabButton(1), Qt::LeftButton);
        QTest::mouseClick(control("rbPPCastle"), Qt::LeftButton);
        QTest::mouseClick(tabs()->tabButton(4), Qt::LeftButton);
        QTest::mouseClick(control("rbSSAutumn"), Qt::LeftButton);
        // Tab 3 is visited after tab 4, so the page remembered must be the last one shown, not the
        // one furthest to the right.
        QTest::mouseClick(tabs()->tabButton(3), Qt::LeftButton);
        QTest::mouseClick(control("rbSSWitching"), Qt::LeftButton);
        QTest::mouseClick(control("BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(first, QDialog::Accepted);
    EXPECT_FALSE(config.isVisible());

    const int second = open([&] {
        // Nothing has been set between the openings, so whatever is found here was kept by the
        // dialog itself.
        EXPECT_EQ(tabs()->currentIndex(), 3);
        EXPECT_EQ(shownPages(), std::set<QString>{"Panel6"});
        EXPECT_TRUE(control<QRadioButton>("rbPPCastle")->isChecked());
        // This page was not visited, and choosing Castle for the thief must not have moved its
        // choice.
        EXPECT_TRUE(control<QRadioButton>("rbSSNorth")->isChecked());
        EXPECT_TRUE(control<QRadioButton>("rbSSWitching")->isChecked());
        EXPECT_TRUE(control<QRadioButton>("rbSSAutumn")->isChecked());
        EXPECT_TRUE(control<QCheckBox>("cbDiscretion")->isChecked());
        EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "");
        EXPECT_EQ(control<QLineEdit>("Edit2")->text(), "5 ");
        QTest::mouseClick(control("BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(second, QDialog::Accepted);

    // Read once the dialog has closed for the second time, to show that pressing OK without
    // changes resets nothing.
    const core::Settings kept = config.settings();
    EXPECT_EQ(kept.pickpocketWard, Ward::Castle);
    EXPECT_EQ(kept.sceneWard, Ward::North);
    EXPECT_EQ(kept.timeOfDay, TimeOfDay::WitchingHour);
    EXPECT_EQ(kept.season, Season::Autumn);
    EXPECT_EQ(kept.pocketListsText, "");
    EXPECT_EQ(kept.streetScenesText, "5 ");
    EXPECT_TRUE(kept.addOneItem);
}

TEST_F(ConfigDialog, EnterPressesOkAndEscapeDoesNotClose)
{
    // Starts as false, so the check after the dialog closes also fails if the callback stops
    // before it gets to Escape.
    bool openAfterEscape = false;
    const int first = open([&] {
        // Key presses go to the focus widget, which exists only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&config));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(config.isAncestorOf(focus));
        // A plain QDialog is rejected by Escape. Here it has to stay open, and the Accepted result
        // below must come from the Return that follows.
        QTest::keyClick(focus, Qt::Key_Escape);
        openAfterEscape = config.isVisible();
        QTest::keyClick(focus, Qt::Key_Return);
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(first, QDialog::Accepted);

    // With a tab button focused, Enter still goes to OK and leaves the tab as it was.
    const int second = open([&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&config));
        QTest::mouseClick(tabs()->tabButton(2), Qt::LeftButton);
        tabs()->tabButton(2)->setFocus();
        // Key_Enter is the key on the number pad, while the first opening used Key_Return. Both
        // must reach the default button.
        QTest::keyClick(tabs()->tabButton(2), Qt::Key_Enter);
    });
    EXPECT_EQ(second, QDialog::Accepted);
    // The button with the focus must not take the key for itself, so the selection stays on the
    // tab clicked before.
    EXPECT_EQ(tabs()->currentIndex(), 2);
}

TEST_F(ConfigDialog, TabKeyGoesFromTheSelectedTabThroughThePageShownToOk)
{
    config.show();
    QApplication::setActiveWindow(&config);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&config));
    // The tabs make one stop, the selected one, as do the radio buttons of a page.
    const auto cycle = [&](std::initializer_list<const char*> onThePage) {
        QWidget* tab = tabs()->tabButton(tabs()->currentIndex());
        std::vector<QWidget*> expected;
        for (const char* name : onThePage)
            expected.push_back(control(name));
        expected.push_back(control("BitBtn1"));
        expected.push_back(tab);
        tab->setFocus();
        std::vector<QWidget*> order;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.push_back(QApplication::focusWidget());
        }
        // Widgets are compared by pointer, so two controls with similar names or captions cannot
        // be confused.
        EXPECT_EQ(order, expected);
    };
    cycle({"Edit1", "Edit2", "cbDiscretion"});
    QTest::mouseClick(tabs()->tabButton(4), Qt::LeftButton);
    // Four radio buttons lie on this page, but only the checked one takes part in the Tab order.
    cycle({"rbSSWinter"});
    QTest::mouseClick(tabs()->tabButton(1), Qt::LeftButton);
    // Chooses a button other than the first, to show that the stop follows the checked button and
    // not the position on the page.
    QTest::mouseClick(control("rbPPDead"), Qt::LeftButton);
    cycle({"rbPPDead"});
}

// Resizes one control through several widths and checks the resulting rows of tabs, and the page
// under them, by geometry alone. The exact breaks depend on the font, so row counts are fixed only
// for the two extreme widths.
TEST(TabControl, WrapsItsButtonsIntoRowsThatFitAndPlacesPagesBelowThem)
{
    TabControl control;
    control.setTabs({"General", "Picking Pockets", "Street Scenes 1", "Street Scenes 2", "Street Scenes 3"});
    // The control is the parent and deletes the page when it goes out of scope, so the test must
    // not delete it.
    auto* page = new QWidget(&control);
    control.show();
    // At 2000 pixels the five tabs fit on one row, and at 60 each needs its own. The two widths
    // between them are checked only for rules that hold at any width.
    for (int width : {2000, 362, 200, 60}) {
        SCOPED_TRACE(width);
        control.resize(width, 400);
        std::set<int> rows;
        for (int i = 0; i < control.count(); ++i) {
            const QRect tab = control.tabButton(i)->geometry();
            // Tabs of one row share the same top, so the number of distinct values is the number
            // of rows.
            rows.insert(tab.top());
            // Only a tab wider than the whole control sticks out, and then on a row of its own.
            if (tab.right() >= width) {
                EXPECT_EQ(tab.left(), control.tabButton(0)->geometry().left());
            }
            EXPECT_LT(tab.bottom(), control.displayRect().top());
            // Comparing with the earlier tabs only is enough to cover each pair once.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(tab.intersects(control.tabButton(j)->geometry())) << i << " and " << j;
        }
        if (width == 2000) {
            EXPECT_EQ(rows.size(), 1u);
        }
        if (width == 60) {
            EXPECT_EQ(rows.size(), 5u);
        }
        // No event loop is run in between: a visible widget gets its resize event during resize(),
        // so the page must already have its new place.
        EXPECT_EQ(page->geometry(), control.displayRect());
        // Four pixels stay free below the page area and bottom() is inclusive, so at a height of
        // 400 the last row is 395, however many rows the tabs take.
        EXPECT_EQ(control.displayRect().bottom(), 400 - 4 - 1);
    }
}

// Follows the running total of the signal through clicks, calls from code and arrow keys. Setting
// the index from code changes the selection silently, so a listener hears only of what the user
// did.
TEST(TabControl, SignalsOnlyWhenTheUserSelectsAnotherTab)
{
    TabControl control;
    control.setTabs({"One", "Two", "Three"});
    control.resize(300, 200);
    control.show();
    // The spy is attached after the tabs are set and the control is shown, so the count starts at
    // zero whatever happened during setup.
    QSignalSpy changed(&control, &TabControl::changed);
    EXPECT_EQ(control.currentIndex(), 0);

    QTest::mouseClick(control.tabButton(2), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control.currentIndex(), 2);

    // Clicking the selected tab again neither signals nor switches the button off, so one tab
    // stays selected.
    QTest::mouseClick(control.tabButton(2), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(control.tabButton(2)->isChecked());

    control.setCurrentIndex(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control.currentIndex(), 1);
    EXPECT_TRUE(control.tabButton(1)->isChecked());
    EXPECT_FALSE(control.tabButton(2)->isChecked());

    // The arrow keys move the selection as clicks do.
    QApplication::setActiveWindow(&control);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&control));
    // The selection was moved from code, so the focus is put on the selected button before the
    // arrow keys are sent.
    control.tabButton(1)->setFocus();
    QTest::keyClick(control.tabButton(1), Qt::Key_Right);
    EXPECT_EQ(control.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 2);
    // From tab 2 the first press goes to 1 and the second to 0. Each press is sent to the button
    // selected at that moment, and each adds one signal, from 2 to 4.
    QTest::keyClick(control.tabButton(2), Qt::Key_Left);
    QTest::keyClick(control.tabButton(1), Qt::Key_Left);
    EXPECT_EQ(control.currentIndex(), 0);
    EXPECT_EQ(changed.count(), 4);

    // With three tabs the valid indexes are 0 to 2. A larger one leaves the selection as it was,
    // and tabButton() answers null, which a caller has to expect.
    control.setCurrentIndex(7);
    EXPECT_EQ(control.currentIndex(), 0);
    EXPECT_EQ(control.tabButton(7), nullptr);
}

// Uses the dialog that belongs to the application instead of a separate one, so the whole way is
// covered, from a click in the dialog to the text in the main window's pane.
TEST(ConfigInTheProgram, TheWardChosenForTheThiefReachesTheNextRun)
{
    Application app;
    app.createForms();
    TfrmConfig* config = app.frmConfig();
    ASSERT_NE(config, nullptr);
    app.Form1()->show();

    // Blocks until OK closes the dialog, so the run below starts with the choice already made.
    const int result = openModally(*config, [&] {
        QTest::mouseClick(config->findChild<TabControl*>("TabControl1")->tabButton(1), Qt::LeftButton);
        QTest::mouseClick(config->findChild<QRadioButton*>("rbPPDock"), Qt::LeftButton);
        QTest::mouseClick(config->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_FALSE(config->isVisible());

    // No list was generated before this click, so the ward in the headline comes from this run.
    QTest::mouseClick(app.Form1()->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    const auto lines = paneLines(*app.Form1()->findChild<QTextEdit*>("RichEdit1")->document());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "Picking Pockets - Dock Ward");
    // The thief's ward is now Dock, while the street scenes' ward must still be the default.
    EXPECT_EQ(config->settings().sceneWard, Ward::North);
}

} // namespace
