// The game master's secrets in the pane, and the players' copy of a list: to the clipboard,
// from the menu and by shortcut. (The file and the print are in SaveList_test and PrintList_test.)

#include "app/Application.h"
#include "app/pane/SaveList.h"
#include "app/ModalDialogs.h"
#include "app/pane/PaneDocument.h"
#include "app/PaneView.h"
#include "app/PaneEdit.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/RollAgain.h"
#include "app/Unit1.h"
#include "app/core/MemoryDocument.h"
#include "streetscene/StreetSceneRun.h"

#include "LibreOffice.h"
#include "PaneLines.h"
#include "SecretScenes.h"

#include <QApplication>
#include <QTimer>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QStandardPaths>
#include <QPushButton>
#include <QProcess>
#include <QFileInfo>
#include <QDir>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "MainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

core::Settings dockScenes()
{
    return secretScenes("200");
}
// The pane and the in-memory list are rolled separately, so this one seed is what makes them the
// same list. A run that took different dice would break every line-by-line comparison.
constexpr std::uint64_t kSeed = kSecretScenesSeed;

// Starts new dice on each call, so equal settings give an equal list however often it is called.
core::MemoryDocument rolled(const core::Settings& settings)
{
    core::MemoryDocument list;
    core::SeededDice dice(kSeed);
    streetscene::run(list, settings, dice);
    return list;
}

// The players' copy as it ought to read: every line without its secrets, each ended by a break.
QString withoutSecrets(const core::MemoryDocument& list)
{
    std::string text;
    for (const core::Line& line : list.lines()) {
        // appendPublic adds to the end of text only what lies outside the spans. The break also
        // follows the last line, while toPlainText() writes breaks only between blocks, so the
        // comparisons expect the copy to end in an empty block.
        core::appendPublic(text, line.text, line.secrets);
        text += '\n';
    }
    return QString::fromStdString(text);
}

// The secret stretches of a block, as offsets into its text.
std::vector<core::Span> secretsOf(const QTextBlock& block)
{
    std::vector<core::Span> spans;
    // Qt starts a new fragment where the character format changes, so a secret stands in fragments
    // apart from the public text. Fragment positions count from the start of the document, hence
    // the subtraction: a block at 100 with a secret fragment at 106 of length 17 gives the span 6
    // to 23.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (isSecret(fragment.charFormat()))
            core::markSecret(spans, std::size_t(fragment.position() - block.position()),
                             std::size_t(fragment.position() - block.position() + fragment.length()));
    }
    return spans;
}

// The copy is a temporary that lives until the end of the statement, long enough for its text to
// be taken out by value.
QString playersText(const QTextDocument& pane)
{
    return playersCopy(pane)->toPlainText();
}

// Gives each test a pane filled by a real run, and the same run as a MemoryDocument to compare it
// with. The pane is free to be edited, while list stays as rolled.
class Secrets : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
        // With rich text refused, QTextEdit's own paste takes plain text only. The mark of a
        // secret therefore has to reach the pasted text by another way than HTML.
        edit.setAcceptRichText(false);
        core::SeededDice dice(kSeed);
        streetscene::run(document, dockScenes(), dice);
        document.flush();
    }

    // The first line whose text has a secret starting with this.
    QTextBlock lineWithSecret(const char* secret)
    {
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
            for (const core::Span& span : secretsOf(block))
                if (block.text().mid(qsizetype(span.begin)).startsWith(QString::fromLatin1(secret)))
                    return block;
        // A function that returns a value cannot use ASSERT, so the failure is recorded and an
        // invalid block goes back.
        ADD_FAILURE() << "no line with " << secret;
        return {};
    }

    // The position counts from the start of the document. A QTextCursor is a copy, so the pane's
    // own cursor moves only with setTextCursor, which also drops any selection.
    void putCursor(int position)
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
    }

    // The order of these members matters: view is built on edit and document on view, and they are
    // destroyed in reverse.
    PaneEdit edit;
    PaneView view{edit};
    PaneDocument document{view};
    const core::MemoryDocument list = rolled(dockScenes());
};

TEST_F(Secrets, ThePaneMarksExactlyTheRunsSecretsAndShowsTheListAsBefore)
{
    QTextBlock block = edit.document()->begin();
    std::size_t marked = 0;
    for (const core::Line& line : list.lines()) {
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.text().toStdString(), line.text);
        EXPECT_EQ(secretsOf(block), line.secrets) << line.text;
        marked += line.secrets.size();
        block = block.next();
    }
    // Keeps the test from passing on a list with hardly any secrets, where there would be little
    // to compare.
    EXPECT_GT(marked, 10u);
    EXPECT_EQ(paneLines(*edit.document()), [&] {
        std::vector<core::Line> plain; // the same sizes and colours, the mark shown nowhere
        for (core::Line line : list.lines()) {
            // Lines read back by paneLines carry no secrets, so they are cleared here before the
            // comparison.
            line.secrets.clear();
            plain.push_back(line);
        }
        return plain;
    }());
    EXPECT_EQ(playersText(*edit.document()), withoutSecrets(list));
    // Shows that the copy really dropped something. Without it, a list free of secrets would
    // satisfy the line above.
    EXPECT_NE(playersText(*edit.document()), edit.document()->toPlainText());
}

TEST_F(Secrets, WhatTheUserTypesAfterOrInsideASecretIsKeptForThePlayers)
{
    const QTextBlock beggar = lineWithSecret(" (Thief level");
    const QString line = beggar.text();
    const qsizetype secretAt = qsizetype(secretsOf(beggar).front().begin);
    const QString shown = line.left(secretAt);
    edit.setFocus();

    // Right after the secret, at the end of the line; then a line of the user's own below.
    putCursor(beggar.position() + int(line.size()));
    // Qt gives typed text the format of the character before the cursor, here the end of a secret.
    // The words must still come out public, as must the new line started by Return.
    QTest::keyClicks(&edit, QStringLiteral(", limping"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("He owes Grem 5 gp"));
    // Inside the secret, after its "(Thief".
    putCursor(beggar.position() + int(secretAt) + 7);
    QTest::keyClicks(&edit, QStringLiteral("[x]"));
    // Pasted right after the secret's start.
    putCursor(beggar.position() + int(secretAt) + 1);
    QApplication::clipboard()->setText(QStringLiteral("{pasted}"));
    edit.paste();

    const QTextBlock edited = beggar.document()->findBlockByNumber(beggar.blockNumber());
    // The secret is now its space, "{pasted}", "(Thief", "[x]", the rest of it and then ",
    // limping". The players see only the three insertions, joined up after the public part of the
    // line.
    EXPECT_EQ(edited.text(), shown + line.mid(secretAt, 1) + "{pasted}" + line.mid(secretAt + 1, 6) + "[x]" +
                                 line.mid(secretAt + 7) + ", limping");
    const QStringList players = playersText(*edit.document()).split(u'\n');
    const qsizetype at = edited.blockNumber();
    EXPECT_EQ(players.value(at), shown + "{pasted}[x], limping");
    EXPECT_EQ(players.value(at + 1), "He owes Grem 5 gp");
}

TEST_F(Secrets, AnEditedSecretStaysSecretAndUndoBringsItBackSecret)
{
    const QTextBlock cleric = lineWithSecret(" (Cleric of");
    const QString line = cleric.text();
    const core::Span span = secretsOf(cleric).front();
    const QString before = playersText(*edit.document());

    // "Cleric of " taken out of the secret: what is left of it is still the game master's.
    QTextCursor cursor(edit.document());
    // The offset 2 skips the space and the bracket, and "Cleric of " is 10 characters long, so the
    // selection ends at 12.
    cursor.setPosition(cleric.position() + int(span.begin) + 2);
    cursor.setPosition(cleric.position() + int(span.begin) + 12, QTextCursor::KeepAnchor);
    ASSERT_EQ(cursor.selectedText(), QStringLiteral("Cleric of "));
    edit.setTextCursor(cursor);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(cleric.document()->findBlockByNumber(cleric.blockNumber()).text(),
              line.left(qsizetype(span.begin) + 2) + line.mid(qsizetype(span.begin) + 12));
    // Only secret text was deleted, so the players' copy must not change by a single character.
    EXPECT_EQ(playersText(*edit.document()), before);

    // The whole secret selected and typed over: the new text is the user's; undone, the
    // secret comes back as a secret.
    const QTextBlock shortened = cleric.document()->findBlockByNumber(cleric.blockNumber());
    cursor.setPosition(shortened.position() + int(span.begin));
    // length() counts the block's separator too, so one less is the end of the line. The selection
    // covers the whole rest of the secret and nothing of the next line.
    cursor.setPosition(shortened.position() + shortened.length() - 1, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, QStringLiteral("!"));
    const QStringList players = playersText(*edit.document()).split(u'\n');
    EXPECT_EQ(players.value(cleric.blockNumber()), line.left(qsizetype(span.begin)) + "!");
    // Undo goes back in reverse order: the first step takes away the "!" and restores the
    // shortened secret, the second restores "Cleric of ". The players' copy is compared after
    // each, because text that came back without its mark would show up there.
    edit.undo();
    EXPECT_EQ(cleric.document()->findBlockByNumber(cleric.blockNumber()).text(),
              line.left(qsizetype(span.begin) + 2) + line.mid(qsizetype(span.begin) + 12));
    EXPECT_EQ(playersText(*edit.document()), before);
    edit.undo();
    EXPECT_EQ(cleric.document()->findBlockByNumber(cleric.blockNumber()).text(), line);
    EXPECT_EQ(playersText(*edit.document()), before);
}

TEST_F(Secrets, ASecretCutAndPastedElsewhereInTheListStaysSecret)
{
    const QTextBlock beggar = lineWithSecret(" (Thief level");
    const QString line = beggar.text();
    const core::Span span = secretsOf(beggar).front();
    const QString secret = line.mid(qsizetype(span.begin), qsizetype(span.end - span.begin));
    // The line's last word and its secret cut, and pasted at the end of the first heading.
    QTextCursor cut(edit.document());
    // Takes three public characters along with the secret, so the pasted piece is mixed: its first
    // three characters must stay public and the rest secret.
    cut.setPosition(beggar.position() + int(span.begin) - 3);
    cut.setPosition(beggar.position() + int(span.end), QTextCursor::KeepAnchor);
    edit.setTextCursor(cut);
    edit.cut();
    const QTextBlock heading = edit.document()->begin();
    putCursor(heading.position() + heading.length() - 1);
    edit.paste();

    EXPECT_TRUE(edit.document()->begin().text().endsWith(line.mid(qsizetype(span.begin) - 3, 3) + secret));
    const QStringList players = playersText(*edit.document()).split(u'\n');
    // The block handle reads the document as it is now, so heading.text() already holds the pasted
    // piece. Taking the secret's length off its end leaves the old heading and the three public
    // characters.
    EXPECT_EQ(players.value(0), heading.text().left(heading.text().size() - secret.size()));
    EXPECT_EQ(players.value(beggar.blockNumber()), line.left(qsizetype(span.begin) - 3));
    EXPECT_FALSE(playersText(*edit.document()).contains(secret));

    // The same words from another program come in as the user's own.
    const QString headingText = heading.text();
    // This text lacks the three characters that were cut with the secret, so it is not what the
    // pane last put on the clipboard, and it must come in public.
    QApplication::clipboard()->setText(secret);
    edit.paste();
    EXPECT_TRUE(playersText(*edit.document()).split(u'\n').value(0).endsWith(secret));
    // Each paste, its marks with it, is one step of undo.
    edit.undo();
    edit.undo();
    EXPECT_EQ(edit.document()->begin().text().toStdString(),
              headingText.left(headingText.size() - secret.size() - 3).toStdString());
}

TEST_F(Secrets, ASecretCutOrCopiedAndPastedByKeysStaysSecretWhoeverHoldsTheClipboard)
{
    // Each case pairs a way to take the secret with a way to put it back. In the last one only
    // plain text is left on the clipboard at the time of the paste, and the secret must still come
    // back marked.
    const struct {
        const char* name;
        QKeyCombination take, put;
        bool managerTakesOver; // a clipboard manager keeps the plain text, and nothing else
    } cases[] = {
        {"Ctrl+X, Ctrl+V", Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_V, false},
        {"Ctrl+C, Shift+Insert", Qt::CTRL | Qt::Key_C, Qt::SHIFT | Qt::Key_Insert, false},
        {"Ctrl+X, a clipboard manager, Ctrl+V", Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_V, true},
    };
    edit.setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ctrl+X and the pastes change the list, so each case rolls it anew. Clearing first and
        // starting from the same seed gives the same lines every time.
        document.clear();
        core::SeededDice dice(kSeed);
        streetscene::run(document, dockScenes(), dice);
        document.flush();
        QTextBlock couple, beggar;
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
            // Only the first match of each is kept. The couple's line must go on into a bracket,
            // while the other must be exactly "Beggar", a line without a secret, so whatever turns
            // up after it comes from the paste.
            if (!couple.isValid() && block.text().startsWith(u"Young couple oblivious to the world ("))
                couple = block;
            if (!beggar.isValid() && block.text() == u"Beggar")
                beggar = block;
        }
        ASSERT_TRUE(couple.isValid() && beggar.isValid());
        const core::Span span = secretsOf(couple).front();
        const QString secret = couple.text().mid(qsizetype(span.begin));
        // Makes sure that the chosen secret is one that names both people, so a long stretch is
        // carried over and not just a single bracket.
        ASSERT_TRUE(secret.contains(u" and Thief level"));
        // A cut leaves the line ending where the secret began; a copy leaves it whole.
        const QString coupleAfter =
            c.take.key() == Qt::Key_X ? couple.text().left(qsizetype(span.begin)) : couple.text();

        QTextCursor select(couple);
        select.setPosition(couple.position() + int(span.begin));
        select.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        edit.setTextCursor(select);
        QTest::keyClick(&edit, c.take.key(), c.take.keyboardModifiers());
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        // Offered as a format of its own, before any is asked for, for whoever takes the
        // clipboard over.
        EXPECT_TRUE(copied->formats().contains(QString::fromLatin1(kSecretsMimeType)));
        EXPECT_EQ(copied->text(), secret);
        // The data gives the secret stretch as start and end within the copied text. The selection
        // is all secret, so it runs from 0 to the full length: 24 characters would give "0-24".
        EXPECT_EQ(copied->data(QString::fromLatin1(kSecretsMimeType)),
                  "0-" + QByteArray::number(secret.size()));
        // Setting plain text replaces everything on the clipboard, the program's own format
        // included. The copied pointer belongs to the old contents and must not be used after
        // this.
        if (c.managerTakesOver)
            QApplication::clipboard()->setText(copied->text());
        putCursor(beggar.position() + beggar.length() - 1);
        QTest::keyClick(&edit, c.put.key(), c.put.keyboardModifiers());

        const auto line = [this](const QTextBlock& block) {
            // Looks the line up again by its number. Neither the cut nor the paste adds or removes
            // a line, so the numbers still hold.
            return edit.document()->findBlockByNumber(block.blockNumber()).text().toStdString();
        };
        EXPECT_EQ(line(beggar), ("Beggar" + secret).toStdString());
        EXPECT_EQ(line(couple), coupleAfter.toStdString());
        const QStringList players = playersText(*edit.document()).split(u'\n');
        EXPECT_EQ(players.value(beggar.blockNumber()).toStdString(), "Beggar");
        // The same for cut and copy: the secret is missing from the players' line whether it was
        // taken out of the pane or only left out of the copy.
        EXPECT_EQ(players.value(couple.blockNumber()), couple.text().left(qsizetype(span.begin)));
    }
    // What another program offers comes in public, the same words or not.
    QApplication::clipboard()->setText(QStringLiteral(" (Thief level 9)"));
    putCursor(0);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(playersText(*edit.document()).startsWith(u" (Thief level 9)"));
}

TEST_F(Secrets, RollingALineAgainMarksTheNewLinesSecrets)
{
    // Rolled again until a thief comes up: the new line's secret is marked as the run's are.
    QTextBlock element;
    for (QTextBlock block = edit.document()->begin(); block.isValid() && !element.isValid();
         block = block.next())
        if (rollChoicesAt(block).lineEnabled && !rollChoicesAt(block).item && secretsOf(block).empty())
            element = block;
    ASSERT_TRUE(element.isValid());
    core::SeededDice dice(1);
    bool found = false;
    // The dice have a fixed seed, so the number of rolls needed is the same on each run. The limit
    // of 400 ends the loop if no secret comes up, and the check after it then fails.
    for (int roll = 0; roll < 400 && !found; ++roll) {
        ASSERT_TRUE(rollLineAgain(*edit.document(), element, dice));
        // The roll may replace the line's contents, so the block is fetched again by number before
        // its secrets are read.
        element = edit.document()->findBlockByNumber(element.blockNumber());
        const auto spans = secretsOf(element);
        found = !spans.empty();
        if (found) {
            const std::string text = element.text().toStdString();
            std::string kept;
            // The spans count the pane's characters, while the string holds UTF-8 bytes. The two
            // agree as long as the line is plain ASCII up to the end of its last secret.
            core::appendPublic(kept, text, spans);
            EXPECT_EQ(playersText(*edit.document()).split(u'\n').value(element.blockNumber()).toStdString(),
                      kept);
            EXPECT_TRUE(text.substr(spans.front().begin).starts_with(" ("));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(Secrets, TheClipboardCopyHoldsRichAndPlainTextWithoutSecrets)
{
    const auto copy = playersCopy(*edit.document());
    // The clipboard takes ownership of the mime data, hence the release(). The copy itself is
    // still owned here.
    QApplication::clipboard()->setMimeData(clipboardData(*copy).release());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), withoutSecrets(list));
    ASSERT_TRUE(data->hasHtml());
    QTextDocument rich;
    // Set before the HTML is read, so text for which the HTML names no font falls back to the same
    // one as in the pane.
    rich.setDefaultFont(edit.document()->defaultFont());
    rich.setHtml(data->html());
    // The rich text keeps every line's text, size and colour.
    std::vector<core::Line> expected;
    for (const core::Line& line : list.lines()) {
        core::Line kept{"", line.size, line.colour};
        core::appendPublic(kept.text, line.text, line.secrets);
        expected.push_back(kept);
    }
    const std::vector<core::Line> read = paneLines(rich);
    // The loop below indexes both lists by the same number, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].text, expected[i].text) << i;
        if (!expected[i].text.empty()) { // an empty paragraph's height is HTML's own business
            EXPECT_EQ(read[i].size, expected[i].size) << i;
            // Compares only whether a line is blue or not. A line that comes back black instead of
            // in the default colour still passes.
            EXPECT_EQ(read[i].colour == core::Colour::Blue, expected[i].colour == core::Colour::Blue) << i;
        }
    }
}

TEST_F(Secrets, ASelectionCopiesJustWhatIsSelectedWithoutItsSecrets)
{
    const QTextBlock beggar = lineWithSecret(" (Thief level");
    const core::Span span = secretsOf(beggar).front();
    // From the middle of the line before to just after the secret's "(Th".
    QTextCursor cursor(beggar.previous());
    cursor.setPosition(beggar.previous().position() + 2);
    // The four characters are the space, the bracket and "Th", so the selection ends inside the
    // secret. That part must be dropped although the secret is only half selected.
    cursor.setPosition(beggar.position() + int(span.begin) + 4, QTextCursor::KeepAnchor);
    const QString previous = beggar.previous().text();
    EXPECT_EQ(playersCopy(cursor)->toPlainText(),
              previous.mid(2) + "\n" + beggar.text().left(qsizetype(span.begin)));
}

TEST(PlayersCopyOf, AListWithoutSecretsIsTheGameMastersCopy)
{
    PaneEdit edit;
    PaneView view{edit};
    PaneDocument document{view};
    core::Settings settings;
    settings.sceneWard = core::Ward::CityOfTheDead; // at night in winter: streets mostly deserted
    settings.timeOfDay = core::TimeOfDay::Night;
    settings.streetScenesText = "3";
    core::SeededDice dice(7);
    streetscene::run(document, settings, dice);
    document.flush();
    // With nothing to leave out, the copy must match the pane in its text and, in the next check,
    // in its sizes and colours. This depends on the settings and the seed giving three scenes
    // without a secret.
    EXPECT_EQ(playersCopy(*edit.document())->toPlainText(), edit.document()->toPlainText());
    EXPECT_EQ(paneLines(*playersCopy(*edit.document())), paneLines(*edit.document()));
}

using PlayersCommands = MainWindowTest;

TEST_F(PlayersCommands, TheMenuOffersThemInASubmenuOfTheirOwnWithTheirShortcuts)
{
    const std::unique_ptr<QMenu> menu(pane->createMenu(pane->textCursor()));
    QMenu* players = nullptr;
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == u"Players' Copy")
            players = action->menu();
    ASSERT_NE(players, nullptr);
    // The copies close the submenu, after the players' view and what it shows.
    const QList<QAction*> all = players->actions();
    // The last five entries are reached by counting back from the end, so a shorter menu has to
    // stop the test first.
    ASSERT_GE(all.size(), 5);
    EXPECT_TRUE(all[all.size() - 5]->isSeparator());
    const QList<QAction*> entries = all.mid(all.size() - 4);
    const struct {
        QAction* action;
        const char* text;
        const char* keys;
    } expected[] = {
        {form->copyForPlayersAction(), "Copy for Players", "Ctrl+Shift+C"},
        {form->printPlayersAction(), "Print Players' Copy...", "Ctrl+Shift+P"},
        {form->savePlayersAction(), "Save Players' Copy...", "Ctrl+Shift+S"},
        {form->exportPlayersAction(), "Export Players' Copy...", "Ctrl+Alt+Shift+X"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i], expected[i].action); // one action for the menu and the shortcut
        EXPECT_EQ(entries[i]->text().toStdString(), expected[i].text);
        // toString() gives the portable form by default, so the expected key names do not depend
        // on the platform or its language.
        EXPECT_EQ(entries[i]->shortcut().toString().toStdString(), expected[i].keys);
        EXPECT_EQ(entries[i]->toolTip().toStdString(),
                  std::string(expected[i].text) + " (" + expected[i].keys + ")");
    }
    EXPECT_TRUE(players->toolTipsVisible());
}

TEST_F(PlayersCommands, CtrlShiftCCopiesTheSelectionOrTheWholeListForThePlayers)
{
    Application::instance().frmConfig(); // the settings the window rolls with
    form->document().clear();
    core::SeededDice dice(kSeed);
    streetscene::run(form->document(), dockScenes(), dice);
    form->document().flush();
    QApplication::setActiveWindow(form); // the shortcuts are the window's
    // Key presses trigger a window's shortcuts only while it is active, so the test waits for that
    // instead of sending the keys at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    pane->setFocus();
    // Emptied so that text left over from an earlier test cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), withoutSecrets(rolled(dockScenes())));

    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(0);
    // From 0 to 6 covers the six letters of "Street", the start of the first heading. With a
    // selection the command copies that and not the list.
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Street"));
}

// The game master's list saved again by LibreOffice, as a word processor keeps it: the text,
// without the program's groups. Where to, or nothing when LibreOffice is not installed.
std::optional<QString> savedAgainByLibreOffice(const QString& fileName, const QString& folder)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return std::nullopt;
    QTemporaryDir profile; // its own, so that runs side by side do not wait for each other
    QProcess process;
    process.start(office,
                  {QStringLiteral("-env:UserInstallation=file://") + profile.filePath(QStringLiteral("p")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                   QStringLiteral("--outdir"), folder, fileName});
    // Starting an office program can be slow, so it gets up to two minutes before this counts as a
    // failure.
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The converted file keeps its name and goes into folder, which therefore has to differ from
    // the folder of the source, or the two would be the same file.
    return QDir(folder).filePath(QFileInfo(fileName).fileName());
}

// Answers every modal window that comes up while it lives: the question before a players'
// copy with OK or Cancel, any other dialog with Cancel; and notes what came up.
class Answers {
public:
    explicit Answers(bool goOn)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, goOn] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog that is not yet on screen or already closed is skipped until a later tick,
            // so it is neither answered too early nor noted twice.
            if (!modal || !modal->isVisible())
                return;
            if (auto* question = qobject_cast<CopyQuestion*>(modal)) {
                seen << question->objectName();
                question
                    ->findChild<QPushButton*>(goOn ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2"))
                    ->click();
            } else {
                seen << QString::fromLatin1(modal->metaObject()->className());
                modal->reject();
            }
        });
        m_timer.start(20);
    }
    QStringList seen;

private:
    // Declared after seen and so destroyed before it. The connection ends with the timer, and no
    // tick can reach a list that is gone.
    QTimer m_timer;
};

TEST_F(PlayersCommands, AListSavedAgainByLibreOfficeHasItsBuiltInSecretsMarkedAgainAndItsCopiesAskFirst)
{
    const core::Settings settings = secretScenes("30");
    form->document().clear();
    core::SeededDice dice(kSeed);
    streetscene::run(form->document(), settings, dice);
    form->document().flush();
    const QString players = playersText(*pane->document());
    // The expected number comes from an identical run in memory, not from the pane under test. It
    // must be more than 2 so that the message and the copies have something to show.
    std::size_t secrets = 0;
    const core::MemoryDocument same = rolled(settings);
    for (const core::Line& line : same.lines())
        secrets += line.secrets.size();
    ASSERT_GT(secrets, 2u);

    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("gm")) &&
                QDir(folder.path()).mkdir(QStringLiteral("again")));
    const QString saved = folder.filePath(QStringLiteral("gm/tonight.rtf"));
    saveRtf(*pane->document(), saved);
    const std::optional<QString> again =
        savedAgainByLibreOffice(saved, folder.filePath(QStringLiteral("again")));
    if (!again)
        GTEST_SKIP() << kInstallLibreOffice;
    QFile file(*again);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.contains("(Thief level ")) << "LibreOffice lost the text";
    // If the program's own data had survived, the marks could simply be read from the file. Its
    // absence shows that they have to be found again from the text alone.
    ASSERT_FALSE(bytes.contains("vellmarchlist")) << "LibreOffice kept the program's data";

    form->openFiles({*again});
    EXPECT_EQ(
        form->statusBar()->currentMessage(),
        QStringLiteral("tonight.rtf opened as plain lines; %1 secrets of the built-in tables marked again.")
            .arg(secrets));
    EXPECT_EQ(playersText(*pane->document()), players);

    // Each players' copy command asks first: Cancel stops it there, nothing copied or shown.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    for (QAction* command :
         {form->copyForPlayersAction(), form->printPlayersAction(), form->savePlayersAction()}) {
        // A new object for each command, so seen lists only what that command brought up. Exactly
        // one entry means that no print or file dialog followed the Cancel.
        Answers stop(false);
        command->trigger();
        EXPECT_EQ(stop.seen, QStringList{"frmPlainLines"}) << command->text().toStdString();
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    {
        Answers goOn(true);
        form->copyForPlayersAction()->trigger();
        form->savePlayersAction()->trigger();
        // The copy asks its question and is done. Saving asks too and then opens the file dialog,
        // which is cancelled, so three windows come up and no file is chosen.
        EXPECT_EQ(goOn.seen, (QStringList{"frmPlainLines", "frmPlainLines", "QFileDialog"}));
    }
    EXPECT_EQ(QApplication::clipboard()->text(), players);

    // A list rolled now asks nothing.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    // Nothing should come up here. If a question did, this would cancel it and note it, so the
    // test would fail instead of hanging.
    Answers none(false);
    form->copyForPlayersAction()->trigger();
    EXPECT_TRUE(none.seen.isEmpty()) << none.seen.join(u' ').toStdString();
}

} // namespace
