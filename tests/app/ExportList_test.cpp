// Export List... writes what vellmarch-roll writes: for a list rolled in the window the bytes
// the command line rolls with the same seed and settings, and for a list opened from a file,
// or edited, what `vellmarch-roll convert` makes of the same list saved.

#include "app/ExportList.h"

#include "app/pane/ListHistory.h"
#include "app/pane/SaveList.h"
#include "streetscene/StreetSceneRun.h"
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
    core::StringSink out, err;
    const int status = roll::rollMain(arguments, out, err);
    return {status, out.text(), err.text()};
}

struct Case {
    ExportFormat format;
    const char* option;
    Copy copy;
};
constexpr Case kCases[] = {
    {ExportFormat::Markdown, "markdown", Copy::GameMaster},
    {ExportFormat::Markdown, "markdown", Copy::Players},
    {ExportFormat::Text, "text", Copy::GameMaster},
    {ExportFormat::Text, "text", Copy::Players},
};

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

class ExportListTest : public GeneratedListTest {
protected:
    void SetUp() override
    {
        GeneratedListTest::SetUp();
        generate(streetScenes, secretScenes("3"), kSecretScenesSeed);
    }
    void TearDown() override { rejectOpenDialogs(); }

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
    const std::vector<std::string> roll{
        "scenes",    "--ward",  "dock", "--season", "summer",
        "--add-one", "--count", "3",    "--seed",   std::to_string(kSecretScenesSeed)};
    for (const Case& c : kCases) {
        const Rolled rolled = rollWith(withCase(roll, c));
        ASSERT_EQ(rolled.status, 0) << rolled.err;
        EXPECT_EQ(exportedList(document(), c.format, c.copy), rolled.out) << trace(c);
    }
    EXPECT_NE(exportedList(document(), ExportFormat::Text, Copy::Players),
              exportedList(document(), ExportFormat::Text, Copy::GameMaster))
        << "the list holds no secret";
}

TEST_F(ExportListTest, AnEditedOrOpenedListIsWhatConvertMakesOfItSaved)
{
    QTextCursor cursor(document().findBlockByNumber(4));
    cursor.insertText(QStringLiteral("Typed by the game master: "));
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
}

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
    };
    for (const auto& c : cases) {
        // Chosen before the dialog shows: shown, its name field has the focus, which Qt's
        // selectFile leaves alone.
        QFileDialog* dialog = form->ExportDialog1();
        EXPECT_EQ(dialog->nameFilters(), exportNameFilters());
        dialog->selectNameFilter(QString::fromLatin1(c.filter));
        dialog->selectFile(QString::fromStdString((folder / c.name).string()));
        answerModal<QFileDialog>([&](QFileDialog& shown) {
            EXPECT_EQ(&shown, dialog);
            static_cast<QDialog&>(shown).accept();
        });
        c.action->trigger();
        EXPECT_EQ(readFile((folder / c.written).string()), exportedList(document(), c.format, c.copy))
            << c.name;
    }
}

TEST_F(ExportListTest, AFileThatCannotBeWrittenIsReportedAsTheSaveReportsIt)
{
    const QString target = QString::fromStdString((folder / "none" / "list.md").string());
    try {
        exportList(document(), target, ExportFormat::Markdown, Copy::GameMaster);
        ADD_FAILURE() << "no error";
    } catch (const core::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + target.toStdString());
    }
}

} // namespace
