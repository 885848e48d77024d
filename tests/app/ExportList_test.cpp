// Export List... writes what vellmarch-roll writes: for a list rolled in the window the bytes
// the command line rolls with the same seed and settings (in JSON but for the seed and the
// count's text, which a list in the window does not have), and for a list opened from a file,
// or edited, what `vellmarch-roll convert` makes of the same list saved.

#include "app/ExportList.h"

#include "app/pane/ListHistory.h"
#include "app/pane/SaveList.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"
#include "streetscene/TableFile.h"
#include "Files.h"
#include "MainWindow.h"
#include "Modal.h"
#include "roll/Roll.h"
#include "SecretScenes.h"

#include <QAction>
#include <QFileDialog>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Rolls without tables of one's own, in the three-argument form that generate() is given.
void streetScenes(core::OutputDocument& document, const core::Settings& settings, core::Dice& dice)
{
    streetscene::run(document, settings, dice);
}

// The command line run in-process.
struct Rolled {
    int status;
    std::string out;
    std::string err;
};
Rolled rollWith(const std::vector<std::string>& arguments)
{
    // Output and errors are gathered in memory. The status is returned with them, so a test can
    // check it first and show the error text when a run fails.
    core::StringSink out, err;
    const int status = roll::rollMain(arguments, out, err);
    return {status, out.text(), err.text()};
}

// The format is given twice, as the value the export takes and as the word the command line takes
// after --format. The two must name the same format, or a comparison would set unlike outputs side
// by side.
struct Case {
    ExportFormat format;
    const char* option;
    Copy copy;
};
// Three formats in two copies give six cases, so the tests that loop over them compare the game
// master's and the players' copy in turn.
constexpr Case kCases[] = {
    {ExportFormat::Markdown, "markdown", Copy::GameMaster},
    {ExportFormat::Markdown, "markdown", Copy::Players},
    {ExportFormat::Text, "text", Copy::GameMaster},
    {ExportFormat::Text, "text", Copy::Players},
    {ExportFormat::Json, "json", Copy::GameMaster},
    {ExportFormat::Json, "json", Copy::Players},
};

// The command line's JSON of a rolled list without what the window's list cannot say: the
// seed and the count's text, both of which it must have said.
std::string withoutSeedAndCount(std::string json, std::uint64_t seed, const std::string& count)
{
    // Each key takes its leading comma with it, so cutting out ,"count":"3" leaves the members on
    // either side correctly separated.
    for (const std::string& key :
         {",\"seed\":\"" + std::to_string(seed) + '"', ",\"count\":\"" + count + '"'}) {
        const std::size_t at = json.find(key);
        // A missing key is a failure in itself: the command line must have written the seed and
        // count, not merely agree with the window once they are gone.
        EXPECT_NE(at, std::string::npos) << key;
        if (at != std::string::npos)
            json.erase(at, key.size());
    }
    return json;
}

// What the window is to export for what the command line wrote.
std::string expected(const Case& c, const std::string& written, std::uint64_t seed, const std::string& count)
{
    // Markdown and text are compared as written; the seed and count matter for JSON alone.
    return c.format == ExportFormat::Json ? withoutSeedAndCount(written, seed, count) : written;
}

// Takes its own copy of the arguments, so one base list can be reused for every case without
// options piling up.
std::vector<std::string> withCase(std::vector<std::string> arguments, const Case& c)
{
    arguments.insert(arguments.end(), {"--format", c.option});
    if (c.copy == Copy::Players)
        arguments.push_back("--players");
    return arguments;
}

std::string trace(const Case& c)
{
    return std::string(c.option) + (c.copy == Copy::Players ? " players" : " game master");
}

// Starts a test from a freshly rolled list of three scenes and gives it a folder for the files it
// writes.
class ExportListTest : public GeneratedListTest {
protected:
    void SetUp() override
    {
        GeneratedListTest::SetUp();
        // The count and seed here are repeated in the command line's arguments in the first test.
        // Change one without the other and the two lists no longer match.
        generate(streetScenes, secretScenes("3"), kSecretScenesSeed);
    }
    void TearDown() override { rejectOpenDialogs(); }

    // Writes the list as it stands at the call, edits included, and returns the path for convert
    // or openFiles to read.
    std::string saved()
    {
        const std::string file = (folder / "list.rtf").string();
        saveRtf(document(), QString::fromStdString(file));
        return file;
    }

    Folder folder{"export"};
};

TEST_F(ExportListTest, ARolledListIsWhatTheCommandLineRollsWithTheSameSeedAndSettings)
{
    // These arguments spell out the settings that secretScenes("3") gives the window; they have to
    // agree for the bytes to be equal.
    const std::vector<std::string> roll{
        "scenes",    "--ward",  "dock", "--season", "summer",
        "--add-one", "--count", "3",    "--seed",   std::to_string(kSecretScenesSeed)};
    for (const Case& c : kCases) {
        const Rolled rolled = rollWith(withCase(roll, c));
        ASSERT_EQ(rolled.status, 0) << rolled.err;
        EXPECT_EQ(exportedList(document(), c.format, c.copy), expected(c, rolled.out, kSecretScenesSeed, "3"))
            << trace(c);
    }
    // Guards the comparisons above: if the list held no secret, both copies would be alike and a
    // players' export that hid nothing would still pass.
    EXPECT_NE(exportedList(document(), ExportFormat::Text, Copy::Players),
              exportedList(document(), ExportFormat::Text, Copy::GameMaster))
        << "the list holds no secret";

    // The JSON opens again alive, and exports again as it was.
    const std::string json = exportedList(document(), ExportFormat::Json, Copy::GameMaster);
    const std::string file = (folder / "list.json").string();
    exportList(document(), QString::fromStdString(file), ExportFormat::Json, Copy::GameMaster);
    EXPECT_EQ(readFile(file), json);
    form->openFiles({QString::fromStdString(file)});
    // Two entries, the rolled list and the opened one, show that the file was really opened.
    // Otherwise the next line would compare the first list with itself.
    ASSERT_EQ(form->history().size(), 2u);
    EXPECT_EQ(exportedList(document(), ExportFormat::Json, Copy::GameMaster), json);
    // The players' copy made from the reopened file must still match the command line's, so the
    // JSON has to keep what marks a secret.
    const Case players{ExportFormat::Json, "json", Copy::Players};
    EXPECT_EQ(exportedList(document(), ExportFormat::Json, Copy::Players),
              expected(players, rollWith(withCase(roll, players)).out, kSecretScenesSeed, "3"));
}

TEST_F(ExportListTest, AnEditedOrOpenedListIsWhatConvertMakesOfItSaved)
{
    // Blocks count from 0, so the words go in at the start of the fifth. From here the list is no
    // longer what was rolled, and convert on the saved file becomes the measure.
    QTextCursor cursor(document().findBlockByNumber(4));
    cursor.insertText(QStringLiteral("Typed by the game master: "));
    // Saved after the edit, so that convert reads the typed words too.
    const std::string file = saved();
    for (const Case& c : kCases) {
        const Rolled converted = rollWith(withCase({"convert", file}, c));
        ASSERT_EQ(converted.status, 0) << converted.err;
        EXPECT_EQ(exportedList(document(), c.format, c.copy), converted.out) << "edited, " << trace(c);
    }
    form->openFiles({QString::fromStdString(file)});
    ASSERT_EQ(form->history().size(), 2u);
    for (const Case& c : kCases) {
        const Rolled converted = rollWith(withCase({"convert", file}, c));
        EXPECT_EQ(exportedList(document(), c.format, c.copy), converted.out) << "opened, " << trace(c);
    }
    // Plain lines (a players' copy carries no data): the run is read from the heading.
    const std::string plain = (folder / "plain.rtf").string();
    // Another kind of list and another ward than the fixture's, so the ward found in the JSON
    // below cannot have been left over from the earlier list.
    ASSERT_EQ(rollWith({"pockets", "--ward", "sea", "--seed", "4", "--format", "rtf", "--players", "--output",
                        plain})
                  .status,
              0);
    form->openFiles({QString::fromStdString(plain)});
    ASSERT_EQ(form->history().size(), 3u);
    for (const Case& c : kCases) {
        const Rolled converted = rollWith(withCase({"convert", plain}, c));
        EXPECT_EQ(exportedList(document(), c.format, c.copy), converted.out) << "plain lines, " << trace(c);
    }
    EXPECT_NE(exportedList(document(), ExportFormat::Json, Copy::GameMaster).find("\"ward\":\"sea\""),
              std::string::npos);
}

// Rolls straight into the window's document with a table read from a file, and compares the JSON
// with a command line given the same file, seed and settings.
TEST_F(ExportListTest, AListFromATableOfOnesOwnCarriesItsTableAsTheCommandLineWritesIt)
{
    const std::string table = (folder / "dock.txt").string();
    writeFile(table, "ward: dock\n[day]\nMy smuggler{secret  (Thief level 2)}\n[any]\nMy sailor\n");
    streetscene::StreetTables tables;
    // The table is parsed under the same path that --table is given below, so both sides know it
    // by one name.
    tables.load({streetscene::parseTable(readFile(table), table)});
    core::Settings settings = secretScenes("4");
    constexpr std::uint64_t kSeed = 11;
    core::SeededDice dice(kSeed);
    streetscene::run(form->document(), settings, dice, tables);
    form->document().flush();

    for (const Case& c : kCases) {
        // Only the two JSON cases are compared; they are where the table itself is expected to
        // appear.
        if (c.format != ExportFormat::Json)
            continue;
        const Rolled rolled =
            rollWith(withCase({"scenes", "--ward", "dock", "--season", "summer", "--add-one", "--count", "4",
                               "--seed", std::to_string(kSeed), "--table", table},
                              c));
        ASSERT_EQ(rolled.status, 0) << rolled.err;
        const std::string exported = exportedList(document(), c.format, c.copy);
        EXPECT_EQ(exported, expected(c, rolled.out, kSeed, "4")) << trace(c);
        // Both sides are truth values: the secret must be absent exactly when the copy is the
        // players'. For the game master it is found, so false equals false. The next line asks the
        // same of the table.
        EXPECT_EQ(exported.find("Thief level 2") == std::string::npos, c.copy == Copy::Players) << trace(c);
        EXPECT_EQ(exported.find("\"tables\"") == std::string::npos, c.copy == Copy::Players) << trace(c);
    }
}

// Replaces the whole text, heading included, so nothing is left that tells which run the list came
// from.
TEST_F(ExportListTest, JsonOfLinesThatKnowNoRunIsRefusedAndWritesNothing)
{
    QTextCursor cursor(&document()); // the whole list typed over
    cursor.select(QTextCursor::Document);
    cursor.insertText(QStringLiteral("Notes of my own"));
    const std::string target = (folder / "notes.json").string();
    try {
        exportList(document(), QString::fromStdString(target), ExportFormat::Json, Copy::GameMaster);
        // Reached only if the export did not throw, so that silence counts as a failure.
        ADD_FAILURE() << "no error";
    } catch (const core::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  target + ": its heading names no list of the program's, which its JSON must say");
    }
    // The refusal must come before a file is made: not even an empty notes.json may stay behind.
    EXPECT_EQ(folder.names(), std::set<std::string>{}) << "a file was left";
    // The same lines still export as text, which needs no run, so the refusal concerns JSON and
    // not the list.
    EXPECT_EQ(exportedList(document(), ExportFormat::Text, Copy::GameMaster), "Notes of my own\n");
}

// Drives both export actions through the real dialog. A bare name gets the suffix of the chosen
// type, notes becoming notes.md, while handout.text keeps the suffix it has, although the filter
// says *.txt.
TEST_F(ExportListTest, TheDialogsFileTypeChoosesTheFormatAndCompletesTheName)
{
    const struct {
        QAction* action;
        const char* filter;
        const char* name;
        const char* written;
        ExportFormat format;
        Copy copy;
    } cases[] = {
        {form->exportListAction(), "Markdown (*.md)", "notes", "notes.md", ExportFormat::Markdown,
         Copy::GameMaster},
        {form->exportListAction(), "Text (*.txt)", "plain", "plain.txt", ExportFormat::Text,
         Copy::GameMaster},
        {form->exportPlayersAction(), "Text (*.txt)", "handout.text", "handout.text", ExportFormat::Text,
         Copy::Players},
        {form->exportPlayersAction(), "JSON (*.json)", "tabletop", "tabletop.json", ExportFormat::Json,
         Copy::Players},
    };
    for (const auto& c : cases) {
        // Chosen before the dialog shows: shown, its name field has the focus, which Qt's
        // selectFile leaves alone.
        QFileDialog* dialog = form->ExportDialog1();
        EXPECT_EQ(dialog->nameFilters(), exportNameFilters());
        dialog->selectNameFilter(QString::fromLatin1(c.filter));
        dialog->selectFile(QString::fromStdString((folder / c.name).string()));
        // The answer is arranged before the action is triggered, because the trigger does not
        // return until the modal dialog has been dealt with.
        answerModal<QFileDialog>([&](QFileDialog& shown) {
            // The dialog shown must be the one prepared above, or the chosen filter and name would
            // not count.
            EXPECT_EQ(&shown, dialog);
            // accept() is protected in QFileDialog but public in QDialog. The call through the
            // base still runs the file dialog's own version, since the function is virtual.
            static_cast<QDialog&>(shown).accept();
        });
        c.action->trigger();
        EXPECT_EQ(readFile((folder / c.written).string()), exportedList(document(), c.format, c.copy))
            << c.name;
    }
}

TEST_F(ExportListTest, AFileThatCannotBeWrittenIsReportedAsTheSaveReportsIt)
{
    // The folder "none" is never made, so the file cannot be created whatever rights the test runs
    // with.
    const QString target = QString::fromStdString((folder / "none" / "list.md").string());
    try {
        exportList(document(), target, ExportFormat::Markdown, Copy::GameMaster);
        ADD_FAILURE() << "no error";
    } catch (const core::Error& error) {
        // The message must match to the letter, with the full path at its end.
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + target.toStdString());
    }
}

} // namespace
