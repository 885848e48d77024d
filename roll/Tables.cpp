/*
 * Writes the built-in tables out as files and checks table files, printing a result for each.
 * exportTables gathers every path and text first, then looks for files in the way, and only then
 * writes the whole set in one call. runTables turns its outcome into printed paths or an error,
 * then goes through the files to check, reading each as an item or a street table. Both parts
 * share one exit status, which stays 1 after a failure caught in either.
 */
#include "roll/Tables.h"

#include "app/core/Error.h"
#include "app/core/OutputFile.h"
#include "app/core/TableText.h"
#include "pickpocket/ItemTableFile.h"
#include "pickpocket/PocketTables.h"
#include "roll/Roll.h"
#include "streetscene/TableFile.h"
#include "streetscene/WardTables.h"

#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace roll {

namespace {

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names, i = 1 puts a comma before the second and i = 2 puts "and" before the
        // last.
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

std::vector<std::string> exportTables(const std::string& folder, bool force)
{
    std::error_code error;
    // False without an error when the folder was there already, so made tells whether undoFolder
    // may remove it.
    const bool made = std::filesystem::create_directories(folder, error);
    if (error)
        throw core::Error("Cannot create folder " + folder + " (" + error.message() + ")");
    // A folder made here goes again when nothing comes into it.
    const auto undoFolder = [&] {
        // remove deletes a directory only when it is empty, and the error code keeps it from
        // throwing over the exception being handled.
        if (made)
            std::filesystem::remove(folder, error);
    };
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> there;
    const auto add = [&](const std::string& name, std::string text) {
        std::string path = (std::filesystem::path(folder) / name).string();
        struct stat status {};
        // lstat looks at the name itself, so a symbolic link counts as there even when its target
        // is missing.
        if (::lstat(path.c_str(), &status) == 0)
            there.push_back(path);
        // path is emptied by this move, so the copy into there has to come first.
        files.emplace_back(std::move(path), std::move(text));
    };
    // The order here is the order of the returned names: wards, common items, valuables.
    for (const core::WardNames& names : core::kWardNames)
        add(streetscene::tableFileName(names.value),
            streetscene::writeTable(streetscene::wardTable(names.value), names.value));
    add(pickpocket::itemTableFileName(pickpocket::ItemTableKind::Common),
        pickpocket::writeItemTable(pickpocket::kCommonItems));
    add(pickpocket::itemTableFileName(pickpocket::ItemTableKind::Valuables),
        pickpocket::writeItemTable(pickpocket::kValuables));
    // An edited table is the game master's work: it is not replaced unasked.
    if (!there.empty() && !force)
        throw core::Error(listed(there) + (there.size() == 1 ? " is" : " are") +
                          " there already: nothing was written (--force replaces " +
                          (there.size() == 1 ? "it" : "them") + ")");
    try {
        core::writeFilesTogether(files);
    } catch (...) {
        undoFolder();
        throw;
    }
    std::vector<std::string> written;
    for (auto& [path, text] : files)
        written.push_back(std::move(path));
    return written;
}

int runTables(const TablesOptions& options, Sink& standardOutput, Sink& standardError)
{
    int status = 0;
    if (options.exportTo) {
        try {
            // The loop's range is evaluated once, before the first pass, so no path is printed
            // unless the whole export succeeded.
            for (const std::string& path : exportTables(*options.exportTo, options.force))
                standardOutput.write(core::printable(path) + "\n");
        } catch (const core::Error& error) {
            standardError.write("vellmarch-roll: " + core::reportText(error.what()) + "\n");
            status = 1;
        }
    }
    for (const std::string& path : options.check) {
        // The try is inside the loop, so a faulty table sets the status and the next file is still
        // checked.
        try {
            // Read as cat reads: a check of <(...) or of a FIFO is a check like any other. The
            // text is read once and parsed as the kind its first line says.
            const std::string text = core::readTableText(path, core::ReadRule::AnyReadable);
            if (core::tableFileKind(text) == core::TableFileKind::Item) {
                const auto table = pickpocket::parseItemTable(text, path);
                standardOutput.write(
                    core::printable(path) + ": table " + std::string(pickpocket::namesOf(table->kind()).key) +
                    ", " + std::to_string(table->rowCount()) + " rows of " +
                    std::string(pickpocket::namesOf(table->kind()).name) + " over the d100\n");
                continue;
            }
            const auto table = streetscene::parseTable(text, path);
            standardOutput.write(
                core::printable(path) + ": ward " + std::string(core::namesOf(table->ward()).key) + ", " +
                std::to_string(table->dayRows()) + " rows by day only, " + std::to_string(table->anyRows()) +
                " at any hour, " + std::to_string(table->nightRows()) + " by night only\n");
        } catch (const core::TableError& error) {
            standardError.write(std::string(error.what()) + "\n");
            status = 1;
        }
    }
    standardOutput.flush();
    standardError.flush();
    return status;
}

} // namespace roll
