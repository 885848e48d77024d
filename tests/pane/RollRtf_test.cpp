// The command line's Rich Text is byte for byte what the window saves for the same list: its
// visible bytes, and the list's own data groups beside them.

#include "app/pane/PaneDocument.h"
#include "app/PaneView.h"
#include "app/pane/SaveList.h"
#include "pickpocket/PickpocketRun.h"
#include "roll/Roll.h"
#include "streetscene/StreetSceneRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// One seed, 2027, drives both the pane's run and writeList, so the dice give both sides the same
// list and a difference in bytes can come from the writing alone.
TEST(RollRtf, EqualsWhatTheWindowSavesForTheSameList)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool pockets : {true, false}) {
        SCOPED_TRACE(pockets ? "pockets" : "scenes");
        roll::Options options;
        options.list = pockets ? roll::List::Pockets : roll::List::Scenes;
        options.format = roll::Format::Rtf;
        options.settings.sceneWard = core::Ward::CityOfTheDead; // some scenes deserted, in blue
        options.settings.timeOfDay = core::TimeOfDay::Night;
        options.settings.season = core::Season::Summer;
        options.settings.pocketListsText = std::string("30");
        options.settings.streetScenesText = std::string("30");

        QTextEdit pane;
        pane.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
        PaneView view(pane);
        PaneDocument document(view);
        core::SeededDice dice(2027);
        if (pockets)
            pickpocket::run(document, options.settings, dice);
        else
            streetscene::run(document, options.settings, dice);
        // Flushed before the save, because saveRtf reads the QTextEdit's own document and not the
        // PaneDocument that has been writing into it.
        document.flush();
        const QString saved = folder.filePath(pockets ? "pockets.rtf" : "scenes.rtf");
        saveRtf(*pane.document(), saved);
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray window = file.readAll();

        roll::StringSink rolled;
        roll::writeList(options, 2027, rolled);
        // Equal bytes would not show this by themselves: both sides could lack the data groups and
        // still agree, so the opening of one is looked for.
        EXPECT_NE(rolled.text().find("{\\*\\vmline "), std::string::npos);
        EXPECT_EQ(rolled.text(), window.toStdString()) << "the same list, its data included";
        // Likewise two lists without any coloured text would compare equal, so each kind of list
        // has to hold a coloured piece that belongs to it.
        const char* marked = pockets ? "\\cf2 Special Item*" : "\\cf3 The streets are deserted";
        EXPECT_NE(rolled.text().find(marked), std::string::npos) << marked;
        // RTF counts \fs in half points, so \fs24 is 12-point text; "Scene: 30" shows that the run
        // got as far as the count asked for.
        EXPECT_NE(rolled.text().find(pockets ? "\\fs24 " : "Scene: 30"), std::string::npos);
    }
}

} // namespace
