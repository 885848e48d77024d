// The players' view on a machine with two screens, under a real window manager: it opens full
// screen on the screen the main window is not on.

#include "app/Application.h"
#include "app/PlayersView.h"
#include "app/Unit1.h"
#include "app/core/Dice.h"
#include "app/pane/PlayersPage.h"
#include "app/pane/Reveal.h"
#include "app/pane/RollAgain.h"
#include "app/pane/LineOrigin.h"
#include "streetscene/StreetSceneRun.h"
#include "SecretScenes.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(TwoScreens, ThePlayersViewOpensFullScreenOnTheOtherScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the display should have two monitors";

    Application app;
    app.createForms();
    TForm1* form = app.Form1();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QScreen* gameMaster = form->screen();
    QScreen* players = gameMaster == screens[0] ? screens[1] : screens[0];

    core::SeededDice dice(kSecretScenesSeed);
    streetscene::run(form->document(), secretScenes("3"), dice);
    form->document().flush();
    QTextDocument& list = *form->findChild<QTextEdit*>(QStringLiteral("RichEdit1"))->document();
    // The first two scenes, which the party has met.
    int revealed = 0;
    for (QTextBlock block = list.begin(); block.isValid() && revealed < 2; block = block.next()) {
        const auto origin = originOf(block);
        if (origin && origin->role == core::LineRole::SceneTitle && toggleRevealScene(list, block))
            ++revealed;
    }

    form->ShowPlayersView();
    PlayersView* view = form->playersView();
    ASSERT_NE(view, nullptr);
    const bool placed = QTest::qWaitFor(
        [&] {
            return view->isFullScreen() && view->screen() == players &&
                   view->frameGeometry() == players->geometry();
        },
        10000);
    EXPECT_TRUE(placed) << "on " << view->screen()->name().toStdString() << " at "
                        << view->frameGeometry().x() << ',' << view->frameGeometry().y() << ' '
                        << view->frameGeometry().width() << 'x' << view->frameGeometry().height();
    EXPECT_EQ(form->screen(), gameMaster) << "the main window stays where it was";
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(view->page().page().toPlainText().contains(QStringLiteral("Scene: 1")));

    // A picture of both screens as the table sees them, where one is asked for.
    const QString picture = qEnvironmentVariable("VELLMARCH_TWO_SCREENS_PICTURE");
    if (!picture.isEmpty()) {
        // The pane at the scene ahead, whose secret the game master sees marked.
        auto* pane = form->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
        QTextCursor ahead = list.find(QStringLiteral("Beggar"));
        ahead.clearSelection();
        pane->setTextCursor(ahead);
        pane->ensureCursorVisible();
        QTest::qWait(500);
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"),
                                    {QStringLiteral("-window"), QStringLiteral("root"), picture}),
                  0);
    }

    // F11 in the view leaves full screen, and again goes back to it.
    view->toggleFullScreen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isFullScreen(); }, 5000));
    view->toggleFullScreen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isFullScreen(); }, 5000));
    form->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 5000));
}

} // namespace
