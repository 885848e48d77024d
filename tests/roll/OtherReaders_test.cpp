// A saved list as other programs read it: LibreOffice and AbiWord see the same text, sizes and
// colours whether or not the file carries the list's data, and a list LibreOffice saved again
// (dropping the data) opens as the same lines.

#include "roll/Roll.h"

#include "app/core/Error.h"
#include "app/core/ListData.h"
#include "app/core/RtfWriter.h"
#include "streetscene/StreetTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace roll {
namespace {

namespace fs = std::filesystem;

bool installed(const char* program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "vellmarch-readers-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

void write(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file converted by LibreOffice (a --convert-to filter) or AbiWord (a --to format), as
// the converted file's bytes; empty when the conversion failed.
std::string converted(const char* tool, const fs::path& file, const std::string& to, const std::string& extension)
{
    const fs::path folder = file.parent_path() / ("out-" + std::string(tool) + "-" + extension);
    fs::create_directories(folder);
    const fs::path out = folder / (file.stem().string() + "." + extension);
    std::string command;
    if (std::string(tool) == "soffice")
        command = "soffice -env:UserInstallation=file://" + (file.parent_path() / "profile").string() +
                  " --headless --convert-to '" + to + "' --outdir '" + folder.string() + "' '" + file.string() + "'";
    else
        command = "abiword --to=" + to + " -o '" + out.string() + "' '" + file.string() + "'";
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    return contents(out);
}

// Paragraphs as lines to compare, so that a difference shows as text.
std::vector<std::string> shown(const std::vector<core::Paragraph>& paragraphs)
{
    std::vector<std::string> lines;
    for (const core::Paragraph& paragraph : paragraphs) {
        std::string line = std::to_string(paragraph.size) + "/" + std::to_string(int(paragraph.colour)) + ":";
        for (const core::TextRun& run : paragraph.runs)
            line += " [" + std::to_string(run.size) + "/" + std::to_string(int(run.colour)) + " " + run.text + "]";
        lines.push_back(line);
    }
    return lines;
}

std::string rolled(const std::vector<std::string>& arguments)
{
    StringSink sink;
    writeList(parseArguments(arguments), 7, sink);
    return sink.text();
}

// Lists with every size and colour the program writes, secrets, and a table of one's own.
std::vector<std::string> savedLists(const fs::path& folder)
{
    write(folder / "dock.txt", "ward: dock\n[any]\nMy smuggler{secret  (works for {{the}} Harbourmaster)}\n"
                               "Porter \xc3\xa9 \\ with a crate\n");
    return {rolled({"pockets", "--ward", "castle", "--count", "6", "--format", "rtf"}),
            rolled({"scenes", "--ward", "dead", "--time", "evening", "--count", "6", "--format", "rtf"}),
            rolled({"scenes", "--ward", "dock", "--count", "3", "--format", "rtf", "--table",
                    (folder / "dock.txt").string()})};
}

TEST(OtherReaders, SeeTheSameTextSizesAndColoursWithOrWithoutTheListsData)
{
    const bool office = installed("soffice"), abiword = installed("abiword");
    if (!office && !abiword)
        GTEST_SKIP() << "neither LibreOffice (Debian package libreoffice-writer-nogui) nor AbiWord (abiword) "
                        "is installed: the saved files were not read by another program";
    Folder work;
    int list = 0;
    for (const std::string& master : savedLists(work.path())) {
        SCOPED_TRACE("list " + std::to_string(++list));
        const core::ListFile read = core::readListFile(master, "list.rtf");
        ASSERT_TRUE(read.alive);
        const std::string plain = core::toRtf(read.paragraphs);
        ASSERT_NE(plain, master);
        const fs::path withData = work.path() / ("data" + std::to_string(list)) / "list.rtf";
        const fs::path without = work.path() / ("plain" + std::to_string(list)) / "list.rtf";
        fs::create_directories(withData.parent_path());
        fs::create_directories(without.parent_path());
        write(withData, master);
        write(without, plain);
        std::vector<std::tuple<const char*, std::string, std::string>> conversions;
        if (office)
            conversions.insert(conversions.end(),
                               {{"soffice", "txt:Text (encoded):UTF8", "txt"}, {"soffice", "html", "html"}});
        if (abiword)
            conversions.insert(conversions.end(), {{"abiword", "txt", "txt"}, {"abiword", "html", "html"}});
        for (const auto& [tool, to, extension] : conversions) {
            SCOPED_TRACE(std::string(tool) + " " + extension);
            const std::string seen = converted(tool, withData, to, extension);
            EXPECT_EQ(seen, converted(tool, without, to, extension));
            const std::string& title = read.paragraphs.at(0).runs.at(0).text;
            if (extension == "txt") { // HTML may break a line where it likes
                EXPECT_NE(seen.find(title), std::string::npos) << title << " not in " << seen.substr(0, 300);
            }
            for (const char* data : {"vmline", "vmrun", "vellmarchlist", "ward: dock", "[any]"})
                EXPECT_EQ(seen.find(data), std::string::npos) << data;
        }
    }
    if (!office || !abiword)
        GTEST_SKIP() << (office ? "AbiWord (Debian package abiword)" : "LibreOffice (libreoffice-writer-nogui)")
                     << " is not installed: the files were read by one other program only";
}

TEST(OtherReaders, AListSavedAgainByLibreOfficeOpensWithTheSameTextSizesAndColours)
{
    if (!installed("soffice"))
        GTEST_SKIP() << "LibreOffice is not installed (Debian package libreoffice-writer-nogui): the list was "
                        "not saved again by it";
    Folder work;
    int list = 0;
    for (const std::string& master : savedLists(work.path())) {
        SCOPED_TRACE("list " + std::to_string(++list));
        const fs::path file = work.path() / ("list" + std::to_string(list) + ".rtf");
        write(file, master);
        const std::string resaved = converted("soffice", file, "rtf", "rtf");
        ASSERT_FALSE(resaved.empty());
        const core::ListFile original = core::readListFile(master, "list.rtf");
        core::ListFile again = core::readListFile(resaved, "again.rtf");
        EXPECT_FALSE(again.alive);
        // Two things LibreOffice does to any RTF it reads, with the list's data or without: it
        // keeps a run of blanks as blanks each after a six-per-em space, and it gives the last
        // paragraph, when it is a blank line, its own default format.
        for (core::Paragraph& paragraph : again.paragraphs)
            for (core::TextRun& run : paragraph.runs)
                for (std::size_t at; (at = run.text.find("\xe2\x80\x86")) != std::string::npos;)
                    run.text.erase(at, 3);
        ASSERT_EQ(again.paragraphs.size(), original.paragraphs.size());
        if (again.paragraphs.back().runs.empty() && original.paragraphs.back().runs.empty())
            again.paragraphs.back() = original.paragraphs.back();
        const std::vector<std::string> read = shown(again.paragraphs), expected = shown(original.paragraphs);
        ASSERT_EQ(read.size(), expected.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], expected[i]) << "line " << i + 1;
    }
}

} // namespace
} // namespace roll
