// The window under Wayland (see run-under-weston.sh): Qt draws the frames there, the
// compositor places the windows, and the clipboard is the compositor's. No tool types into a
// Wayland client from outside, so the tests drive the window in-process, as a user would.

#include "app/Accessibility.h"
#include "app/Application.h"
#include "app/PaneEdit.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"
#include "app/TabControl.h"
#include "app/Unit5.h"
#include "app/pane/ListHistory.h"
#include "app/core/Dice.h"
#include "streetscene/StreetSceneRun.h"

#include "Modal.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

constexpr QSize kOuterSize(696, 510);

class UnderWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        app.createForms();
        form = app.Form1();
        installAccessibility(*form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        pane = form->findChild<PaneEdit*>(QStringLiteral("RichEdit1"));
        ASSERT_NE(pane, nullptr);
    }

    void TearDown() override { rejectOpenDialogs(); }

    template <typename T = QPushButton> T* control(QWidget& parent, const char* name)
    {
        auto* found = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void click(const char* button) { QTest::mouseClick(control(*form, button), Qt::LeftButton); }

    QString text() const { return pane->toPlainText(); }

    // The text cursor on the first element of the first scene.
    QTextBlock firstElement()
    {
        QTextBlock block = pane->document()->begin();
        while (block.isValid() && block.text() != QStringLiteral("Scene: 1"))
            block = block.next();
        EXPECT_TRUE(block.next().isValid()) << text().toStdString();
        QTextCursor cursor(block.next());
        pane->setTextCursor(cursor);
        return block.next();
    }

    Application app;
    TForm1* form = nullptr;
    PaneEdit* pane = nullptr;
};

TEST_F(UnderWayland, TheMainWindowKeepsItsSizeWhereTheCompositorPlacesIt)
{
    // A Wayland client cannot place its window: the program asks for the middle, and must
    // neither fight the compositor over it nor lose its size while it tries.
    QTRY_COMPARE_WITH_TIMEOUT(form->frameGeometry().size(), kOuterSize, 10000);
    EXPECT_GT(form->windowHandle()->frameMargins().top(), 0) << "Qt draws a title bar of its own";
    QTRY_VERIFY_WITH_TIMEOUT(!form->findChild<QObject*>(QStringLiteral("centring once framed")), 10000);
    QTest::qWait(200);
    EXPECT_EQ(form->frameGeometry().size(), kOuterSize);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(UnderWayland, TheDialogsComeWithoutQtsTitleBarAndItsButtonsAndOpenModally)
{
    const struct {
        QDialog* dialog;
        QSize fixedClient; // empty where the dialog is not of a fixed size
    } dialogs[] = {
        {app.frmConfig(), QSize(366, 298)},
        {app.frmAbout(), QSize()},
        {app.frmConfirm(), QSize()},
        {app.frmClose(), QSize()},
    };
    for (const auto& [dialog, fixedClient] : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        openModally(*dialog, [dialog = dialog, fixedClient = fixedClient] {
            // Qt's own title bar would offer minimise, maximise and close whatever the flags
            // say, and maximising a dialog of a fixed size is a protocol error that ends the
            // program: the dialogs go without it.
            EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
            QTest::qWait(100);
            EXPECT_TRUE(dialog->windowHandle()->frameMargins().isNull());
            if (!fixedClient.isEmpty()) {
                EXPECT_EQ(dialog->size(), fixedClient);
            }
            EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
            dialog->windowHandle()->close(); // as the compositor may ask
            EXPECT_FALSE(dialog->isVisible());
        });
    }
}

TEST_F(UnderWayland, BothRunsConfigureRollAgainKeepAndRollTheRest)
{
    click("Button1");
    EXPECT_TRUE(text().startsWith(QStringLiteral("Picking Pockets - North Ward\n"))) << text().toStdString();

    // Configure: the Dock Ward for the street scenes, on the dialog's second ward page.
    answerModal<TfrmConfig>([this](TfrmConfig& config) {
        auto* tabs = control<TabControl>(config, "TabControl1");
        QTest::mouseClick(tabs->tabButton(2), Qt::LeftButton);
        QTest::mouseClick(control<QRadioButton>(config, "rbSSDock"), Qt::LeftButton);
        QTest::mouseClick(control(config, "BitBtn1"), Qt::LeftButton);
    });
    click("Button10");
    EXPECT_FALSE(app.frmConfig()->isVisible());
    click("Button2");
    ASSERT_TRUE(text().startsWith(QStringLiteral("Street scenes for Dock Ward\n"))) << text().toStdString();

    // Roll This Element Again: the line changes, the lines around it do not.
    const QTextBlock element = firstElement();
    const QString before = element.text();
    const QString title = element.previous().text();
    bool changed = false;
    for (int tries = 0; tries < 30 && !changed; ++tries) {
        form->rollLineAction()->trigger();
        changed = firstElement().text() != before;
    }
    EXPECT_TRUE(changed) << before.toStdString();
    EXPECT_EQ(firstElement().previous().text(), title);

    // Keep it, and Roll the Rest Again: it stays, and the rest is rolled anew.
    const QString kept = firstElement().text();
    form->keepLineAction()->trigger();
    const QString list = text();
    bool rolled = false;
    for (int tries = 0; tries < 10 && !rolled; ++tries) {
        form->rollRestAction()->trigger();
        rolled = text() != list;
        EXPECT_EQ(firstElement().text(), kept);
    }
    EXPECT_TRUE(rolled);
    EXPECT_TRUE(text().startsWith(QStringLiteral("Street scenes for Dock Ward\n")));
}

TEST_F(UnderWayland, ASavedListOpensAgainAmongTheListsOfTheSession)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    click("Button2");
    const QString scenes = text();
    answerModal<QFileDialog>([&folder](QFileDialog& dialog) {
        dialog.selectFile(folder.filePath(QStringLiteral("tonight")));
        static_cast<QDialog&>(dialog).accept();
    });
    click("Button5");
    const QString saved = folder.filePath(QStringLiteral("tonight.rtf"));
    ASSERT_TRUE(QFile::exists(saved));

    click("Button1");
    const QString pockets = text();
    ASSERT_NE(pockets, scenes);
    form->openFiles({saved});
    EXPECT_EQ(text(), scenes);
    form->previousListAction()->trigger();
    EXPECT_EQ(text(), pockets);
    form->nextListAction()->trigger();
    EXPECT_EQ(text(), scenes);
}

TEST_F(UnderWayland, ThePlayersCopyReachesAnotherProgramInEveryFormatWithoutASecret)
{
    if (qEnvironmentVariableIsEmpty("VELLMARCH_TEST_SEAT"))
        GTEST_SKIP() << "this Weston has no seat: nothing can hold the clipboard there";
    core::Settings settings;
    settings.streetScenesText = "2";
    core::SeededDice dice(6); // a beggar who is a thief
    streetscene::run(form->document(), settings, dice);
    form->document().flush();
    const QString secret = QStringLiteral(" (Thief level 3)");
    ASSERT_TRUE(text().contains(QStringLiteral("Beggar") + secret)) << text().toStdString();

    form->copyForPlayersAction()->trigger();

    // Another Wayland client reads what the compositor offers it: this program, started again
    // to read the clipboard only (see main.cpp), with a window of its own to take the focus.
    QTemporaryDir into;
    ASSERT_TRUE(into.isValid());
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELLMARCH_READ_CLIPBOARD_INTO"), into.path());
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    reader.start(QCoreApplication::applicationFilePath(), {});
    // This program serves the data while the other reads it: its loop must run meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 30000);
    ASSERT_EQ(reader.exitCode(), 0);

    QFile list(into.filePath(QStringLiteral("formats")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList formats = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(formats.contains(QStringLiteral("text/plain"))) << formats.join(u' ').toStdString();
    EXPECT_TRUE(formats.contains(QStringLiteral("text/html"))) << formats.join(u' ').toStdString();
    for (int i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(formats[i].toStdString());
        QFile data(into.filePath(QString::number(i)));
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        const QByteArray bytes = data.readAll();
        EXPECT_TRUE(bytes.contains("Beggar"));
        EXPECT_FALSE(bytes.contains("Thief level")) << bytes.toStdString();
    }
}

} // namespace
