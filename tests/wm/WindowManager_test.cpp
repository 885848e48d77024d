// The windows under a real window manager (see run-under-openbox.sh): the main window's
// outer size, the dialogs' decorations, and a modal dialog that a user minimises.

#include "app/Application.h"
#include "app/DesktopIdentity.h"
#include "app/ModalDialogs.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/Unit5.h"
#include "app/PaneEdit.h"
#include "app/pane/KeepLines.h"
#include "app/pane/LineOrigin.h"
#include "app/pane/ListHistory.h"
#include "app/pane/PaneReader.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/SaveList.h"
#include "app/core/ListData.h"
#include "app/core/Dice.h"
#include "app/core/RtfWriter.h"
#include "streetscene/StreetTables.h"

#include "LibreOffice.h"
#include "Modal.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <functional>
#include <set>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(10000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString hex(WId window)
{
    return QStringLiteral("0x") + QString::number(window, 16);
}

// The outermost window the window manager put around ours: its frame.
QString frameOf(WId client)
{
    QString window = hex(client);
    static const QRegularExpression parent(
        QStringLiteral("Parent window id: (0x[0-9a-f]+)( \\(the root window\\))?"));
    for (int depth = 0; depth < 10; ++depth) {
        const auto match = parent.match(
            run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), window}));
        if (!match.hasMatch() || !match.captured(2).isEmpty())
            break;
        window = match.captured(1);
    }
    return window;
}

QRect geometryOf(const QString& window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto number = [&info](const char* label) {
        const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

// The Motif hints of a window as xprop shows them: flags, functions, decorations.
std::vector<unsigned> motifHints(WId window)
{
    const QString line =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex(window), QStringLiteral("_MOTIF_WM_HINTS")});
    std::vector<unsigned> values;
    static const QRegularExpression value(QStringLiteral("(0x[0-9a-f]+|\\d+)"));
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return values;
    for (const auto& match : value.globalMatch(line.mid(equals)))
        values.push_back(match.captured(1).toUInt(nullptr, 0));
    return values;
}

// Waits until the program has read all that the X server had for it up to now, and has done
// what those events ask: another client sets a property on the window, and the server tells
// the program of that after every event it sent before. A window that something before would
// bring up is up once this returns.
bool roundTrip(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    static const char kName[] = "_VELLMARCH_TEST_ROUND_TRIP";
    xcb_connection_t* connection = x11->connection();
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (!reply)
        return false;
    class Notice final : public QAbstractNativeEventFilter {
    public:
        Notice(xcb_window_t window, xcb_atom_t atom) : m_window(window), m_atom(atom) {}
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if (type == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                seen = seen || (notify->window == m_window && notify->atom == m_atom);
            }
            return false;
        }
        bool seen = false;

    private:
        xcb_window_t m_window;
        xcb_atom_t m_atom;
    } notice(static_cast<xcb_window_t>(window.winId()), reply->atom);
    std::free(reply);
    QCoreApplication::instance()->installNativeEventFilter(&notice);
    run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), hex(window.winId()), QStringLiteral("-f"), QLatin1String(kName),
         QStringLiteral("8s"), QStringLiteral("-set"), QLatin1String(kName), QStringLiteral("seen")});
    const bool seen = QTest::qWaitFor([&] { return notice.seen; }, 10000);
    QCoreApplication::instance()->removeNativeEventFilter(&notice);
    QCoreApplication::processEvents(); // what the last events posted
    return seen;
}

class UnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.createForms();
        form = app.Form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form, 20000));
    }

    // Opens the dialog modally, runs the check once it is up, then closes it.
    static void whileOpen(QDialog& dialog, const std::function<void()>& check)
    {
        openModally(dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            check();
            dialog.done(QDialog::Rejected);
        });
    }

    Application app;
    TForm1* form = nullptr;
};

TEST_F(UnderAWindowManager, TheMainWindowIs696By510FrameIncludedAndCentred)
{
    // The frame comes to be known a moment after the window is mapped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().size() == QSize(696, 510); }, 5000))
        << "outer size " << form->frameGeometry().width() << " x " << form->frameGeometry().height();
    const QString frame = frameOf(form->winId());
    ASSERT_NE(frame, hex(form->winId())) << "no window manager frame around the main window";
    // Centred with its frame; the window manager moves it in its own time.
    const QRect screen = form->screen()->availableGeometry();
    QRect outer;
    const bool placed = QTest::qWaitFor(
        [&] {
            outer = geometryOf(frame);
            return outer.size() == QSize(696, 510) &&
                   std::abs(outer.center().x() - screen.center().x()) <= 1 &&
                   std::abs(outer.center().y() - screen.center().y()) <= 1;
        },
        5000);
    EXPECT_TRUE(placed) << "frame at " << outer.x() << ", " << outer.y() << ", " << outer.width() << " x "
                        << outer.height();
    EXPECT_LT(form->size().height(), 510) << "the client was not made smaller than the frame";
}

TEST_F(UnderAWindowManager, WindowsCarryTheDesktopIdAsTheirClassAndTheProgramsIcon)
{
    // What a desktop matches against the entry's StartupWMClass, and the icon it shows.
    const QString id = desktopId();
    const QString expected = QStringLiteral("WM_CLASS(STRING) = \"%1\", \"%1\"\n").arg(id);
    const auto check = [&](QWidget& window, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), hex(window.winId()), QStringLiteral("WM_CLASS")}),
                  expected);
        // The icon follows the first paint of the program's first window, a moment after it;
        // until then openbox puts a 48 px icon of its own on a window that has none.
        QString shown;
        const bool given = QTest::qWaitFor(
            [&] {
                shown = run(QStringLiteral("xprop"),
                            {QStringLiteral("-id"), hex(window.winId()), QStringLiteral("_NET_WM_ICON")});
                return shown.contains(QStringLiteral("Icon (16 x 16)"));
            },
            5000);
        EXPECT_TRUE(given) << "no icon of the program's own on the window";
        for (const char* size : {"16 x 16", "48 x 48"})
            EXPECT_TRUE(shown.contains(QStringLiteral("Icon (%1)").arg(QLatin1String(size)))) << size;
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    check(*form, "main window");
    whileOpen(*app.frmConfig(), [&] { check(*app.frmConfig(), "configuration"); });
}

TEST_F(UnderAWindowManager, DialogsAndTheErrorBoxAskForATitleAndNoButtons)
{
    constexpr unsigned kFunctionsGiven = 1, kDecorationsGiven = 2;
    constexpr unsigned kAllFunctions = 1, kMinimise = 8, kMaximise = 16, kClose = 32;
    constexpr unsigned kAllDecorations = 1, kMenu = 16, kMinimiseButton = 32, kMaximiseButton = 64;
    const auto check = [&](QWidget& window, const char* name) {
        SCOPED_TRACE(name);
        const std::vector<unsigned> hints = motifHints(window.winId());
        ASSERT_GE(hints.size(), 3u);
        EXPECT_TRUE(hints[0] & kFunctionsGiven);
        EXPECT_EQ(hints[1] & (kAllFunctions | kMinimise | kMaximise | kClose), 0u)
            << "functions " << hints[1];
        if (hints[0] & kDecorationsGiven) {
            EXPECT_EQ(hints[2] & (kAllDecorations | kMenu | kMinimiseButton | kMaximiseButton), 0u);
        }
    };
    whileOpen(*app.frmConfig(), [&] { check(*app.frmConfig(), "configuration"); });
    whileOpen(*app.frmConfirm(), [&] { check(*app.frmConfirm(), "clear confirmation"); });
    whileOpen(*app.frmClose(), [&] { check(*app.frmClose(), "exit confirmation"); });
    whileOpen(*app.frmAbout(), [&] { check(*app.frmAbout(), "About box"); });
    CopyQuestion question(form, QStringLiteral("Its secrets will be lost for good"),
                          QStringLiteral("Click OK to replace it with the players' copy"));
    whileOpen(question, [&] { check(question, "question before a players' copy"); });

    bool checked = false;
    answerModal<QMessageBox>([&](QMessageBox& box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        check(box, "error box");
        // A long message wraps within the screen rather than widening the box past it.
        EXPECT_LE(box.frameGeometry().width(), box.screen()->availableGeometry().width());
        EXPECT_LT(box.width(), form->width()) << "wider than the main window";
        checked = true;
        box.accept();
    });
    app.showError("'" + std::string(300, '7') + "' is not a valid integer value");
    EXPECT_TRUE(checked);
}

TEST_F(UnderAWindowManager, AMinimisedModalDialogComesBack)
{
    TfrmConfig& dialog = *app.frmConfig();
    whileOpen(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.showMinimized(); // as the window manager's minimise button does
        // The focus falls back to the main window, which takes no input now: the dialog is
        // brought back, where without that it would stay minimised for good. Its state says
        // minimised from here on until then, so the wait cannot end early.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !(dialog.windowState() & Qt::WindowMinimized) && dialog.isActiveWindow(); }, 5000));
        const QString state = run(QStringLiteral("xprop"),
                                  {QStringLiteral("-id"), hex(dialog.winId()), QStringLiteral("WM_STATE")});
        EXPECT_TRUE(state.contains(QStringLiteral("Normal"))) << state.toStdString();
    });
}

// Keys as a user types them: X events from outside, through the window manager's focus. They
// are in the X server once xdotool is done; the program reads them in order, in its own time,
// so what comes after waits for their effect.
void type(const char* keys)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"),
                                                  QStringLiteral("30"), QString::fromLatin1(keys)});
}

// The keys, and then the time the program needs until the condition holds: X delivers them
// in its own time, and a busy machine takes its time too.
bool typeUntil(const char* keys, const std::function<bool()>& done)
{
    type(keys);
    return QTest::qWaitFor(done, 10000);
}

// A file dialog up to be typed into, as a user sees it: active, with the focus in its name box.
bool nameBoxFocused(QFileDialog& dialog)
{
    return dialog.isActiveWindow() && qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Ctrl+S (or other keys) with the save dialog answered: the list saved under this name, or,
// without one, under the name the dialog offers, which is then put in offered.
QByteArray saveByKeys(const QString& name, const char* keys = "ctrl+s", QString* offered = nullptr)
{
    const ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (offered) {
            *offered = dialog.selectedFiles().value(0);
        } else {
            dialog.selectFile(name);
            // What the user types into the name box is what the dialog takes, whatever is chosen in its list.
            if (typed)
                typed->setText(name);
        }
        static_cast<QDialog&>(dialog).accept();
    });
    type(keys);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return answer.answered() && !QApplication::activeModalWidget(); }, 5000))
        << keys << " opened no save dialog";
    QFile file(offered ? *offered : name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Sixty street scenes in the City of the Dead on a summer night, rolled by Ctrl+2 with the
// dice seeded: a list with its dead and its thieves, secrets in it. Whether it came.
bool rollSecretsByKeys(Application& app, PaneEdit& pane)
{
    TfrmConfig& config = *app.frmConfig();
    for (const char* choice : {"rbSSDead", "rbSSNight", "RBSSSummer"})
        config.findChild<QRadioButton*>(QString::fromLatin1(choice))->setChecked(true);
    config.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("60"));
    core::processDice().seed(5);
    return typeUntil("ctrl+2",
                     [&] { return pane.toPlainText().startsWith("Street scenes for The City of the Dead"); });
}

TEST_F(UnderAWindowManager, TheLastLineOrSceneRolledAgainByKeysAndUndone)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    QTemporaryDir folder;
    const struct {
        const char* run;
        const char* roll;
        bool scene;
    } cases[] = {{"ctrl+1", "ctrl+r", false}, {"ctrl+2", "ctrl+shift+r", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        ASSERT_TRUE(typeUntil(c.run, [&] {
            return pane->toPlainText().startsWith(c.scene ? "Street scenes" : "Picking Pockets");
        }));
        pane->setFocus();
        const std::vector<core::Paragraph> before = paragraphsOf(*pane->document());
        const QByteArray saved = saveByKeys(folder.filePath(QStringLiteral("before.rtf")));
        ASSERT_FALSE(saved.isEmpty());
        ASSERT_TRUE(typeUntil("ctrl+End", [&] { return pane->textCursor().atEnd(); }));
        for (int i = 0; i < 3; ++i) {
            const int steps = pane->document()->availableUndoSteps();
            EXPECT_TRUE(typeUntil(c.roll, [&] { return pane->document()->availableUndoSteps() > steps; }))
                << "roll " << i + 1 << " was not made";
        }
        const std::vector<core::Paragraph> rolled = paragraphsOf(*pane->document());
        const QByteArray savedRolled = saveByKeys(folder.filePath(QStringLiteral("rolled.rtf")));
        // The file reads back as the pane's paragraphs, with the data of a living list.
        const core::ListFile read = core::readListFile(savedRolled.toStdString(), "rolled.rtf");
        EXPECT_EQ(read.paragraphs, rolled);
        EXPECT_TRUE(read.alive);

        // What changed: the last item line, or the lines of the last scene below its title.
        std::size_t title = before.size();
        if (c.scene) {
            while (title > 0 && (before[title - 1].runs.empty() ||
                                 before[title - 1].runs.front().text.rfind("Scene: ", 0) != 0))
                --title;
            ASSERT_GT(title, 0u);
            --title;
        } else {
            title = before.size() - 2; // the line before the last
        }
        ASSERT_GE(rolled.size(), title + 1);
        for (std::size_t i = 0; i <= title; ++i)
            EXPECT_EQ(rolled[i], before[i]) << "line " << i << " changed";
        if (!c.scene) {
            EXPECT_EQ(rolled.size(), before.size());
        }
        for (int i = 0; i < 3; ++i)
            type("ctrl+z");
        EXPECT_TRUE(QTest::qWaitFor([&] { return paragraphsOf(*pane->document()) == before; }, 10000));
        EXPECT_EQ(saveByKeys(folder.filePath(QStringLiteral("undone.rtf"))), saved);
    }
}

// The commands added to the pane since, each by its keys as a user presses them, through the
// window manager's focus: the find bar, the zoom, the players' view and its full screen, a
// revealed scene, and the export's file dialog.
TEST_F(UnderAWindowManager, TheFindZoomViewAndExportCommandsAnswerTheirKeys)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_TRUE(typeUntil("ctrl+2", [&] { return pane->toPlainText().startsWith("Street scenes"); }));
    pane->setFocus();

    auto* bar = form->findChild<QWidget*>(QStringLiteral("FindBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(typeUntil("ctrl+f", [&] { return bar->isVisible(); })) << "Ctrl+F showed no find bar";
    EXPECT_TRUE(typeUntil("Escape", [&] { return !bar->isVisible(); })) << "Escape left the find bar";

    const int lineHeight = pane->cursorRect().height();
    EXPECT_TRUE(typeUntil("ctrl+plus", [&] { return pane->cursorRect().height() > lineHeight; }))
        << "Ctrl++ zoomed nothing";
    EXPECT_TRUE(typeUntil("ctrl+0", [&] { return pane->cursorRect().height() == lineHeight; }))
        << "Ctrl+0 gave back no actual size";

    QWidget* view = nullptr;
    const auto viewShown = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("PlayersView") && window->isVisible())
                view = window;
        return view != nullptr;
    };
    ASSERT_TRUE(typeUntil("F12", viewShown)) << "F12 showed no players' view";
    auto* page = view->findChild<QTextEdit*>(QStringLiteral("PlayersText"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->toPlainText().contains(QStringLiteral("Scene: 1")));
    // The view takes the focus as it shows; its full screen by F11, and back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view, 10000));
    const bool full = view->isFullScreen();
    EXPECT_TRUE(typeUntil("F11", [&] { return view->isFullScreen() != full; })) << "F11 did nothing";
    EXPECT_TRUE(typeUntil("F11", [&] { return view->isFullScreen() == full; }));
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 10000));
    pane->setFocus();
    const QTextCursor first = pane->document()->find(QStringLiteral("Scene: 1"));
    ASSERT_FALSE(first.isNull());
    pane->setTextCursor(first);
    EXPECT_TRUE(typeUntil("ctrl+shift+e", [&] {
        return page->toPlainText().contains(QStringLiteral("Scene: 1"));
    })) << "Ctrl+Shift+E revealed no scene";

    const ModalAnswer<QFileDialog> answer([](QFileDialog& dialog) { dialog.reject(); });
    type("ctrl+shift+x");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return answer.answered() && !QApplication::activeModalWidget(); }, 10000))
        << "Ctrl+Shift+X opened no export dialog";
}

TEST_F(UnderAWindowManager, AListReplacedByMistakeComesBackByAltLeft)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    QTemporaryDir folder;
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_TRUE(typeUntil("ctrl+2", [&] { return pane->toPlainText().startsWith("Street scenes"); }));
    pane->setFocus();
    ASSERT_TRUE(typeUntil("ctrl+End", [&] { return pane->textCursor().atEnd(); }));
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("type"), QStringLiteral("Lord Ravel waits here")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pane->toPlainText().contains("Lord Ravel waits here"); }, 10000));
    // "Picking Pockets" clicked, as by mistake.
    auto* button = form->findChild<QPushButton*>(QStringLiteral("Button1"));
    const QPoint centre = button->mapTo(form, button->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"),
                       QString::number(form->winId()), QString::number(centre.x()),
                       QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->toPlainText().startsWith("Picking Pockets"); }, 10000));

    ASSERT_TRUE(typeUntil("alt+Left", [&] { return pane->toPlainText().startsWith("Street scenes"); }));
    const QByteArray scenes = saveByKeys(folder.filePath(QStringLiteral("scenes.rtf")));
    EXPECT_TRUE(scenes.contains("Street scenes for North Ward"));
    EXPECT_TRUE(scenes.contains("Lord Ravel waits here"));
    ASSERT_TRUE(typeUntil("alt+Right", [&] { return pane->toPlainText().startsWith("Picking Pockets"); }));
    const QByteArray pockets = saveByKeys(folder.filePath(QStringLiteral("pockets.rtf")));
    EXPECT_TRUE(pockets.contains("Picking Pockets - North Ward"));
    EXPECT_FALSE(pockets.contains("Lord Ravel"));
}

TEST_F(UnderAWindowManager, ThePlayersCopySavedByKeysIsTheGameMastersFileWithoutTheSecrets)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_TRUE(rollSecretsByKeys(app, *pane));
    pane->setFocus();

    // The secret parts of the list, line by line, as the pane holds them.
    QStringList expected, secrets;
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (isSecret(it.fragment().charFormat()))
                secrets << it.fragment().text();
            else
                line += it.fragment().text();
        }
        expected << line;
    }
    ASSERT_FALSE(secrets.isEmpty()) << "the list holds no secret to keep";

    QTemporaryDir folder;
    const QString gameMaster = folder.filePath(QStringLiteral("Dead of night.rtf"));
    ASSERT_FALSE(saveByKeys(gameMaster).isEmpty());
    QString offered;
    ASSERT_FALSE(saveByKeys({}, "ctrl+shift+s", &offered).isEmpty());
    EXPECT_EQ(offered, folder.filePath(QStringLiteral("Dead of night (players).rtf")));

    const auto gameMastersText = readBackWithLibreOffice(gameMaster);
    if (!gameMastersText)
        GTEST_SKIP() << kInstallLibreOffice;
    const auto playersText = readBackWithLibreOffice(offered);
    ASSERT_TRUE(playersText);
    for (const QString& secret : secrets) {
        EXPECT_TRUE(gameMastersText->contains(secret)) << secret.toStdString();
        EXPECT_FALSE(playersText->contains(secret)) << secret.toStdString();
    }
    // The players' file, read back, is the game master's with exactly the secret parts gone.
    EXPECT_EQ(gameMastersText->split(u'\n').size(), playersText->split(u'\n').size());
    EXPECT_EQ(gameMastersText->trimmed().toStdString(), pane->toPlainText().trimmed().toStdString());
    EXPECT_EQ(playersText->trimmed().toStdString(), expected.join(u'\n').trimmed().toStdString());
}

TEST_F(UnderAWindowManager, ASecretCutAndPastedByKeysThroughTheDisplaysClipboardStaysSecret)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_TRUE(rollSecretsByKeys(app, *pane));
    pane->setFocus();

    // The first secret that ends its line, selected, cut, and pasted at the end of the heading.
    QTextCursor select(pane->document());
    QString secret;
    for (QTextBlock block = pane->document()->begin(); block.isValid() && secret.isEmpty();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (isSecret(fragment.charFormat()) &&
                fragment.position() + fragment.length() == block.position() + block.length() - 1) {
                secret = fragment.text();
                select.setPosition(fragment.position());
                select.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            }
        }
    }
    ASSERT_FALSE(secret.isEmpty());
    const QString heading = pane->document()->begin().text();
    pane->setTextCursor(select);
    ASSERT_TRUE(typeUntil("ctrl+x", [&] { return !pane->textCursor().hasSelection(); }));
    QTextCursor end(pane->document()->begin());
    end.movePosition(QTextCursor::EndOfBlock);
    pane->setTextCursor(end);
    ASSERT_TRUE(typeUntil("ctrl+v", [&] { return pane->document()->begin().text() == heading + secret; }));
    const QString players = playersCopy(*pane->document())->toPlainText();
    EXPECT_TRUE(players.startsWith(heading + u'\n')) << players.left(80).toStdString();
    EXPECT_FALSE(players.contains(secret)) << secret.toStdString();
}

} // namespace

namespace {

// The texts of the street elements in the pane: its lines below "Scene: N" titles.
std::set<QString> sceneElements(const QTextEdit& pane)
{
    std::set<QString> texts;
    const QStringList lines = pane.toPlainText().split(u'\n');
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (!lines[i].isEmpty() && !lines[i].startsWith(QStringLiteral("Scene: ")) &&
            lines[i] != u"The streets are deserted")
            texts.insert(lines[i]);
    return texts;
}

// Clicks the entries of a menu and its submenus in turn, moving the pointer onto each as a
// user does. It answers from a timer that looks now and then: the menu runs its own loop while
// it is open. Returns how many it clicked.
class MenuClicks {
public:
    explicit MenuClicks(QStringList entries) : m_entries(std::move(entries))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { next(); });
        m_timer.start(100);
    }
    qsizetype clicked() const { return m_clicked; }

private:
    void next()
    {
        if (m_clicked == m_entries.size())
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu == m_last)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() != m_entries[m_clicked])
                continue;
            const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
            m_last = menu;
            ++m_clicked;
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QStringLiteral("1")});
            return;
        }
    }

    QStringList m_entries;
    QTimer m_timer;
    QMenu* m_last = nullptr;
    qsizetype m_clicked = 0;
};

TEST_F(UnderAWindowManager, ATableOfOnesOwnLoadedByCtrlShiftOAndTheBuiltInOnesChosenAgainFromTheMenu)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    app.frmConfig()->findChild<QRadioButton*>(QStringLiteral("rbSSDock"))->setChecked(true);

    // The Dock Ward exported and edited: every row one made-up text.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("my dock.txt"));
    {
        QFile table(path);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("# edited\nward: dock\n[day]\nA heron on a bollard\n[any]\nA heron on a bollard\n"
                    "[night]\nA heron on a bollard\n");
    }
    // The file dialog answered by typing the name into its name box, once that has the focus.
    const ModalAnswer<QFileDialog> answer(
        [&](QFileDialog&) {
            auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                          QStringLiteral("20"), path});
            EXPECT_TRUE(QTest::qWaitFor([&] { return name->text() == path; }, 10000))
                << name->text().toStdString();
            // The name box offers completions from the folder, which it reads in the background; a
            // list of them that comes up takes Enter for itself, so it is let go first, as a user
            // would.
            if (QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000)) {
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("key"), QStringLiteral("Escape")});
                EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
            }
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        },
        nameBoxFocused, 100);
    type("ctrl+shift+o");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return answer.answered() && !QApplication::activeModalWidget(); }, 20000))
        << "Ctrl+Shift+O opened no file dialog, or it did not close";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 10000));

    const auto rolled = [&](const std::function<bool(const std::set<QString>&)>& check) {
        return typeUntil("ctrl+2", [&] {
            return pane->toPlainText().startsWith(QStringLiteral("Street scenes for Dock Ward")) &&
                   check(sceneElements(*pane));
        });
    };
    const std::set<QString> heron{QStringLiteral("A heron on a bollard")};
    EXPECT_TRUE(rolled([&](const std::set<QString>& elements) { return elements == heron; }))
        << pane->toPlainText().toStdString();

    // Use Built-in Tables, from the pane's menu under the pointer.
    const MenuClicks clicks({QStringLiteral("Tables"), QStringLiteral("Use Built-in Tables")});
    const QPoint middle = pane->viewport()->mapTo(form, pane->viewport()->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"),
                       QString::number(form->winId()), QString::number(middle.x()),
                       QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return clicks.clicked() == 2 && !QApplication::activePopupWidget(); }, 10000))
        << clicks.clicked() << " entries clicked";
    EXPECT_FALSE(form->builtInTablesAction()->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 10000));
    EXPECT_TRUE(rolled([&](const std::set<QString>& elements) {
        return !elements.contains(QStringLiteral("A heron on a bollard")) && elements.size() > 3;
    })) << pane->toPlainText().toStdString();
}

} // namespace

namespace {

// Where a dialog's frame stands once the window manager has placed it: the dialog opened by
// open(), looked at until its frame has kept still for a moment, then closed.
QRect placedFrame(const std::function<void()>& open)
{
    QRect placed;
    const ModalAnswer<QDialog> look([&](QDialog& shown) {
        QDialog* dialog = &shown;
        // Active, it has been mapped and placed by the window manager, and the program has
        // put it where it stood before; the window manager may still fit it a moment later,
        // and Qt learn of that later still, so its frame must also be where Qt knows it for a
        // few looks in a row.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 10000));
        QRect last;
        int still = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QString frame = frameOf(dialog->winId());
                const QRect now = frame == hex(dialog->winId()) ? QRect() : geometryOf(frame);
                // Placed once the frame the X server has is where Qt knows it, and stays.
                still = now == last && now.isValid() && now.topLeft() == dialog->frameGeometry().topLeft()
                            ? still + 1
                            : 0;
                last = now;
                return still == 5;
            },
            5000))
            << "the frame did not keep still";
        placed = last;
        dialog->reject();
    });
    open();
    EXPECT_TRUE(look.answered()) << "no dialog came up";
    return placed;
}

TEST_F(UnderAWindowManager, TheSaveAndPrintDialogsOpenInTheSamePlaceEveryTime)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    const struct {
        const char* name;
        std::function<void()> open;
    } commands[] = {
        {"Save Current List", [&] { form->Button5Click(); }},
        {"Save Players' Copy", [&] { form->SavePlayersCopy(); }},
        {"Print Current List", [&] { form->Button4Click(); }},
        {"Print Players' Copy", [&] { form->PrintPlayersCopy(); }},
        {"Load Tables", [&] { form->LoadStreetTables(); }},
        {"Configure", [&] { form->Button10Click(); }},
        {"About", [&] { form->Button7Click(); }},
    };
    QPoint firstSave;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        const QRect first = placedFrame(command.open);
        ASSERT_TRUE(first.isValid()) << "the dialog was never framed";
        if (firstSave.isNull())
            firstSave = first.topLeft();
        for (int time = 2; time <= 3; ++time) {
            const QRect again = placedFrame(command.open);
            EXPECT_EQ(again.topLeft(), first.topLeft())
                << "opening " << time << ": frame at " << again.x() << ", " << again.y() << ", first at "
                << first.x() << ", " << first.y();
        }
    }
    // The main window moved: the dialog comes up in the same place beside it.
    const QString frame = frameOf(form->winId());
    const QPoint moved = geometryOf(frame).topLeft() + QPoint(40, 30);
    form->move(form->pos() + QPoint(40, 30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return geometryOf(frame).topLeft() == moved; }, 5000));
    const QRect beside = placedFrame(commands[0].open);
    EXPECT_EQ(beside.topLeft(), firstSave + QPoint(40, 30))
        << "frame at " << beside.x() << ", " << beside.y();
}

} // namespace

namespace {

// A window of the program's that is up and not the main window: a dialog, or a list of Qt's
// completions left over one.
QWidget* visiblePopup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
            return window;
    return nullptr;
}

TEST_F(UnderAWindowManager, ANameTypedQuicklyAndOneEnterInAFileDialogAndTheWindowsKeysWorkAfter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_TRUE(typeUntil("ctrl+2", [&] { return pane->toPlainText().startsWith("Street scenes"); }));
    pane->setFocus();

    // Names in the folder that the one typed begins like: the name box offers them as it is typed.
    QTemporaryDir folder;
    for (const char* name : {"tonight at the docks.rtf", "tonight (players).rtf", "town.rtf"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    form->SaveDialog1()->setDirectory(folder.path());

    // Ctrl+S, a name typed as fast as a user types it, and Enter at once.
    const auto saveTyped = [&](const char* keys, const QString& name, QString* shown, bool listUp = false) {
        const ModalAnswer<QFileDialog> answer(
            [&](QFileDialog&) {
                auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (shown)
                    *shown = box->selectedText();
                QProcess::execute(
                    QStringLiteral("xdotool"),
                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), name});
                if (listUp) {
                    EXPECT_TRUE(
                        QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
                        << "no completions came up";
                }
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("key"), QStringLiteral("Return")});
            },
            nameBoxFocused);
        type(keys);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return answer.answered() && !QApplication::activeModalWidget(); }, 10000))
            << keys << ": the dialog is still open after one Enter";
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject(); // so that the test goes on
    };

    saveTyped("ctrl+s", QStringLiteral("tonight"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.filePath("tonight.rtf")); }, 5000))
        << "not saved under the name typed";
    // Where a completion list would come up late, over the main window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 10000));
    ASSERT_TRUE(roundTrip(*form));
    EXPECT_EQ(visiblePopup(), nullptr) << "a list of completions is left over the main window";
    // The window's keys reach it again.
    EXPECT_TRUE(typeUntil("ctrl+1", [&] { return pane->toPlainText().startsWith("Picking Pockets"); }));

    // Opened again, the name box offers the last name selected: what is typed replaces it.
    QString selected;
    saveTyped("ctrl+s", QStringLiteral("late"), &selected);
    EXPECT_EQ(selected.toStdString(), "tonight");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.filePath("late.rtf")); }, 5000))
        << "not saved under the name typed";
    EXPECT_FALSE(QFile::exists(folder.filePath("tonightlate.rtf")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 10000));
    ASSERT_TRUE(roundTrip(*form));
    EXPECT_EQ(visiblePopup(), nullptr) << "a list of completions is left over the main window";

    // With the completions up, one Enter takes the name as typed.
    saveTyped("ctrl+s", QStringLiteral("to"), nullptr, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.filePath("to.rtf")); }, 5000))
        << "not saved under the name typed";
    EXPECT_EQ(visiblePopup(), nullptr) << "a list of completions is left over the main window";
    EXPECT_TRUE(typeUntil("ctrl+2", [&] { return pane->toPlainText().startsWith("Street scenes"); }));

    // The same for the players' copy, and for street tables loaded.
    saveTyped("ctrl+shift+s", QStringLiteral("for them"), &selected);
    EXPECT_EQ(selected.toStdString(), "to (players)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.filePath("for them.rtf")); }, 5000));
    {
        QFile table(folder.filePath("dock.txt"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("ward: dock\n[any]\nMy sailor\n");
    }
    form->OpenDialog1()->setDirectory(folder.path());
    saveTyped("ctrl+shift+o", QStringLiteral("dock.txt"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->streetTables().anyLoaded(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 10000));
    ASSERT_TRUE(roundTrip(*form));
    EXPECT_EQ(visiblePopup(), nullptr) << "a list of completions is left over the main window";
    saveTyped("ctrl+shift+o", QStringLiteral("dock.txt"), &selected);
    EXPECT_EQ(selected.toStdString(), "dock.txt");

    // A saved list opened again by Ctrl+O, its name typed and one Enter: the newest list,
    // shown as it was saved, and the window's keys work after.
    const std::size_t lists = form->history().size();
    form->OpenDialog2()->setDirectory(folder.path());
    saveTyped("ctrl+o", QStringLiteral("tonight.rtf"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->history().size() == lists + 1; }, 5000))
        << "no list opened";
    EXPECT_EQ(form->history().name(form->history().shownIndex()).toStdString(), "tonight.rtf");
    saveRtf(*pane->document(), folder.filePath("opened.rtf"));
    const auto bytes = [&](const char* name) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes("opened.rtf"), bytes("tonight.rtf")) << "not the list as it was saved";
    ASSERT_TRUE(roundTrip(*form)); // all the X server had for it, a late list of completions too
    EXPECT_EQ(visiblePopup(), nullptr) << "a list of completions is left over the main window";
    EXPECT_TRUE(typeUntil("ctrl+2", [&] { return pane->toPlainText().startsWith("Street scenes"); }));
}

TEST_F(UnderAWindowManager, TwoScenesKeptByKeysAndTheRestRolledAgainThenUndone)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 20000));
    auto* pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
    QTemporaryDir folder;
    core::processDice().seed(11);
    ASSERT_TRUE(typeUntil("ctrl+2", [&] { return pane->toPlainText().startsWith("Street scenes"); }));
    pane->setFocus();
    const QByteArray first = saveByKeys(folder.filePath(QStringLiteral("first.rtf")));
    ASSERT_FALSE(first.isEmpty());

    // The scenes by their titles: each one's paragraphs, from its title to the blank after it;
    // before them the headings.
    const auto scenes = [](const std::vector<core::Paragraph>& list) {
        std::vector<std::vector<core::Paragraph>> parts(1);
        for (const core::Paragraph& p : list) {
            if (!p.runs.empty() && p.runs.front().text.rfind("Scene: ", 0) == 0)
                parts.emplace_back();
            parts.back().push_back(p);
        }
        return parts;
    };
    const std::vector<core::Paragraph> before = paragraphsOf(*pane->document());
    const auto scenesBefore = scenes(before);
    ASSERT_EQ(scenesBefore.size(), 6u); // the headings and five scenes
    const auto titleBlock = [&](int scene) {
        return pane->document()->find(QStringLiteral("Scene: %1").arg(scene)).block();
    };
    // Scene 2 from its title by Ctrl+K, scene 4 from one of its elements by Ctrl+Shift+K.
    pane->setTextCursor(QTextCursor(titleBlock(2)));
    ASSERT_TRUE(typeUntil("ctrl+k", [&] { return keepChoicesAt(titleBlock(2)).sceneKept; }));
    pane->setTextCursor(QTextCursor(titleBlock(4).next().next()));
    ASSERT_TRUE(typeUntil("ctrl+shift+k", [&] { return keepChoicesAt(titleBlock(4)).sceneKept; }));
    EXPECT_EQ(paragraphsOf(*pane->document()), before);
    // The file keeps the marks with the list's own data: the text is the first list's.
    const QByteArray kept = saveByKeys(folder.filePath(QStringLiteral("kept.rtf")));
    EXPECT_EQ(core::readListFile(kept.toStdString(), "kept.rtf").paragraphs,
              core::readListFile(first.toStdString(), "first.rtf").paragraphs);

    const int steps = pane->document()->availableUndoSteps();
    ASSERT_TRUE(typeUntil("ctrl+alt+r", [&] { return pane->document()->availableUndoSteps() > steps; }));
    const std::vector<core::Paragraph> rolled = paragraphsOf(*pane->document());
    const QByteArray saved = saveByKeys(folder.filePath(QStringLiteral("rolled.rtf")));
    EXPECT_EQ(core::readListFile(saved.toStdString(), "rolled.rtf").paragraphs, rolled);
    const auto scenesAfter = scenes(rolled);
    ASSERT_EQ(scenesAfter.size(), scenesBefore.size());
    for (std::size_t i = 0; i < scenesBefore.size(); ++i) {
        if (i == 0 || i == 2 || i == 4) {
            EXPECT_EQ(scenesAfter[i], scenesBefore[i]) << "scene " << i << " changed";
        } else {
            EXPECT_NE(scenesAfter[i], scenesBefore[i]) << "scene " << i << " was not rolled again";
        }
    }

    type("ctrl+z");
    EXPECT_TRUE(QTest::qWaitFor([&] { return paragraphsOf(*pane->document()) == before; }, 10000));
    // Undone, the list is the one the marks were set on, marks and all.
    EXPECT_EQ(saveByKeys(folder.filePath(QStringLiteral("undone.rtf"))), kept);
    EXPECT_TRUE(keepChoicesAt(titleBlock(2)).sceneKept && keepChoicesAt(titleBlock(4)).sceneKept);
}

} // namespace
