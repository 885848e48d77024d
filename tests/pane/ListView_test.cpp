// The list document shows its lists through a view and holds no widget: a view of documents
// alone takes the lists in, each list with the reader's place in it, and a second one can
// show the same list beside it.

#include "app/pane/ListHistory.h"
#include "app/pane/ListView.h"
#include "app/pane/PaneDocument.h"
#include "app/core/Dice.h"
#include "pickpocket/PickpocketRun.h"
#include "streetscene/StreetSceneRun.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DocumentView final : public ListView {
public:
    QTextDocument& shown() const override { return *m_shown; }
    void show(QTextDocument& document) override { m_shown = &document; }
    QObject& owner() override { return m_owner; }
    Place place() const override { return m_place; }
    void setPlace(const Place& place) override { m_place = place; }

private:
    QObject m_owner;
    QTextDocument* m_shown = new QTextDocument(&m_owner);
    Place m_place;
};

enum class Kind { Pockets, Scenes };

void roll(PaneDocument& document, Kind kind, std::uint64_t seed)
{
    const core::Settings settings;
    core::SeededDice dice(seed);
    document.clear();
    if (kind == Kind::Pockets)
        pickpocket::run(document, settings, dice);
    else
        streetscene::run(document, settings, dice);
    document.flush();
}

TEST(ListView, TheListsOfTheSessionGoToAViewWithoutAWidgetEachWithItsPlace)
{
    DocumentView view;
    ListHistory history(view);
    PaneDocument document(view);
    document.setHistory(&history);

    roll(document, Kind::Pockets, 1);
    QTextDocument& pockets = view.shown();
    ASSERT_TRUE(pockets.toPlainText().startsWith(QStringLiteral("Picking Pockets")));
    view.setPlace({12, 30, 0, 140});
    roll(document, Kind::Scenes, 2);
    QTextDocument& scenes = view.shown();
    ASSERT_NE(&scenes, &pockets);
    ASSERT_TRUE(scenes.toPlainText().startsWith(QStringLiteral("Street scenes")));
    view.setPlace({5, 5, 3, 0});

    history.showPrevious();
    EXPECT_EQ(&view.shown(), &pockets);
    EXPECT_EQ(view.place().anchor, 12);
    EXPECT_EQ(view.place().position, 30);
    EXPECT_EQ(view.place().vertical, 140);
    history.showNext();
    EXPECT_EQ(&view.shown(), &scenes);
    EXPECT_EQ(view.place().anchor, 5);
    EXPECT_EQ(view.place().horizontal, 3);

    // A second view of the list shown: the same document, not a copy, so an edit shows in both.
    DocumentView second;
    second.show(*const_cast<QTextDocument*>(history.at(history.shownIndex())));
    EXPECT_EQ(&second.shown(), &view.shown());
}

TEST(ListView, WithoutAHistoryAListReplacesTheViewsOwnDocument)
{
    DocumentView view;
    QObject* owner = &view.owner();
    QPointer<QTextDocument> first = &view.shown();
    PaneDocument document(view);
    roll(document, Kind::Pockets, 3);
    EXPECT_TRUE(first.isNull()) << "the view's own document outlived the list that replaced it";
    EXPECT_EQ(view.shown().parent(), owner);
    EXPECT_TRUE(view.shown().toPlainText().startsWith(QStringLiteral("Picking Pockets")));
}

} // namespace
