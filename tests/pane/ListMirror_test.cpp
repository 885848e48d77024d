// A list generated into the pane and then edited is saved from what was written for the lines
// that are as written and from the document for the rest; the file must be the very one a
// reading of the whole document gives, whatever the edits.

#include "app/pane/GeneratedList.h"
#include "app/pane/PaneDocument.h"
#include "app/pane/PaneReader.h"
#include "app/pane/PaneSecrets.h"
#include "app/pane/PlayersCopy.h"
#include "app/pane/RollAgain.h"
#include "app/pane/SaveList.h"
#include "app/core/RtfWriter.h"
#include "streetscene/StreetSceneRun.h"
#include "Pane.h"
#include "SecretScenes.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The RTF the save writes, collected in memory: the game master's with each line's data.
class RtfCollector {
public:
    // The writer's callback appends through this, so a collector must stay where it was built, as
    // copying or moving it would leave the bytes going to the old object. The writer's second
    // argument is true for the game master's copy alone.
    explicit RtfCollector(Copy copy = Copy::GameMaster)
        : m_writer([this](std::string_view bytes) { m_rtf += bytes; }, copy == Copy::GameMaster), m_sink(m_writer)
    {
    }
    ParagraphSink& sink() { return m_sink; }
    // To be called once, after the last paragraph has gone to the sink: the writer is finished
    // first, so that whatever it writes on finishing is in the text returned.
    std::string finish()
    {
        m_writer.finish();
        return m_rtf;
    }

private:
    // Members are built in the order declared: the text exists before the writer that appends to
    // it, and the writer before the sink made from it.
    std::string m_rtf;
    core::RtfWriter m_writer;
    RtfSink m_sink;
};

// The whole document read block by block through Qt's public blocks and fragments: the
// reference the faster reads must equal.
std::string blockByBlock(const QTextDocument& document, Copy copy = Copy::GameMaster)
{
    RtfCollector collector(copy);
    // One reader serves the whole walk, and the empty block that ends the pane is passed to it
    // like the others.
    BlockReader reader(document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        reader.read(block, collector.sink(), copy);
    return collector.finish();
}

// The game master's reading made by one readDocument call, kept apart from blockByBlock so that
// the two can be compared after an edit.
std::string wholeDocument(const QTextDocument& document)
{
    RtfCollector collector;
    readDocument(document, collector.sink());
    return collector.finish();
}

std::string saved(const QTextDocument& document, Copy copy = Copy::GameMaster)
{
    // The save goes through a real file, so the bytes compared are those a user would get. The
    // folder and its file are removed on return, once the bytes have been read.
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("list.rtf"));
    saveRtf(document, name, copy);
    QFile file(name);
    // A function that returns a value cannot use ASSERT_TRUE. If the file does not open, the
    // failure is recorded and an empty string goes back. Without the Text flag no line ending is
    // changed on reading.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// The pane's text line by line as its blocks hold it, the secret parts left out for the
// players; the empty block that ends the pane holds no line.
std::vector<std::string> shownLines(const QTextDocument& document, Copy copy)
{
    std::vector<std::string> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's length counts its separator, so 1 means empty. Blocks "a", "", "b", "" give
        // the three lines "a", "", "b": a blank line in the middle stays, and the last empty block
        // is dropped.
        if (!block.next().isValid() && block.length() == 1)
            break;
        QString text;
        // Secrets are left out by fragment, not by line, so a line that is secret from end to end
        // still gives an empty string for the players and the line count stays the same.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (copy == Copy::GameMaster || !isSecret(it.fragment().charFormat()))
                text += it.fragment().text();
        lines.push_back(text.toStdString());
    }
    return lines;
}

std::vector<std::string> textsOf(const std::vector<core::Paragraph>& paragraphs)
{
    // The runs of a paragraph are joined, so the comparison is of words and line breaks and does
    // not depend on where the formatting cuts a line into runs.
    std::vector<std::string> texts;
    for (const core::Paragraph& paragraph : paragraphs) {
        std::string text;
        for (const core::TextRun& run : paragraph.runs)
            text += run.text;
        texts.push_back(text);
    }
    return texts;
}

// The game master's file, the players' file and the players' copy (what the clipboard and
// the print get), each as the document itself reads block by block, sizes, colours and
// secrets included; and the lines read, as the pane's blocks hold them.
void expectSavedAsShown(const QTextDocument& document)
{
    EXPECT_EQ(saved(document), blockByBlock(document)) << "the game master's file";
    const std::string players = blockByBlock(document, Copy::Players);
    EXPECT_EQ(saved(document, Copy::Players), players) << "the players' file";
    const std::unique_ptr<QTextDocument> copy = playersCopy(document);
    // This reading leaves out secret fragments itself, so a secret still marked in the copy would
    // not show here. The last check below covers that, as it takes the copy's text whole.
    EXPECT_EQ(blockByBlock(*copy, Copy::Players), players) << "the players' copy";
    EXPECT_EQ(textsOf(paragraphsOf(document)), shownLines(document, Copy::GameMaster));
    // paragraphsOf is given no Copy and, as the check above requires, yields secret text too.
    // Comparing the copy with the original's lines less their secrets therefore shows up any
    // secret left in the copy.
    EXPECT_EQ(textsOf(paragraphsOf(*copy)), shownLines(document, Copy::Players));
}

core::Settings dockAtNight()
{
    core::Settings settings;
    settings.streetScenesText =
        std::string("12"); // titles, blank lines, elements, the odd blue deserted line
    settings.sceneWard = core::Ward::Dock;
    settings.timeOfDay = core::TimeOfDay::Night;
    return settings;
}

// A pane of street scenes, rolled as the main window rolls them.
struct ScenePane : Pane {
    // The default settings and seed are fixed, so the line and column numbers used by the edits
    // below meet the same list on each run.
    explicit ScenePane(const core::Settings& settings = dockAtNight(), std::uint64_t seed = 31)
    {
        roll(settings, seed);
    }
    // A new list in place of the one shown.
    void roll(const core::Settings& settings, std::uint64_t seed)
    {
        // The settings are captured by reference, so the function given to fill must not be called
        // after roll has returned.
        fill([&settings](core::OutputDocument& document,
                         core::Dice& dice) { streetscene::run(document, settings, dice); },
             seed);
    }
};

using Edit = std::function<void(ScenePane&)>;

void selectLine(QTextCursor& cursor)
{
    // Moving without KeepAnchor drops any earlier selection and puts the anchor at the line's
    // start.
    cursor.movePosition(QTextCursor::StartOfBlock);
    // The selection stops before the block's separator, so a format merged into it reaches the
    // line's characters and leaves the next line alone. On a blank line nothing is selected.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
}

TEST(ListMirror, AnEditedListSavesAsTheWholeDocumentReads)
{
    const struct {
        const char* name;
        std::vector<Edit> edits;
        bool followed; // the list in memory still serves afterwards
    } cases[] = {
        {"typing at the top", {[](ScenePane& p) { p.at(0).insertText(QStringLiteral("Notes: ")); }}, true},
        {"typing in the middle of a line",
         {[](ScenePane& p) { p.at(5, 3).insertText(QStringLiteral("xyz")); }},
         true},
        {"typing after the last line",
         {[](ScenePane& p) {
             QTextCursor c(&p.document());
             // The end of the document lies in the empty block that closes the pane. Once text is
             // typed there the block counts as a line.
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("the party rests"));
         }},
         true},
        {"splitting a line", {[](ScenePane& p) { p.at(4, 4).insertText(QStringLiteral("\n")); }}, true},
        {"joining two lines",
         {[](ScenePane& p) {
             // At the end of a block the next character is the separator, so deleting it joins
             // this line to the one after it.
             QTextCursor c = p.at(6);
             c.movePosition(QTextCursor::EndOfBlock);
             c.deleteChar();
         }},
         true},
        {"deleting across lines",
         {[](ScenePane& p) {
             QTextCursor c = p.at(3, 2);
             c.setPosition(p.at(9, 1).position(), QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
         true},
        {"a line made red and larger",
         {[](ScenePane& p) {
             QTextCursor c = p.at(7);
             selectLine(c);
             QTextCharFormat format;
             format.setForeground(QColor(255, 0, 0));
             format.setFontPointSize(20);
             // Merging sets the colour and size and keeps the characters' other properties, which
             // setting the format outright would drop.
             c.mergeCharFormat(format);
         }},
         true},
        {"half a line made blue",
         {[](ScenePane& p) {
             QTextCursor c = p.at(8, 2);
             // Three characters from column 2 are selected, so the line is cut into differently
             // formatted pieces and must be read fragment by fragment.
             c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 3);
             QTextCharFormat format;
             format.setForeground(QColor(0, 0, 255));
             c.mergeCharFormat(format);
         }},
         true},
        {"a blank line's height changed",
         {[](ScenePane& p) {
             // The search stops at the first block of length 1, one that holds nothing but its
             // separator.
             QTextBlock blank = p.document().begin();
             while (blank.isValid() && blank.length() > 1)
                 blank = blank.next();
             QTextCursor c(blank);
             QTextCharFormat format;
             format.setFontPointSize(18);
             // A blank line has no characters to carry a size, so its height comes from the
             // block's own character format.
             c.setBlockCharFormat(format);
         }},
         true},
        {"a paste of several lines",
         {[](ScenePane& p) {
             // The text holds three line breaks, so one line becomes four: the first pasted line
             // follows the character before the cursor, and the last runs on into the rest of the
             // old line.
             p.at(10, 1).insertFragment(QTextDocumentFragment::fromPlainText(
                 QStringLiteral("pasted one\npasted two\n\npasted four")));
         }},
         true},
        {"edits undone and done again",
         {[](ScenePane& p) { p.at(2).insertText(QStringLiteral("Notes: ")); },
          [](ScenePane& p) { p.at(12, 1).insertText(QStringLiteral("\n\n")); },
          [](ScenePane& p) { p.document().undo(); }, [](ScenePane& p) { p.document().undo(); },
          [](ScenePane& p) { p.document().redo(); }},
         true},
        {"everything deleted and typed anew",
         {[](ScenePane& p) {
              // Removing a selection is an ordinary edit that can be undone, and the list is
              // expected to follow it, unlike the clearing of the document in the next test.
              QTextCursor c(&p.document());
              c.select(QTextCursor::Document);
              c.removeSelectedText();
          },
          [](ScenePane& p) {
              QTextCursor(&p.document()).insertText(QStringLiteral("a fresh page\nof notes"));
          }},
         true},
        {"the pane's font changed",
         {[](ScenePane& p) { p.document().setDefaultFont(QFont(QStringLiteral("Comic Sans MS"), 12)); }},
         true},
        {"everything replaced by a paste, undone and done again",
         {[](ScenePane& p) {
              QGuiApplication::clipboard()->setText(QStringLiteral("a pasted line\n").repeated(40));
              // The paste goes through the widget, as a user's would, and replaces the selected
              // list in one undo step.
              p.edit.selectAll();
              p.edit.paste();
          },
          [](ScenePane& p) { p.document().undo(); }, [](ScenePane& p) { p.document().redo(); },
          [](ScenePane& p) { p.document().undo(); }},
         true},
        {"changes far apart in one edit step, undone and done again",
         {[](ScenePane& p) {
              QTextCursor c = p.at(20);
              // Until the block ends, the changes below count as one step, so a single undo takes
              // back the deletion, the insertion, the new size and the text at the end together.
              c.beginEditBlock();
              c.setPosition(p.at(24, 3).position(), QTextCursor::KeepAnchor);
              c.removeSelectedText();
              c.setPosition(p.at(2, 1).position());
              c.insertText(QStringLiteral("one\ntwo\n"));
              c.setPosition(p.at(12).position());
              c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
              QTextCharFormat format;
              format.setFontPointSize(16);
              c.mergeCharFormat(format);
              c.movePosition(QTextCursor::End);
              c.insertText(QStringLiteral("the end"));
              c.endEditBlock();
          },
          [](ScenePane& p) { p.document().undo(); }, [](ScenePane& p) { p.document().redo(); }},
         true},
        {"a line and a scene rolled again, undone and done again",
         {[](ScenePane& p) {
              core::SeededDice dice(5);
              QTextBlock line = p.document().begin();
              while (line.isValid() && !rollChoicesAt(line).lineEnabled)
                  line = line.next();
              // A failed ASSERT leaves this lambda alone, not the test, so the checks after the
              // edit still run.
              ASSERT_TRUE(rollLineAgain(p.document(), line, dice));
              // The scene is looked for after the line has been rolled, so the block belongs to
              // the document as that roll left it. Searching from the end takes the last block
              // that offers a scene roll.
              QTextBlock scene = p.document().lastBlock();
              while (scene.isValid() && !rollChoicesAt(scene).scene)
                  scene = scene.previous();
              ASSERT_TRUE(rollSceneAgain(p.document(), scene, dice));
          },
          [](ScenePane& p) { p.document().undo(); }, [](ScenePane& p) { p.document().undo(); },
          [](ScenePane& p) { p.document().redo(); }},
         true},
        {"a second list appended",
         {[](ScenePane& p) {
             PaneDocument more(p.view);
             core::SeededDice dice(8);
             for (const char* line : {"", "More notes", "the watch passes"})
                 more.appendLine(line);
             more.flush();
         }},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh pane with the same list, so no edit or undo step carries
        // over from the case before.
        ScenePane pane;
        // Without a list in memory the save would merely read the document, and the comparisons
        // would say nothing about following edits.
        ASSERT_NE(GeneratedList::of(pane.document()), nullptr);
        EXPECT_EQ(saved(pane.document()), blockByBlock(pane.document())) << "before any edit";
        int step = 0;
        for (const Edit& edit : c.edits) {
            SCOPED_TRACE("after edit " + std::to_string(++step));
            edit(pane);
            // The reference is read anew after each step, so intermediate states such as a
            // half-undone edit are checked as well as the last one.
            const std::string reference = blockByBlock(pane.document());
            EXPECT_EQ(wholeDocument(pane.document()), reference);
            expectSavedAsShown(pane.document());
        }
        // The list is asked for again, not kept from the start, since a document that has let go
        // of its list gives null.
        EXPECT_EQ(GeneratedList::of(pane.document()) != nullptr, c.followed);
    }
}

// Some edits replace the document's contents in a way the list in memory cannot follow; it
// then lets go, and every save after reads the document, whatever edits come next.
TEST(ListMirror, AfterAnEditItCannotFollowTheSaveReadsTheDocument)
{
    const QFont larger(QStringLiteral("Comic Sans MS"), 12);
    const struct {
        const char* name;
        Edit edit;
    } cases[] = {
        {"the text set anew", [](ScenePane& p) { p.document().setPlainText(p.document().toPlainText()); }},
        {"the pane's text set anew",
         [](ScenePane& p) { p.edit.setPlainText(QStringLiteral("first\n\nthird\nfourth")); }},
        {"the list put back as rich text", [](ScenePane& p) { p.edit.setHtml(p.edit.toHtml()); }},
        {"the document cleared and the list pasted back, secrets and all",
         [](ScenePane& p) {
             QTextCursor all(&p.document());
             all.select(QTextCursor::Document);
             // The fragment must be taken before the clear, while the selected text still exists.
             // It holds its own copy of the text and formats, which is what brings the secrets
             // back.
             const QTextDocumentFragment list(all);
             p.document().clear();
             QTextCursor(&p.document()).insertFragment(list);
         }},
        {"the pane cleared", [](ScenePane& p) { p.edit.clear(); }},
        {"Markdown put in",
         [](ScenePane& p) { p.document().setMarkdown(QStringLiteral("# Notes\n\nthe *party* rests\n")); }},
        // Lines written without a size of their own show in the pane's font, which is not
        // the size they were written for.
        {"a list rolled after the pane's font changed",
         [&larger](ScenePane& p) {
             // The font has to change before the roll, as it is the new list that must meet it.
             // Changing the font under a list already shown is a case of the first test, where the
             // list goes on serving.
             p.document().setDefaultFont(larger);
             p.roll(secretScenes("12"), kSecretScenesSeed);
         }},
    };
    // And what the user does next, one step after the other.
    const std::vector<Edit> afterwards = {
        [](ScenePane& p) { p.at(0, 1).insertText(QStringLiteral("Notes: ")); },
        [](ScenePane& p) {
            QTextCursor c(&p.document());
            c.movePosition(QTextCursor::End);
            c.insertText(QStringLiteral("\na larger blue line\n\n"));
            c.movePosition(QTextCursor::PreviousBlock);
            // The inserted text ends in two breaks, which leaves the cursor two blocks below the
            // words. Two steps back reach "a larger blue line".
            c.movePosition(QTextCursor::PreviousBlock);
            selectLine(c);
            QTextCharFormat format;
            format.setFontPointSize(18);
            format.setForeground(QColor(0, 0, 255));
            c.mergeCharFormat(format);
        },
        // A secret copied from the list and pasted back keeps its mark.
        [](ScenePane& p) { markSecretsAgain(p.document(), p.at(0).position(), 7, "0-5"); },
        [](ScenePane& p) { p.document().undo(); },
        [](ScenePane& p) { p.document().redo(); },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScenePane pane(secretScenes("12"), kSecretScenesSeed);
        // The two readings must differ at the start. With no secret in the list, the players'
        // checks would pass even if nothing were ever left out.
        ASSERT_NE(blockByBlock(pane.document(), Copy::Players), blockByBlock(pane.document()))
            << "the list holds no secret";
        c.edit(pane);
        EXPECT_EQ(GeneratedList::of(pane.document()), nullptr) << "the list in memory still serves";
        expectSavedAsShown(pane.document());
        int step = 0;
        for (const Edit& edit : afterwards) {
            SCOPED_TRACE("after edit " + std::to_string(++step));
            edit(pane);
            expectSavedAsShown(pane.document());
        }
        // Cases that put in plain text lose the marks, and the marking step among the later edits
        // supplies one again. This makes sure the last players' comparison had something to leave
        // out.
        EXPECT_NE(blockByBlock(pane.document(), Copy::Players), blockByBlock(pane.document()))
            << "no secret left to leave out";
    }
}

TEST(ListMirror, OnlyTheLinesAnEditTouchesAreReadAgain)
{
    ScenePane pane;
    // The pointer is kept across the edits below, which holds only as long as the document keeps
    // its list. These are edits of the kinds the first test expects to be followed.
    const GeneratedList* list = GeneratedList::of(pane.document());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->changedLines(), 0u);
    pane.at(3).insertText(QStringLiteral("Notes: "));
    EXPECT_EQ(list->changedLines(), 1u);
    pane.at(20, 2).insertText(QStringLiteral("\n")); // one line split in two
    // Both halves of the split line count as changed, even the one that kept its place: 1 from
    // before and 2 new make 3.
    EXPECT_EQ(list->changedLines(), 3u);
    QTextCursor join = pane.at(30);
    // Neither of the two lines joined here was touched before, so the one they form adds exactly
    // 1. Had an earlier edit reached either of them, the sum would differ.
    join.movePosition(QTextCursor::EndOfBlock);
    join.deleteChar(); // two lines joined into one
    EXPECT_EQ(list->changedLines(), 4u);
    const int blocks = pane.document().blockCount();
    pane.document().undo();
    // Undoing the join alone brings back one block. The split made before it remains.
    EXPECT_EQ(pane.document().blockCount(), blocks + 1);
    EXPECT_EQ(saved(pane.document()), blockByBlock(pane.document()));
}

} // namespace
