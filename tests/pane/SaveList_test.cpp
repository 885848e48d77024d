/*
 * Follows a list from the pane's document to the bytes on disk: a Generator fills a Pane from a
 * seed, saveRtf writes the pane's document, and the result is compared with the same run made
 * without a window. That second road goes through a core::MemoryDocument and core::RtfWriter, or
 * through the roll functions, so both sides must share seed and settings or the dice alone would
 * part them. Some tests also have unrtf or LibreOffice read the file back. The rest settle file
 * names, which existing files count as holding secrets, and what a failed save leaves behind.
 */
#include "app/pane/SaveList.h"

#include "app/pane/PaneDocument.h"
#include "app/pane/PaneReader.h"
#include "app/pane/PlayersCopy.h"
#include "app/core/Error.h"
#include "app/core/MemoryDocument.h"
#include "app/core/RtfWriter.h"
#include "pickpocket/PickpocketRun.h"
#include "roll/Roll.h"
#include "streetscene/StreetSceneRun.h"

#include "Fifo.h"
#include "LibreOffice.h"
#include "Pane.h"
#include "QtFiles.h"
#include "SecretScenes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace core {

// Readable failure messages for paragraphs.
static void PrintTo(const Paragraph& paragraph, std::ostream* os)
{
    // Indexed by the numeric value of core::Colour, so the names must stay in the order of that
    // enum, and a colour added there needs a name here.
    static const char* const colours[] = {"default", "black", "red", "blue"};
    for (const TextRun& run : paragraph.runs)
        *os << "[\"" << run.text << "\" " << run.size << "pt " << colours[int(run.colour)] << "] ";
    *os << "mark " << paragraph.size << "pt " << colours[int(paragraph.colour)];
}

} // namespace core

namespace {

using core::Colour;
using core::Paragraph;
using core::TextRun;

// The lambda outlives this call, so it captures by value. What it copies is the pointer, not the
// characters: the count's text has to live as long as the Generator, which the string literals
// passed in this file do.
Generator pickpockets(const char* count)
{
    return [count](core::OutputDocument& document, core::Dice& dice) {
        core::Settings settings;
        settings.pocketListsText = count;
        pickpocket::run(document, settings, dice);
    };
}

// The ward is fixed here, so the count and the time of day are what a caller can vary. As above,
// the pointer to the count is kept, not a copy of its text.
Generator streetScenes(const char* count, core::TimeOfDay time)
{
    return [count, time](core::OutputDocument& document, core::Dice& dice) {
        core::Settings settings;
        settings.streetScenesText = count;
        settings.timeOfDay = time;
        settings.sceneWard = core::Ward::CityOfTheDead;
        streetscene::run(document, settings, dice);
    };
}

// Gives the paragraphs a run ought to leave in the pane, made without a widget. Dice freshly
// seeded with the pane's seed repeat the same draws, so the result can be compared with
// paragraphsOf one by one.
std::vector<Paragraph> paragraphsOfRun(const Generator& run, std::uint64_t seed)
{
    core::MemoryDocument memory;
    core::SeededDice dice(seed);
    run(memory, dice);
    std::vector<Paragraph> paragraphs;
    for (const core::Line& line : memory.lines())
        paragraphs.push_back(core::paragraphOf(line));
    return paragraphs;
}

// The game master's file of the run, as the command line writes it: each line's text, then
// what the line is.
std::string rtfOfRun(const Generator& run, std::uint64_t seed)
{
    core::MemoryDocument memory;
    core::SeededDice dice(seed);
    run(memory, dice);
    std::string rtf;
    // The writer hands its bytes to this callback, which appends them to rtf by reference; rtf is
    // therefore declared before the writer and outlives it.
    core::RtfWriter writer([&rtf](std::string_view bytes) { rtf += bytes; }, true);
    for (std::size_t i = 0; i < memory.lines().size(); ++i) {
        const core::Line& line = memory.lines()[i];
        writer.text(line.text, line.size, line.colour);
        core::LineData data;
        // Origins run parallel to lines: entry i tells where line i came from, so both are read
        // with the same index.
        data.origin = memory.origins()[i];
        data.secrets = line.secrets;
        // The data goes out between the line's text and its paragraph end. Another order would
        // give other bytes, and the tests compare this string with the saved file byte for byte.
        writer.lineData(data);
        writer.endParagraph(line.size, line.colour);
    }
    // The string is complete only after finish, so it must come before the return.
    writer.finish();
    return rtf;
}

// Types text as a keyboard or an input method delivers it, one character per key.
void type(QWidget& widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond U+FFFF takes two UTF-16 units and has to arrive in one key event. For
        // U+1F600 length is 2: both units go into character, and i moves on by one here and by one
        // more in the loop's own step.
        const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        // With Key_unknown the event names no key of its own, so the editor has just the event's
        // text to go by, whatever the keyboard layout would be.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(&widget, &release);
    }
}

// The paragraphs as unrtf, an RTF reader of its own, sees them, from its HTML. It announces a
// size (on its own scale for the common sizes, in points for the rest) or a colour only when
// it changes, so each holds until the next; a run of blanks comes out as one, and the
// automatic colour as black. nullopt when unrtf is not installed.
std::optional<std::vector<Paragraph>> readBackWithUnrtf(const QString& fileName)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(unrtf, {QStringLiteral("--html"), fileName});
    // Allows 30 seconds. The checks in this function are EXPECT and not ASSERT, because a failing
    // ASSERT returns without a value and this function has to return one.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Not <body>: a document without text has none. The head holds only tags.
    const qsizetype start = html.indexOf(QStringLiteral("<html>"));
    const qsizetype end = html.indexOf(QStringLiteral("</body>"));
    EXPECT_TRUE(start >= 0 && end > start) << html.toStdString();
    // Both counts agree only if every face attribute in the page names this font, so text in
    // another font fails here although the paragraphs returned carry no font name.
    EXPECT_EQ(html.count(QStringLiteral("face=")), html.count(QStringLiteral("face=\"Comic Sans MS\"")));

    std::vector<Paragraph> paragraphs;
    Paragraph paragraph;
    int size = 0;
    Colour colour = Colour::Default;
    QString text; // UTF-16, so the two halves of a surrogate pair come together
    const auto endRun = [&] {
        // Text that is not empty means that addText has opened a run for it, so back() is there to
        // take it. A second call in a row finds the text empty and changes nothing.
        if (!text.isEmpty())
            paragraph.runs.back().text = text.toStdString();
        text.clear();
    };
    const auto addText = [&](const QString& more) {
        // A run is opened when text arrives and not when a tag does. Tags that change the format
        // and change it back before any text therefore leave no empty run, and text of one format
        // stays in one run across tags.
        if (paragraph.runs.empty() || paragraph.runs.back().size != size ||
            paragraph.runs.back().colour != colour) {
            endRun();
            paragraph.runs.push_back(TextRun{{}, size, colour});
        }
        text += more;
    };
    static const QRegularExpression attribute(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    // Starts behind the <html> tag and has no step of its own: each branch moves i past what it
    // has read, a whole tag, a whole entity or one character.
    for (qsizetype i = html.indexOf(u'>', start) + 1; i < end;) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i);
            const QString tag = html.mid(i + 1, close - i - 1);
            i = close + 1;
            // unrtf's <br> stands for the paragraph mark, which takes the format in force at that
            // point. The paragraph is reset after the move, but size and colour are left alone,
            // since they hold on into the next one.
            if (tag == u"br") {
                endRun();
                paragraph.size = size;
                paragraph.colour = colour;
                paragraphs.push_back(std::move(paragraph));
                paragraph = {};
            }
            // Tags without attributes, closing tags among them, match nothing here and so leave
            // size and colour as they were.
            for (const auto& match : attribute.globalMatch(tag)) {
                const QString value = match.captured(2);
                // HTML sizes 1 to 7 are looked up as points, so size="3" gives 12; entry 0 merely
                // fills the place, and at() throws beyond 7. Other sizes come as a style:
                // "font-size:16pt" loses its first 10 characters and its last 2, which leaves 16.
                if (match.captured(1) == u"size")
                    size = std::array{0, 8, 10, 12, 14, 18, 24, 36}.at(value.toUInt());
                else if (match.captured(1) == u"style" && value.startsWith(u"font-size:"))
                    size = value.mid(10).chopped(2).toInt();
                else if (match.captured(1) == u"color")
                    colour = value == u"#ff0000"   ? Colour::Red
                             : value == u"#0000ff" ? Colour::Blue
                                                   : Colour::Black;
            }
        } else if (c == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i);
            const QString entity = html.mid(i + 1, semicolon - i - 1);
            i = semicolon + 1;
            // A numeric entity gives one UTF-16 unit: "&#233;" becomes U+00E9. The number is read
            // as decimal.
            if (entity.startsWith(u'#'))
                addText(QString(QChar(char16_t(entity.mid(1).toUInt()))));
            else // a named entity, as any HTML reader knows them
                addText(QTextDocumentFragment::fromHtml(u'&' + entity + u';').toRawText());
        } else {
            ++i;
            // Line feeds in the HTML source only lay the page out; the breaks of the list come as
            // <br>, so these must not get into the text.
            if (c != u'\n')
                addText(QString(c));
        }
    }
    // Each paragraph is stored when its <br> is read, so runs still held here had no paragraph end
    // and would otherwise be lost without a word.
    EXPECT_TRUE(paragraph.runs.empty()) << "text after the last paragraph";
    return paragraphs;
}

// What unrtf shows of the paragraphs.
std::vector<Paragraph> asShown(std::vector<Paragraph> paragraphs)
{
    // Expected paragraphs go through this before they are compared with what unrtf read: the
    // default colour and black cannot be told apart there, while red and blue can.
    const auto shown = [](Colour colour) { return colour == Colour::Default ? Colour::Black : colour; };
    // Matches plain blanks alone, two or more, and is applied run by run, so "a   b" becomes "a b"
    // but blanks on either side of a change of format are not joined.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    for (Paragraph& paragraph : paragraphs) {
        paragraph.colour = shown(paragraph.colour);
        for (TextRun& run : paragraph.runs) {
            run.colour = shown(run.colour);
            run.text = QString::fromStdString(run.text).replace(blanks, QStringLiteral(" ")).toStdString();
        }
    }
    return paragraphs;
}

// Given as the reason wherever unrtf is needed and not found. The checks made before the skip have
// run by then, and a failure among them still counts.
constexpr const char* kInstallUnrtf = "unrtf is not installed (Debian package unrtf): the saved file "
                                      "was not read back by another RTF reader";

// The search for ".rtf" minds case and covers the whole path: "list.RTF" gets a second ending,
// while a folder called "old.rtf files" is enough to leave the name "list" inside it without one.
// In "list.rtfx" the four characters are found as well.
TEST(SaveList, CompletesTheNameUnlessItHoldsDotRtfAnywhere)
{
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/home/gm/list", "/home/gm/list.rtf"},
        {"/home/gm/list.rtf", "/home/gm/list.rtf"},
        {"/home/gm/list.RTF", "/home/gm/list.RTF.rtf"},
        {"/home/gm/list.Rtf", "/home/gm/list.Rtf.rtf"},
        {"/home/gm/list.txt", "/home/gm/list.txt.rtf"},
        {"/home/gm/old.rtf files/list", "/home/gm/old.rtf files/list"},
        {"/home/gm/list.rtfx", "/home/gm/list.rtfx"},
        {"/home/gm/list.rt", "/home/gm/list.rt.rtf"},
        {"/home/gm/list rtf", "/home/gm/list rtf.rtf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(completedRtfName(QString::fromUtf8(c.chosen)).toStdString(), c.saved) << c.chosen;
}

TEST(SaveList, AGeneratedListSavesExactlyAsTheLinesOfTheSameRun)
{
    // The command line writes the RTF of the run's lines; the window must write the same bytes.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* name;
        Generator run;
    } cases[] = {
        {"pickpockets", pickpockets("60")},
        {"street scenes by day", streetScenes("8", core::TimeOfDay::Midday)},
        {"street scenes at the witching hour", streetScenes("30", core::TimeOfDay::WitchingHour)},
    };
    for (const auto& c : cases) {
        // A new pane for each case, so that no text or format of the case before can reach this
        // one.
        Pane pane;
        pane.fill(c.run, 7);
        const std::vector<Paragraph> expected = paragraphsOfRun(c.run, 7);
        // Two empty lists would compare equal below, so the run must have made something worth
        // comparing.
        ASSERT_GT(expected.size(), 5u);
        EXPECT_EQ(paragraphsOf(pane.document()), expected) << c.name;
        // The same, read from the document itself.
        EXPECT_EQ(documentParagraphs(pane.document()), expected) << c.name;
        const QString fileName = folder.filePath(QStringLiteral("list.rtf"));
        saveRtf(pane.document(), fileName);
        // Both sides come from seed 7 but from separate runs: the file from the pane's document,
        // the string from a MemoryDocument. Each case writes over the file of the one before.
        EXPECT_EQ(readFile(fileName).toStdString(), rtfOfRun(c.run, 7)) << c.name;
    }
}

TEST(SaveList, TypedTextIsSavedWithTheListAndReadsBackTheSame)
{
    Pane pane;
    pane.fill(pickpockets("2"), 11);
    std::vector<Paragraph> expected = paragraphsOfRun(pickpockets("2"), 11);
    ASSERT_FALSE(expected.empty());

    // Typed into the heading, the text takes the heading's size; typed after the last line
    // break, it makes a paragraph of the last line's format.
    pane.edit.setFocus();
    pane.edit.moveCursor(QTextCursor::Start);
    // The literal is split before the 5 because a hex escape takes in every hex digit that
    // follows: "\xac5" would be read as one escape. The text mixes letters beyond ASCII with
    // braces and a backslash, which are syntax in RTF and must come out escaped.
    const QString before = QString::fromUtf8("Caf\xc3\xa9 \xc3\x86r\xc3\xb8 {\xe2\x82\xac"
                                             "5} \\ ");
    type(pane.edit, before);
    pane.edit.moveCursor(QTextCursor::End);
    // Holds a character that needs a surrogate pair, and "&", "<" and ">", which HTML has to
    // escape, so the entity branch of readBackWithUnrtf is used too.
    const QString after = QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87 \xe2\x88\x91 \xf0\x9f\x98\x80 & <ok>");
    type(pane.edit, after);
    // The typed text has the heading's format, so it joins the first run and makes no new one.
    TextRun& heading = expected.front().runs.front();
    heading.text = before.toStdString() + heading.text;
    const Paragraph& last = expected.back();
    // The new paragraph is complete before push_back runs. That matters, as last refers into
    // expected and may dangle once the vector has grown.
    expected.push_back(
        Paragraph{{TextRun{after.toStdString(), last.size, last.colour}}, last.size, last.colour});
    // Settles what the pane holds before the file is judged, so a difference further down can be
    // put down to saving or reading back and not to the typing.
    ASSERT_EQ(paragraphsOf(pane.document()), expected) << "the pane did not take the typing as expected";

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("typed.rtf"));
    saveRtf(pane.document(), fileName);
    const auto readBack = readBackWithUnrtf(fileName);
    if (!readBack)
        GTEST_SKIP() << kInstallUnrtf;
    // Both sides must be in the form unrtf can show: blanks collapsed and the default colour as
    // black.
    EXPECT_EQ(*readBack, asShown(expected));
}

TEST(SaveList, APlayersCopyIsTheListWithoutItsSecretsAsTheCommandLineWritesIt)
{
    // These settings must describe the same run as the arguments spelled out for roll further
    // down; if one is changed alone, the byte comparison fails. The Generator below holds them by
    // reference, so they have to outlive it.
    const core::Settings settings = secretScenes("60");
    const Generator run = [&settings](core::OutputDocument& document, core::Dice& dice) {
        streetscene::run(document, settings, dice);
    };
    Pane pane;
    pane.fill(run, kSecretScenesSeed);
    core::MemoryDocument players;
    // Set before the run, so that the document already knows which copy it is to hold when the
    // lines are written.
    players.setPlayersCopy(true);
    core::SeededDice dice(kSecretScenesSeed);
    run(players, dice);
    std::vector<Paragraph> expected;
    for (const core::Line& line : players.lines())
        expected.push_back(core::paragraphOf(line));
    // Without a secret in this list the players' copy and the full list would be the same, and the
    // comparisons below would pass whatever the save left in.
    ASSERT_NE(expected, paragraphsOfRun(run, kSecretScenesSeed)) << "the list holds no secret";

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("Dock (players).rtf"));
    saveRtf(pane.document(), fileName, Copy::Players);
    // Byte for byte what vellmarch-roll --players writes for the same run.
    roll::Options options =
        roll::parseArguments({"scenes", "--ward", "dock", "--season", "summer", "--add-one", "--count", "60",
                              "--format", "rtf", "--players"});
    roll::StringSink cli;
    roll::writeList(options, kSecretScenesSeed, cli);
    EXPECT_EQ(readFile(fileName).toStdString(), cli.text());
    // toRtf is given paragraphs and no line data. Equality with it shows that the players' file
    // holds the visible lines and no data groups that could give a secret away.
    EXPECT_EQ(readFile(fileName).toStdString(), core::toRtf(expected));
    // The game master's copy is as it was.
    saveRtf(pane.document(), folder.filePath(QStringLiteral("Dock.rtf")));
    // Saved after the players' copy, so this also shows that making that copy took nothing out of
    // the pane's document.
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("Dock.rtf"))).toStdString(),
              rtfOfRun(run, kSecretScenesSeed));
    const auto readBack = readBackWithUnrtf(fileName);
    if (!readBack)
        GTEST_SKIP() << kInstallUnrtf;
    // unrtf sets the heading's tabs out in no-break spaces: blanks of any kind count as one.
    const auto blanksAsOne = [](std::vector<Paragraph> paragraphs) {
        // simplified() also trims both ends of a run and turns tabs and no-break spaces into plain
        // blanks. Expected and read paragraphs both go through it, so the comparison is even,
        // though blind to such differences.
        for (Paragraph& paragraph : paragraphs)
            for (TextRun& piece : paragraph.runs)
                piece.text = QString::fromStdString(piece.text).simplified().toStdString();
        return asShown(paragraphs);
    };
    const std::vector<Paragraph> shown = blanksAsOne(expected), read = blanksAsOne(*readBack);
    // The loop below indexes both vectors by the same i, so a difference in length has to end the
    // test first.
    ASSERT_EQ(read.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(read[i], shown[i]) << ::testing::PrintToString(read[i]) << " read, not "
                                     << ::testing::PrintToString(shown[i]);
}

TEST(SaveList, APlayersLineEndsInABlankOnlyWhereTheGameMastersDoes)
{
    // The City of the Dead, where a sleeper's secret follows a blank: "Sleeping adventurer "
    // and then what he really is. Saved, copied and printed as the command line writes it.
    const std::vector<std::string> arguments = {"scenes",   "--ward", "dead",    "--time", "evening",
                                                "--season", "summer", "--count", "300"};
    // The pane's settings are parsed from the very arguments that commandLine uses, so the two
    // runs cannot drift apart when an argument is changed.
    const core::Settings settings = roll::parseArguments(arguments).settings;
    Pane pane;
    pane.fill([&settings](core::OutputDocument& document,
                          core::Dice& dice) { streetscene::run(document, settings, dice); },
              5);
    const auto commandLine = [&arguments](const char* format) {
        // Works on a copy, since the shared arguments are needed again for the next format.
        std::vector<std::string> players = arguments;
        players.insert(players.end(), {"--format", format, "--players"});
        roll::StringSink out;
        roll::writeList(roll::parseArguments(players), 5, out);
        return out.text();
    };

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("dead (players).rtf"));
    saveRtf(pane.document(), fileName, Copy::Players);
    EXPECT_EQ(readFile(fileName).toStdString(), commandLine("rtf"));
    const QString copied = playersCopy(pane.document())->toPlainText();
    EXPECT_EQ(copied.toStdString(), commandLine("text"));

    // toPlainText puts a line feed between blocks, so entry i is the same line in both lists. That
    // holds only as long as taking out a secret never takes out a line, hence the equal sizes
    // asked for below.
    const QStringList gameMasters = pane.document().toPlainText().split(u'\n');
    const QStringList players = copied.split(u'\n');
    ASSERT_EQ(players.size(), gameMasters.size());
    int dead = 0;
    for (qsizetype i = 0; i < players.size(); ++i) {
        dead += gameMasters[i].endsWith(QStringLiteral(" (This NPC is actually dead!)")) ? 1 : 0;
        // A line whose full text ends in "(This NPC is actually dead!)" does not end in a blank,
        // so its players' line must not either: "Sleeping adventurer" has to lose the blank that
        // stood before the secret. Lines with a blank at the end already are left out.
        if (!gameMasters[i].endsWith(u' ')) {
            EXPECT_FALSE(players[i].endsWith(u' ')) << i << ": " << gameMasters[i].toStdString();
        }
    }
    EXPECT_GT(dead, 0) << "no sleeper is dead in this list";
}

// The mark goes before the last ending of the file's own name: "session 3.notes.rtf" keeps
// ".notes" in front of it. A dot in a folder's name or at the start of ".hidden" opens no ending,
// and a name without an ending is given none.
TEST(SaveList, APlayersCopyIsOfferedUnderTheGameMastersNameMarkedForThePlayers)
{
    const struct {
        const char* name;
        const char* offered;
    } cases[] = {
        {"/home/gm/Dock.rtf", "/home/gm/Dock (players).rtf"},
        {"/home/gm/Dock", "/home/gm/Dock (players)"},
        {"/home/gm/session 3.notes.rtf", "/home/gm/session 3.notes (players).rtf"},
        {"/home/gm/old.lists/Dock", "/home/gm/old.lists/Dock (players)"},
        {"/home/gm/.hidden", "/home/gm/.hidden (players)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playersName(QString::fromUtf8(c.name)).toStdString(), c.offered) << c.name;
}

TEST(SaveList, APlayersCopyIsToAskOnlyBeforeReplacingAFileThatHoldsAListWithSecrets)
{
    QTemporaryDir folder;
    const Generator secretDock = [](core::OutputDocument& document, core::Dice& dice) {
        streetscene::run(document, secretScenes("20"), dice);
    };
    // The full file with the lines' data, used whole, cut in half and as the text handed to the
    // FIFO.
    const std::string gm = rtfOfRun(secretDock, kSecretScenesSeed);
    const auto json = [](std::vector<std::string> arguments) {
        roll::StringSink out;
        roll::writeList(roll::parseArguments(arguments), kSecretScenesSeed, out);
        return out.text();
    };
    const std::vector<std::string> dock{"scenes",    "--ward",  "dock", "--season", "summer",
                                        "--add-one", "--count", "20",   "--format", "json"};
    std::vector<std::string> dockPlayers = dock;
    dockPlayers.push_back("--players");
    Pane players;
    players.fill(secretDock, kSecretScenesSeed);
    saveRtf(players.document(), folder.filePath(QStringLiteral("players.rtf")), Copy::Players);

    // The bytes decide, not the file's name, which is target.rtf in each case. The same words
    // about a thief count inside Rich Text and do not count in a plain text file.
    const struct {
        const char* name;
        std::string bytes;
        bool holds;
    } cases[] = {
        {"the game master's list", gm, true},
        {"a list without secrets", rtfOfRun(pickpockets("3"), 1), false},
        {"a list saved again elsewhere, its thieves in it", "{\\rtf1\\ansi Beggar (Thief level 3)\\par\n}",
         true},
        {"plain lines without them", "{\\rtf1\\ansi Beggar\\par\n}", false},
        {"the command line's JSON", json(dock), true},
        {"the command line's players' JSON", json(dockPlayers), false},
        // Nobody can tell what a damaged list of the program's own held.
        {"the game master's list cut short", gm.substr(0, gm.size() / 2), true},
        {"the command line's JSON cut short", json(dock).substr(0, 300), true},
        {"Rich Text the program does not read", "{\\rtf1\\ansi A map:{\\pict\\pngblip 89504e47}\\par\n}",
         false},
        {"a text file", "Beggar (Thief level 3)\n", false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        const QString file = folder.filePath(QStringLiteral("target.rtf"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The length is passed along, so the bytes are written as they are and would not stop at a
        // zero byte.
        out.write(c.bytes.data(), qsizetype(c.bytes.size()));
        // Closed before the question is put, because QFile buffers what it writes and holdsSecrets
        // opens the file by its name.
        out.close();
        EXPECT_EQ(holdsSecrets(file), c.holds) << c.name;
    }
    EXPECT_FALSE(holdsSecrets(folder.filePath(QStringLiteral("players.rtf")))) << "a players' copy";
    EXPECT_FALSE(holdsSecrets(folder.filePath(QStringLiteral("missing.rtf"))));
    EXPECT_FALSE(holdsSecrets(folder.path())) << "a folder";
    // The FIFO is given text full of secrets and the answer is still no, since a save into a FIFO
    // replaces no list. A plain open for reading would wait for a writer, so no reader may have
    // turned up at the other end.
    const Fifo fifo(folder.filePath(QStringLiteral("fifo.rtf")).toStdString(), gm);
    ASSERT_TRUE(fifo.made());
    EXPECT_FALSE(holdsSecrets(QString::fromStdString(fifo.path())));
    EXPECT_EQ(fifo.readers(), 0) << "the FIFO was waited on";
}

TEST(SaveList, AnEmptyPaneReplacesAnOldFileWithARtfFileWithoutText)
{
    Pane pane;
    // A QTextDocument without text still has one empty block; the pane has to count that as no
    // paragraph at all, or the file would hold a blank line.
    EXPECT_TRUE(paragraphsOf(pane.document()).empty());
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("list.rtf"));
    // An older file is put there first, so that a save that skipped an empty pane would leave its
    // text behind and fail the comparison.
    writeFile(fileName, "an older list");
    saveRtf(pane.document(), fileName);
    std::string empty;
    // A writer that is given no line and finished at once yields exactly what an empty list should
    // look like on disk.
    core::RtfWriter writer([&empty](std::string_view bytes) { empty += bytes; }, true);
    writer.finish();
    EXPECT_EQ(readFile(fileName).toStdString(), empty);
    const auto readBack = readBackWithUnrtf(fileName);
    if (!readBack)
        GTEST_SKIP() << kInstallUnrtf;
    EXPECT_TRUE(readBack->empty());
}

TEST(SaveList, AFolderThatDoesNotExistIsReportedAndNothingIsWritten)
{
    Pane pane;
    // The pane holds a list, so the save has something to write and the error can come from the
    // target alone.
    pane.fill(pickpockets("1"), 3);
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("missing/list.rtf"));
    try {
        saveRtf(pane.document(), fileName);
        FAIL() << "saved into a folder that does not exist";
    } catch (const core::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + fileName.toStdString());
    }
    // Neither the missing folder nor a temporary file beside it may have been made on the way to
    // the error.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(SaveList, EveryKindOfTargetIsSavedByTheOneRuleForOutputFiles)
{
    Pane pane;
    pane.fill(pickpockets("2"), 8);
    const std::string rtf = rtfOfRun(pickpockets("2"), 8);
    const QByteArray old = "{\\rtf1 the list saved last time}";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // lstat looks at a symbolic link itself and not at what it points to, so a link replaced by a
    // regular file shows as a change of kind. The mask keeps the file type and drops the
    // permissions; 0 stands for a name that is not there.
    const auto kindOf = [](const QString& name) {
        struct stat status {};
        return ::lstat(QFile::encodeName(name).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
    };
    QByteArray fromFifo;
    // Started by the FIFO's make and joined by its check. Both lambdas reach it and fromFifo by
    // reference, so the two are declared before the table.
    std::thread reader;
    const struct {
        const char* name;
        std::function<QString()> make;
        const char* error; // NAME for the name given; empty when the save succeeds
        std::function<void(const QString&)> check;
    } cases[] = {
        {"/dev/null", [] { return QStringLiteral("/dev/null"); }, "", {}},
        {"/dev/full", [] { return QStringLiteral("/dev/full"); }, "Failed to Save Stream", {}},
        {"a FIFO with a reader",
         [&] {
             const QString fifo = folder.filePath(QStringLiteral("pipe.rtf"));
             EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             // The reader has to be on its way before the save, because opening a FIFO for writing
             // waits for one. The thread copies the name, as the local string is gone once make
             // returns.
             reader = std::thread([&fromFifo, fifo] { fromFifo = readFile(fifo); });
             return fifo;
         },
         "",
         [&](const QString&) {
             // Joined before fromFifo is looked at: until then the other thread may still be
             // writing it, and destroying a thread that was not joined would end the program.
             reader.join();
             EXPECT_EQ(fromFifo.toStdString(), rtf);
         }},
        {"a symbolic link",
         [&] {
             writeFile(folder.filePath(QStringLiteral("real.rtf")), old);
             // The link holds a relative name, which is resolved from the link's own folder. The
             // new text must arrive in real.rtf, while the check of the kind shows that link.rtf
             // is still a link.
             QFile::link(QStringLiteral("real.rtf"), folder.filePath(QStringLiteral("link.rtf")));
             return folder.filePath(QStringLiteral("link.rtf"));
         },
         "",
         [&](const QString&) {
             EXPECT_EQ(readFile(folder.filePath(QStringLiteral("real.rtf"))).toStdString(), rtf);
         }},
        {"a read-only file",
         [&] {
             const QString name = folder.filePath(QStringLiteral("kept.rtf"));
             writeFile(name, old);
             // Renaming a new file over this one would need rights to the folder alone, so the
             // refusal shows that the file's own mode is respected. Its old text has to be
             // untouched.
             QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return name;
         },
         "Cannot create file NAME (Permission denied)",
         [&](const QString& name) { EXPECT_EQ(readFile(name), old); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = c.make();
        const auto kind = kindOf(name);
        // Listed after make has put its files there and before the save, so whatever is new
        // afterwards came from the save. QDir::System is needed for the FIFO to be listed,
        // QDir::Hidden for a temporary whose name starts with a dot.
        const QStringList before =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        std::string error;
        try {
            saveRtf(pane.document(), name);
        } catch (const core::Error& failed) {
            error = failed.what();
        }
        // A save that succeeds leaves error empty, which matches the empty text in the table; NAME
        // is filled in here because the folder's path is known only at run time.
        EXPECT_EQ(QString::fromStdString(error),
                  QString::fromUtf8(c.error).replace(QStringLiteral("NAME"), name));
        EXPECT_EQ(kindOf(name), kind) << "the target changed its kind";
        // The two device cases have no check, and calling an empty std::function would throw.
        if (c.check)
            c.check(name);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before)
            << "a temporary was left";
    }
}

TEST(SaveList, PastedControlCharactersAreKept)
{
    // Every control character a paste can bring into a line, and DEL; the line breaks are
    // paragraphs of their own and the tab has its own word (\tab).
    QString controls;
    // Starts at 1, so a zero character is not among them. Leaving out the three named above gives
    // 28 characters, and DEL makes 29.
    for (char16_t c = 1; c < 0x20; ++c)
        if (c != u'\n' && c != u'\r' && c != u'\t')
            controls += QChar(c);
    controls += QChar(0x7f);
    Pane pane;
    QTextCursor(pane.edit.document())
        .insertText(QStringLiteral("before") + controls + QStringLiteral("after"));
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("controls.rtf"));
    saveRtf(pane.document(), fileName);

    const auto byUnrtf = readBackWithUnrtf(fileName);
    // The skip ends the test, so without unrtf the reading by LibreOffice below is not made
    // either.
    if (!byUnrtf)
        GTEST_SKIP() << kInstallUnrtf;
    // One paragraph with one run means that no control character was taken for a line break or a
    // change of format.
    ASSERT_EQ(byUnrtf->size(), 1u);
    ASSERT_EQ(byUnrtf->front().runs.size(), 1u);
    EXPECT_EQ(QString::fromStdString(byUnrtf->front().runs.front().text),
              QStringLiteral("before") + controls + QStringLiteral("after"));

    // LibreOffice holds no C0 control character other than the tab in a document of its own,
    // so it drops those on reading; DEL and every character around them come back.
    const auto byLibreOffice = readBackWithLibreOffice(fileName);
    if (!byLibreOffice)
        GTEST_SKIP() << kInstallLibreOffice;
    // The line feed at the end is the paragraph's end as LibreOffice writes it out as text.
    EXPECT_EQ(*byLibreOffice, QStringLiteral("before") + QChar(0x7f) + QStringLiteral("after\n"));
}

// Lets files grow only to a few kilobytes, as a full disk would, for as long as it lives.
class FileSizeLimit {
public:
    // Acts on the whole process, so any other file written while it lives is bound as well. It
    // should live no longer than the one save it is meant for.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        // Starts from the old limits and lowers just the soft one. The hard limit stays, so the
        // destructor can raise the soft limit again without special rights.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit is lifted before the signal's handler is put back. The other way round, a write
    // past the limit in between could kill the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    // A constructor cannot fail a test by itself, so the user has to ask whether the limit took
    // hold; without it the save would simply succeed.
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_set = false;
};

TEST(SaveList, AWriteThatStopsPartWayIsReportedAndLeavesTheOldFileWhole)
{
    Pane pane;
    pane.fill(pickpockets("3000"), 5); // far more RTF than the limit lets through
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("list.rtf"));
    const QByteArray old = "{\\rtf1 the list saved last time}";
    writeFile(fileName, old);
    {
        // 8192 bytes are far less than the list needs, so writing fails after it has begun. The
        // block around it lifts the limit before the files are looked at.
        const FileSizeLimit limit(8192);
        ASSERT_TRUE(limit.set());
        try {
            saveRtf(pane.document(), fileName);
            ADD_FAILURE() << "a save that could not be written was taken as done";
        } catch (const core::Error& error) {
            EXPECT_STREQ(error.what(), "Failed to Save Stream");
        }
    }
    // The old text can be whole only if the new list was not written straight into the old file.
    EXPECT_EQ(readFile(fileName).toStdString(), old.toStdString());
    // One name and no other: hidden files are listed too, so a temporary with a leading dot would
    // show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.rtf"})
        << "the unfinished file was left behind";
}

} // namespace
