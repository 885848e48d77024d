// A list generated into the pane and then edited is saved from what was written for the lines
// that are as written and from the document for the rest; the file must be the very one a
// reading of the whole document gives, whatever the edits.

#include "app/pane/GeneratedList.h"
#include "app/pane/PaneDocument.h"
#include "app/pane/PaneReader.h"
#include "app/pane/SaveList.h"
#include "app/core/RtfWriter.h"
#include "streetscene/StreetSceneRun.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The RTF the save writes, collected in memory.
class RtfCollector {
public:
    // The writer hands its bytes to a lambda that holds this, so a collector has to stay where it
    // was built; both helpers below keep it as a local.
    RtfCollector() : m_writer([this](std::string_view bytes) { m_rtf += bytes; }), m_sink(m_writer) {}
    ParagraphSink& sink() { return m_sink; }
    // The writer is finished first, so whatever it still emits is in m_rtf before the text is
    // copied out.
    std::string finish()
    {
        m_writer.finish();
        return m_rtf;
    }

private:
    // Declared before the writer that appends to it, and the writer before the sink that takes it:
    // members are built in this order and destroyed in reverse.
    std::string m_rtf;
    core::RtfWriter m_writer;
    RtfSink m_sink;
};

// The whole document read block by block through Qt's public blocks and fragments: the
// reference the faster reads must equal.
std::string blockByBlock(const QTextDocument& document)
{
    RtfCollector collector;
    BlockReader reader(document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        reader.read(block, collector.sink());
    return collector.finish();
}

// Uses the same collector and sink as blockByBlock, so a difference between the two comes from how
// the document was read and not from how it was written.
std::string wholeDocument(const QTextDocument& document)
{
    RtfCollector collector;
    readDocument(document, collector.sink());
    return collector.finish();
}

// Goes through a real file, whose folder disappears on return, after the bytes are read. The open
// is checked with EXPECT because gtest's ASSERT macros need a function returning void.
std::string saved(const QTextDocument& document)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("list.rtf"));
    saveRtf(document, name);
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

struct Pane {
    QTextEdit edit;
    Pane()
    {
        edit.setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
        edit.setAcceptRichText(false);
        PaneDocument document(edit);
        core::Settings settings;
        settings.streetScenesText =
            std::string("12"); // titles, blank lines, elements, the odd blue deserted line
        settings.sceneWard = core::Ward::Dock;
        settings.timeOfDay = core::TimeOfDay::Night;
        // The fixed seed gives each Pane the same list, which the block numbers and offsets in the
        // tests depend on.
        core::SeededDice dice(31);
        streetscene::run(document, settings, dice);
        document.flush();
    }
    QTextDocument& document() { return *edit.document(); }
    // Blocks count from 0. The offset has to stay within the line: a step past its end crosses the
    // break into the next block.
    QTextCursor at(int block, int offset = 0)
    {
        QTextCursor cursor(document().findBlockByNumber(block));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, offset);
        return cursor;
    }
};

using Edit = std::function<void(Pane&)>;

// The selection stops short of the line's break, so a format merged into it reaches the text and
// not the paragraph's end.
void selectLine(QTextCursor& cursor)
{
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
}

TEST(ListMirror, AnEditedListSavesAsTheWholeDocumentReads)
{
    const struct {
        const char* name;
        std::vector<Edit> edits;
        bool followed; // the list in memory still serves afterwards
    } cases[] = {
        {"typing at the top", {[](Pane& p) { p.at(0).insertText(QStringLiteral("Notes: ")); }}, true},
        {"typing in the middle of a line",
         {[](Pane& p) { p.at(5, 3).insertText(QStringLiteral("xyz")); }},
         true},
        {"typing after the last line",
         {[](Pane& p) {
             QTextCursor c(&p.document());
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("the party rests"));
         }},
         true},
        {"splitting a line", {[](Pane& p) { p.at(4, 4).insertText(QStringLiteral("\n")); }}, true},
        {"joining two lines",
         {[](Pane& p) {
             QTextCursor c = p.at(6);
             c.movePosition(QTextCursor::EndOfBlock);
             c.deleteChar();
         }},
         true},
        {"deleting across lines",
         {[](Pane& p) {
             QTextCursor c = p.at(3, 2);
             c.setPosition(p.at(9, 1).position(), QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
         true},
        {"a line made red and larger",
         {[](Pane& p) {
             QTextCursor c = p.at(7);
             selectLine(c);
             QTextCharFormat format;
             format.setForeground(QColor(255, 0, 0));
             format.setFontPointSize(20);
             // Merging changes just the colour and size set above; the text's other properties
             // stay.
             c.mergeCharFormat(format);
         }},
         true},
        {"half a line made blue",
         {[](Pane& p) {
             QTextCursor c = p.at(8, 2);
             // Characters 2, 3 and 4 turn blue, so one line now holds runs of differing format.
             c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 3);
             QTextCharFormat format;
             format.setForeground(QColor(0, 0, 255));
             c.mergeCharFormat(format);
         }},
         true},
        {"a blank line's height changed",
         {[](Pane& p) {
             // A block's length counts its separator, so an empty line has length 1 and the walk
             // stops at the first one.
             QTextBlock blank = p.document().begin();
             while (blank.isValid() && blank.length() > 1)
                 blank = blank.next();
             QTextCursor c(blank);
             QTextCharFormat format;
             format.setFontPointSize(18);
             // An empty line has no text to carry a size, so its height comes from the block's own
             // character format.
             c.setBlockCharFormat(format);
         }},
         true},
        {"a paste of several lines",
         {[](Pane& p) {
             p.at(10, 1).insertFragment(QTextDocumentFragment::fromPlainText(
                 QStringLiteral("pasted one\npasted two\n\npasted four")));
         }},
         true},
        {"edits undone and done again",
         {[](Pane& p) { p.at(2).insertText(QStringLiteral("Notes: ")); },
          [](Pane& p) { p.at(12, 1).insertText(QStringLiteral("\n\n")); },
          [](Pane& p) { p.document().undo(); }, [](Pane& p) { p.document().undo(); },
          [](Pane& p) { p.document().redo(); }},
         true},
        {"everything deleted and typed anew",
         {[](Pane& p) {
              QTextCursor c(&p.document());
              c.select(QTextCursor::Document);
              c.removeSelectedText();
          },
          [](Pane& p) { QTextCursor(&p.document()).insertText(QStringLiteral("a fresh page\nof notes")); }},
         true},
        {"the pane's font changed",
         {[](Pane& p) { p.document().setDefaultFont(QFont(QStringLiteral("Comic Sans MS"), 12)); }},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pane pane;
        // Without a list attached to the document, the comparisons below would say nothing about
        // saving from what was written.
        ASSERT_NE(GeneratedList::of(pane.document()), nullptr);
        EXPECT_EQ(saved(pane.document()), blockByBlock(pane.document())) << "before any edit";
        int step = 0;
        // Edits build on one another in the same pane and the files are compared after each, so
        // the undo case is checked at every step; it ends with just its first insertion in place.
        for (const Edit& edit : c.edits) {
            SCOPED_TRACE("after edit " + std::to_string(++step));
            edit(pane);
            const std::string reference = blockByBlock(pane.document());
            EXPECT_EQ(wholeDocument(pane.document()), reference);
            EXPECT_EQ(saved(pane.document()), reference);
        }
        // Each case expects the list to be still attached, even after the whole text was deleted.
        EXPECT_EQ(GeneratedList::of(pane.document()) != nullptr, c.followed);
    }
}

TEST(ListMirror, OnlyTheLinesAnEditTouchesAreReadAgain)
{
    Pane pane;
    // The pointer is taken once and asked again after each edit, so the counts come from the same
    // list object throughout.
    const GeneratedList* list = GeneratedList::of(pane.document());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->changedLines(), 0u);
    pane.at(3).insertText(QStringLiteral("Notes: "));
    EXPECT_EQ(list->changedLines(), 1u);
    pane.at(20, 2).insertText(QStringLiteral("\n")); // one line split in two
    // The count is of lines as they now stand: one from the first edit and the two halves of the
    // split make 3.
    EXPECT_EQ(list->changedLines(), 3u);
    QTextCursor join = pane.at(30);
    join.movePosition(QTextCursor::EndOfBlock);
    join.deleteChar(); // two lines joined into one
    // The joined pair is now a single line and adds one: 1 + 2 + 1 = 4.
    EXPECT_EQ(list->changedLines(), 4u);
    const int blocks = pane.document().blockCount();
    pane.document().undo();
    // Undo takes back the join alone, which brings one block back.
    EXPECT_EQ(pane.document().blockCount(), blocks + 1);
    EXPECT_EQ(saved(pane.document()), blockByBlock(pane.document()));
}

} // namespace
