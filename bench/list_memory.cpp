// Peak memory of opening big list files, each opened in a process of its own (this program run
// again with --open) so that one file's peak does not hide the next one's:
//
//   vellmarch_list_memory [FOLDER]     writes the files into FOLDER (a temporary folder by
//                                      default), opens each and prints what it took
//
// The files are made here, never kept: a JSON of 3.7 M empty lines, an RTF of 3.8 M tiny table
// groups, and an RTF whose one table is most of the file, each some 250 MB. For each the
// opening's peak resident memory is given beside the file's size and what the list read keeps
// once the file's bytes are gone, the bound being four times the file plus that.

#include "app/core/Error.h"
#include "app/core/InputFile.h"
#include "app/core/ListData.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxFileBytes = 256u * 1024 * 1024; // as the window reads a list
constexpr double kMiB = 1024.0 * 1024.0;

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The child: reads the file as the window does, then the list; prints "PEAK_KIB KEPT_KIB WHAT".
int openOne(const std::string& path)
{
    std::string what = "opened";
    long kept = 0;
    {
        std::string bytes = core::readInputFile(path, kMaxFileBytes, core::ReadRule::RegularOnly);
        try {
            const core::ListFile list = core::readListFile(bytes, "file");
            what = "opened, " + std::to_string(list.paragraphs.size()) + " lines, " +
                   std::to_string(list.tables.size()) + " tables";
            std::string().swap(bytes);
            malloc_trim(0);
            kept = residentKiB();
        } catch (const core::Error& error) {
            what = std::string("refused: ") + error.what();
            std::string().swap(bytes);
            malloc_trim(0);
            kept = residentKiB();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << usage.ru_maxrss << ' ' << kept << ' ' << what.substr(0, 160) << std::endl;
    return 0;
}

void writeFile(const std::string& path, const std::function<void(std::ofstream&)>& write)
{
    std::ofstream out(path, std::ios::binary);
    write(out);
}

void jsonOfEmptyLines(std::ofstream& out)
{
    out << "{\"format\":\"vellmarch-list\",\"version\":1,\"kind\":\"scenes\",\"seed\":\"1\",\"players\":"
           "false,"
           "\"settings\":{\"ward\":\"north\",\"time\":\"morning\",\"season\":\"winter\",\"count\":\"5\","
           "\"add_one\":false},\"lines\":[";
    for (int i = 0; i < 3'700'000; ++i)
        out << (i == 0 ? "\n" : ",\n")
            << "{\"text\":\"\",\"size\":10,\"colour\":\"default\",\"role\":\"blank\","
               "\"secrets\":[]}";
    out << "\n]}\n";
}

constexpr const char* kRtfHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0 Comic Sans MS;}}\n"
                                 "{\\*\\vellmarchlist1}\n";

void rtfOfTinyTables(std::ofstream& out)
{
    out << kRtfHead;
    for (int i = 0; i < 3'800'000; ++i)
        out << "{\\*\\vmtable" << i << " t.txt\\'0award: dock\\'0a# a table no line names}\n";
    out << "{\\*\\vmrun scenes dock night summer 0}Beggar{\\*\\vmline element}\\par\n}";
}

void rtfOfOneHugeTable(std::ofstream& out)
{
    out << kRtfHead << "{\\*\\vmtable0 big.txt\\'0award: dock\\'0a";
    const std::string row = "# a comment in a table far too long for any table file\\'0a";
    for (std::size_t written = 0; written < 250'000'000; written += row.size())
        out << row;
    out << "}\n{\\*\\vmrun scenes dock night summer 0 t0}Beggar{\\*\\vmline element}\\par\n}";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--open")
        return openOne(argv[2]);
    namespace fs = std::filesystem;
    const bool ownFolder = argc < 2;
    const fs::path folder = ownFolder
                                ? fs::temp_directory_path() / ("vellmarch-memory-" + std::to_string(getpid()))
                                : fs::path(argv[1]);
    fs::create_directories(folder);
    struct File {
        const char* name;
        void (*write)(std::ofstream&);
    };
    const std::vector<File> files{{"empty-lines.json", jsonOfEmptyLines},
                                  {"tiny-tables.rtf", rtfOfTinyTables},
                                  {"huge-table.rtf", rtfOfOneHugeTable}};
    for (const File& file : files) {
        const std::string path = (folder / file.name).string();
        writeFile(path, file.write);
        const double size = double(fs::file_size(path)) / kMiB;
        std::fflush(stdout);
        int link[2];
        if (pipe(link) != 0)
            return 1;
        const pid_t child = fork();
        if (child == 0) {
            dup2(link[1], STDOUT_FILENO);
            close(link[0]);
            close(link[1]);
            execl("/proc/self/exe", argv[0], "--open", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(link[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = read(link[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, std::size_t(n));
        close(link[0]);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        long peak = 0, kept = 0;
        std::size_t used = 0;
        try {
            peak = std::stol(said, &used);
            said = said.substr(used);
            kept = std::stol(said, &used);
            said = said.substr(used + 1);
        } catch (const std::exception&) {
            said = "the child failed (status " + std::to_string(status) + "): " + said;
        }
        if (!said.empty() && said.back() == '\n')
            said.pop_back();
        std::printf("%-18s %7.1f MiB  peak %7.1f MiB (%.2fx the file)  kept %7.1f MiB  bound %7.1f MiB  %s\n",
                    file.name, size, double(peak) / 1024, double(peak) / 1024 / size, double(kept) / 1024,
                    4 * size + double(kept) / 1024, said.c_str());
        fs::remove(path);
    }
    if (ownFolder)
        fs::remove(folder);
    return 0;
}
