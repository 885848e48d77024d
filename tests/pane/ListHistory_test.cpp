// The lists of a session: kept as they were left, shown again by Previous List and Next List.

#include "app/Application.h"
#include "app/PaneView.h"
#include "app/pane/GeneratedList.h"
#include "app/pane/LineOrigin.h"
#include "app/pane/ListHistory.h"
#include "app/PaneEdit.h"
#include "app/pane/PaneReader.h"
#include "app/PrintList.h"
#include "app/pane/RollAgain.h"
#include "app/pane/SaveList.h"
#include "app/Unit1.h"
#include "app/Unit5.h"
#include "app/core/Dice.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "MainWindow.h"
#include "Modal.h"

#include <gtest/gtest.h>

namespace {

class History : public MainWindowTest {
protected:
    void click(const char* button)
    {
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    std::string saved(Copy copy = Copy::GameMaster)
    {
        const QString name = folder.filePath(QStringLiteral("list.rtf"));
        saveRtf(*pane->document(), name, copy);
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    void clearConfirmed()
    {
        answerModal<TfrmConfirm>([](TfrmConfirm& confirm) { confirm.accept(); });
        click("Button6");
    }

    QTemporaryDir folder;
};

TEST_F(History, AListReplacedByARunComesBackAsItWasLeftWithItsUndo)
{
    EXPECT_FALSE(form->previousListAction()->isEnabled());
    EXPECT_FALSE(form->nextListAction()->isEnabled());
    click("Button2");
    QTextCursor note(pane->document());
    note.insertText(QStringLiteral("The party meets Lord Ravel here\n"));
    QTextCursor place(pane->document()->findBlockByNumber(6));
    place.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 3);
    pane->setTextCursor(place);
    const std::string scenes = saved();

    click("Button1");
    const std::string pockets = saved();
    EXPECT_NE(pockets, scenes);
    EXPECT_TRUE(form->previousListAction()->isEnabled());
    EXPECT_FALSE(form->nextListAction()->isEnabled());

    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), scenes) << "the list came back changed";
    EXPECT_EQ(pane->textCursor().anchor(), place.anchor());
    EXPECT_EQ(pane->textCursor().position(), place.position());
    EXPECT_FALSE(form->previousListAction()->isEnabled());
    EXPECT_TRUE(form->nextListAction()->isEnabled());
    // Its own undo history: the note typed into it goes, and comes back.
    ASSERT_TRUE(pane->document()->isUndoAvailable());
    pane->undo();
    EXPECT_FALSE(pane->toPlainText().contains(QStringLiteral("Lord Ravel")));
    pane->redo();
    EXPECT_EQ(saved(), scenes);

    form->nextListAction()->trigger();
    EXPECT_EQ(saved(), pockets);
    EXPECT_FALSE(pane->document()->isUndoAvailable()) << "the undo of one list reached another";
}

TEST_F(History, ANewListGoesAtTheNewestEndAndAClearIsAStep)
{
    click("Button1");
    const std::string first = saved();
    click("Button2");
    const std::string second = saved();
    form->previousListAction()->trigger();
    click("Button2"); // rolled while the first is shown: nothing is dropped
    const std::string third = saved();
    EXPECT_EQ(form->history().size(), 3u);
    EXPECT_EQ(form->history().shownIndex(), 2u);
    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), second);
    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), first);

    form->nextListAction()->trigger();
    form->nextListAction()->trigger();
    clearConfirmed();
    EXPECT_TRUE(pane->document()->isEmpty());
    form->previousListAction()->trigger(); // Clear was a step: the list is back
    EXPECT_EQ(saved(), third);
    form->nextListAction()->trigger();
    EXPECT_TRUE(pane->document()->isEmpty());
    click("Button1"); // an empty list at the newest end is no step to go back to
    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), third);
}

TEST_F(History, AltLeftAndAltRightInThePaneGoToThePreviousAndNextList)
{
    QApplication::setActiveWindow(form); // the shortcuts are the window's
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    click("Button1");
    const std::string first = saved();
    click("Button2");
    const std::string second = saved();
    pane->setFocus();
    QTest::keyClick(pane, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(saved(), first);
    QTest::keyClick(pane, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(saved(), second);
}

TEST_F(History, TheMouseBackAndForwardButtonsGoToThePreviousAndNextList)
{
    click("Button1");
    const std::string first = saved();
    click("Button2");
    const std::string second = saved();
    QTest::mouseClick(pane->viewport(), Qt::BackButton);
    EXPECT_EQ(saved(), first);
    QTest::mouseClick(pane->viewport(), Qt::ForwardButton);
    EXPECT_EQ(saved(), second);
}

// What a document holds of a list, read from Qt itself: each block's text in pieces of one
// format, with the formats as they stand, its paragraph mark's format (all a blank line has of
// its own), its block format and the origin of its line.
struct BlockLook {
    std::vector<std::pair<QString, QTextCharFormat>> pieces;
    QTextCharFormat mark;
    QTextBlockFormat format;
    std::optional<core::Origin> origin;

    bool operator==(const BlockLook&) const = default;
};

std::vector<BlockLook> lookOf(const QTextDocument& document)
{
    std::vector<BlockLook> looks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        BlockLook look{{}, block.charFormat(), block.blockFormat(), originOf(block)};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!look.pieces.empty() && look.pieces.back().second == fragment.charFormat())
                look.pieces.back().first += fragment.text();
            else
                look.pieces.emplace_back(fragment.text(), fragment.charFormat());
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

std::string describe(const QTextFormat& format)
{
    std::string text = "{";
    const auto properties = format.properties();
    for (auto it = properties.begin(); it != properties.end(); ++it)
        text += std::to_string(it.key()) + "=" + it.value().toString().toStdString() + " ";
    return text + "}";
}

std::string describe(const BlockLook& look)
{
    std::string text =
        "mark " + describe(look.mark) + " block " + describe(look.format) + " origin " +
        (look.origin ? std::to_string(int(look.origin->role)) + (look.origin->table ? "+table" : "")
                     : std::string("none"));
    for (const auto& [piece, format] : look.pieces)
        text += " [" + piece.toStdString() + "]" + describe(format);
    return text;
}

void expectSameLook(const QTextDocument& document, const std::vector<BlockLook>& expected)
{
    const std::vector<BlockLook> looks = lookOf(document);
    ASSERT_EQ(looks.size(), expected.size()) << "blocks";
    for (std::size_t i = 0; i < looks.size(); ++i)
        EXPECT_TRUE(looks[i] == expected[i])
            << "block " << i << "\n  is " << describe(looks[i]) << "\n was " << describe(expected[i]);
}

class CompactHistory : public History {
protected:
    void SetUp() override
    {
        History::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // Every list that is not shown is kept compact.
        form->history().setMemoryBounds(1, 0);
    }

    // Street scenes of the Dock Ward, from a table of one's own with secrets in it, into the
    // window's pane as the Street Scene button writes them.
    void scenesFromATable(int scenes)
    {
        const QString name = folder.filePath(QStringLiteral("dock.txt"));
        QFile table(name);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("ward: dock\n[any]\nA fishwife{secret  (a smuggler)}\nA dock hand\n"
                    "A gull{secret  (a spy)} on a post\n");
        table.close();
        tables.load({QFile::encodeName(name).toStdString()}, core::ReadRule::RegularOnly);
        core::Settings settings = Application::instance().settings();
        settings.sceneWard = core::Ward::Dock;
        settings.streetScenesText = std::to_string(scenes);
        core::SeededDice dice(5);
        form->document().clear();
        streetscene::run(form->document(), settings, dice, tables);
        form->document().flush();
    }

    QTextBlock firstElement()
    {
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
            if (const auto origin = originOf(block); origin && origin->role == core::LineRole::SceneElement)
                return block;
        ADD_FAILURE() << "no scene element";
        return {};
    }

    // The list printed to a PDF, as text; empty without poppler's pdftotext.
    QString printed()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return {};
        const QString pdf = folder.filePath(QStringLiteral("list.pdf"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printDocument(*pane->document(), printer);
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(30'000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    streetscene::StreetTables tables;
};

TEST_F(CompactHistory, AListKeptCompactlyComesBackExactlyAsItWasLeft)
{
    scenesFromATable(30);
    QTextDocument& list = *pane->document();
    // The user's hand in it: a note above, a heading run into the line below it (a line of two
    // sizes), a line typed at the very end, and a blank line made larger.
    QTextCursor(&list).insertText(QStringLiteral("The party meets Lord Ravel here\n"));
    QTextCursor join(list.findBlockByNumber(1));
    join.movePosition(QTextCursor::EndOfBlock);
    join.deleteChar();
    QTextCursor end(&list);
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("Ravel's men wait at the gate"));
    QTextBlock blank = list.begin();
    while (blank.isValid() && blank.length() > 1)
        blank = blank.next();
    ASSERT_TRUE(blank.isValid());
    QTextCharFormat large;
    large.setFontPointSize(18);
    QTextCursor(blank).setBlockCharFormat(large);

    // What rolling a line again draws from the table that made it.
    const int element = firstElement().blockNumber();
    ASSERT_GT(element, 0);
    core::SeededDice rollDice(9);
    ASSERT_TRUE(rollLineAgain(list, firstElement(), rollDice));
    const QString rolled = list.findBlockByNumber(element).text();
    pane->undo();

    QTextCursor place(list.findBlockByNumber(40));
    place.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 4);
    pane->setTextCursor(place);
    const int anchor = place.anchor(), position = place.position(); // the cursor goes with the text
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 2);
    ASSERT_GT(pane->verticalScrollBar()->value(), 0) << "a list too short to scroll";
    const int scrolled = pane->verticalScrollBar()->value();
    const std::vector<BlockLook> look = lookOf(list);
    const std::string gameMasters = saved();
    const std::string players = saved(Copy::Players);
    ASSERT_NE(players, gameMasters);
    const QString print = printed();
    const std::vector<core::Paragraph> paragraphs = paragraphsOf(list);

    click("Button1");
    ASSERT_TRUE(form->history().isCompact(0));
    EXPECT_TRUE(form->history().at(0)->isEmpty()) << "a compact list kept its document's text";
    form->previousListAction()->trigger();
    ASSERT_FALSE(form->history().isCompact(0));
    ASSERT_EQ(pane->document(), &list);

    expectSameLook(list, look);
    EXPECT_EQ(saved(), gameMasters);
    EXPECT_EQ(saved(Copy::Players), players);
    EXPECT_EQ(printed(), print);
    // The fast save reads it from a mirror of its own again, the lines the mirror cannot say
    // from the document.
    ASSERT_NE(GeneratedList::of(list), nullptr);
    EXPECT_EQ(documentParagraphs(list), paragraphs);
    EXPECT_EQ(paragraphsOf(list), paragraphs);
    EXPECT_EQ(pane->textCursor().anchor(), anchor);
    EXPECT_EQ(pane->textCursor().position(), position);
    EXPECT_EQ(pane->verticalScrollBar()->value(), scrolled);
    EXPECT_FALSE(list.isUndoAvailable()) << "a compact list kept no undo";

    // Its lines roll again from the table they were drawn from, other tables loaded or not.
    tables.useBuiltIn();
    core::SeededDice again(9);
    ASSERT_TRUE(rollLineAgain(list, firstElement(), again));
    EXPECT_EQ(list.findBlockByNumber(element).text(), rolled);
    EXPECT_TRUE(rolled.startsWith(QStringLiteral("A "))) << rolled.toStdString();

    // What is done to it then is kept when it goes compact again.
    QTextCursor(&list).insertText(QStringLiteral("Second visit\n"));
    const std::vector<BlockLook> edited = lookOf(list);
    const std::string editedSave = saved();
    form->nextListAction()->trigger();
    ASSERT_TRUE(form->history().isCompact(0));
    form->previousListAction()->trigger();
    expectSameLook(list, edited);
    EXPECT_EQ(saved(), editedSave);
}

TEST_F(CompactHistory, ACompactListAtTheNewestEndIsNoEmptyListToDrop)
{
    click("Button1");
    click("Button2");
    const std::string newest = saved();
    form->previousListAction()->trigger();
    ASSERT_TRUE(form->history().isCompact(1));
    click("Button1");
    EXPECT_EQ(form->history().size(), 3u);
    form->previousListAction()->trigger();
    EXPECT_EQ(saved(), newest);
}

TEST_F(History, TheListsShownLastStayWholeWithTheirUndo)
{
    form->history().setMemoryBounds(2, ListHistory::kLiveBytes);
    const auto note = [this](const char* text) {
        QTextCursor(pane->document()).insertText(QString::fromLatin1(text));
    };
    click("Button1");
    note("First note\n");
    click("Button2");
    note("Second note\n");
    const auto withOrigins = [this] {
        int count = 0;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
            count += originOf(block) ? 1 : 0;
        return count;
    };
    const int origins = withOrigins();
    ASSERT_GT(origins, 0);
    click("Button1");
    EXPECT_TRUE(form->history().isCompact(0));
    EXPECT_FALSE(form->history().isCompact(1));

    form->previousListAction()->trigger(); // shown last but one: whole
    ASSERT_TRUE(pane->document()->isUndoAvailable());
    EXPECT_EQ(withOrigins(), origins) << "the lines' origins went with the layout";
    pane->undo();
    EXPECT_FALSE(pane->toPlainText().contains(QStringLiteral("Second note")));
    pane->redo();
    form->previousListAction()->trigger(); // written again, without its undo
    EXPECT_TRUE(pane->toPlainText().startsWith(QStringLiteral("First note\n")));
    EXPECT_FALSE(pane->document()->isUndoAvailable());
    EXPECT_FALSE(form->history().isCompact(1));
    EXPECT_TRUE(form->history().isCompact(2)) << "the list shown longest ago stayed whole";
}

// Lists of a given length, straight into a bare pane.
QTextDocument* listOf(int characters)
{
    auto* document = new QTextDocument;
    QTextCursor(document).insertText(QString(characters - 1, u'x'));
    return document;
}

TEST(ListHistoryBounds, TheOldestGoFirstAndTheShownListNever)
{
    const struct {
        const char* name;
        std::size_t maxLists, maxCharacters;
        int length;                    // of each list, in characters
        int lists;                     // added, one after the other
        std::vector<std::size_t> kept; // which of them are left, in order
    } cases[] = {
        {"within both bounds", 30, 1'000'000, 10, 6, {0, 1, 2, 3, 4, 5}},
        {"by count", 3, 1'000'000, 10, 6, {3, 4, 5}},
        {"by count, the oldest kept compact", 5, 1'000'000, 10, 7, {2, 3, 4, 5, 6}},
        {"by size", 30, 250, 100, 6, {4, 5}},
        {"by size before count", 3, 150, 100, 6, {5}},
        {"a list larger than the bound, shown", 30, 50, 100, 3, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextEdit pane;
        PaneView view(pane);
        ListHistory history(view, c.maxLists, c.maxCharacters);
        for (int i = 0; i < c.lists; ++i) {
            QTextDocument* list = listOf(c.length);
            list->setObjectName(QString::number(i)); // a dropped list's address may come again
            history.add(list);
            EXPECT_EQ(pane.document(), list); // the newest is shown
        }
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < history.size(); ++i)
            kept.push_back(history.at(i)->objectName().toULong());
        EXPECT_EQ(kept, c.kept);
        // Going back and forth drops nothing.
        while (history.hasPrevious())
            history.showPrevious();
        EXPECT_EQ(pane.document(), history.at(0));
        while (history.hasNext())
            history.showNext();
        EXPECT_EQ(history.size(), c.kept.size());
    }
}

} // namespace

namespace {

TEST(ListHistoryBounds, TheListsShownLastStayWholeWithinTheirCountAndBytes)
{
    QTextDocument* sample = listOf(100);
    const std::size_t one = ListHistory::estimatedBytes(*sample);
    delete sample;
    // Four lists added, then the one before the newest shown, and then the one before that.
    const struct {
        const char* name;
        std::size_t liveLists, liveBytes;
        std::vector<bool> compact; // of the four, in order
    } cases[] = {
        {"three whole", 3, 1'000'000, {true, false, false, false}},
        {"only the shown", 1, 1'000'000, {true, false, true, true}},
        {"all four", 4, 1'000'000, {false, false, false, false}},
        {"by bytes", 4, one, {true, false, false, true}},
        {"none by bytes", 4, 0, {true, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextEdit pane;
        PaneView view(pane);
        ListHistory history(view);
        history.setMemoryBounds(c.liveLists, c.liveBytes);
        std::vector<QString> texts;
        for (int i = 0; i < 4; ++i) {
            QTextDocument* list = listOf(99);
            QTextCursor(list).insertText(QString::number(i)); // as long as the sample
            texts.push_back(list->toPlainText());
            history.add(list);
        }
        history.showPrevious();
        history.showPrevious();
        std::vector<bool> compact;
        for (std::size_t i = 0; i < history.size(); ++i)
            compact.push_back(history.isCompact(i));
        EXPECT_EQ(compact, c.compact);
        while (history.hasPrevious())
            history.showPrevious();
        for (std::size_t i = 0; i < history.size(); ++i, history.showNext())
            EXPECT_EQ(pane.toPlainText(), texts[i]);
    }
}

TEST(ListHistoryBounds, CompactListsBeyondTheirBytesGoOldestFirst)
{
    // A thousand short lines a list, which a compact list holds in more than its characters.
    const auto lines = [](int n) {
        auto* document = new QTextDocument;
        QTextCursor(document).insertText(QString::number(n) + QStringLiteral("\nline").repeated(1000));
        return document;
    };
    QTextEdit pane;
    PaneView view(pane);
    ListHistory history(view);
    history.setMemoryBounds(1, 0);
    for (int i = 0; i < 3; ++i)
        history.add(lines(i));
    ASSERT_EQ(history.size(), 3u);
    const std::size_t two = history.compactBytes();
    ASSERT_GT(two, 2u * 5000u);

    history.setMemoryBounds(1, 0, two);
    for (int i = 3; i < 6; ++i)
        history.add(lines(i));
    EXPECT_EQ(history.size(), 3u);
    EXPECT_LE(history.compactBytes(), two);
    history.showPrevious();
    history.showPrevious();
    EXPECT_TRUE(pane.toPlainText().startsWith(QStringLiteral("3\nline"))) << "not the oldest went";

    history.showNext();
    history.showNext();
    history.setMemoryBounds(1, 0, 0);
    EXPECT_EQ(history.size(), 1u) << "compact lists outgrew their bound";
}

} // namespace

// Each layout from the top of a document ends in the layout's update(). Handed to the pane as
// it comes, a list was laid out from the top four times when new and twice when shown again:
// for the layout made, the text option and the page size the pane sets.
TEST(ListHistoryLayout, AListIsLaidOutOnceWhenItIsShown)
{
    PaneEdit pane;
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.resize(527, 472);
    pane.show();
    PaneView view(pane);
    ListHistory history(view);
    int layouts = 0;
    const auto counted = [&](QTextDocument* document) {
        // Only a layout the pane makes: asking for one while the list is put away would make one.
        QObject::connect(document, &QTextDocument::documentLayoutChanged, document, [&, document] {
            if (pane.document() == document)
                QObject::connect(document->documentLayout(), &QAbstractTextDocumentLayout::update,
                                 document, [&layouts] { ++layouts; });
        });
        return document;
    };
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("Line %1 of a list long enough to fill more than a screen\n").arg(i);
    auto* first = counted(new QTextDocument);
    first->setPlainText(text);
    history.add(first);
    EXPECT_LE(layouts, 2) << "a new list";
    auto* second = new QTextDocument;
    second->setPlainText(text);
    history.add(second);

    layouts = 0;
    history.showPrevious();
    ASSERT_EQ(pane.document(), first);
    EXPECT_EQ(layouts, 1) << "a list shown again";
    // Laid out at the pane's width, its first screen at once.
    EXPECT_EQ(first->pageSize().width(), 0) << "no wrapping in the pane";
    EXPECT_GT(first->firstBlock().layout()->lineCount(), 0);
    EXPECT_GT(pane.document()->documentLayout()->documentSize().height(), pane.viewport()->height());
}
