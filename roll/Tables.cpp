#include "roll/Tables.h"

#include "app/core/Error.h"
#include "app/core/OutputFile.h"
#include "roll/Roll.h"
#include "streetscene/TableFile.h"
#include "streetscene/WardTables.h"

#include <filesystem>
#include <system_error>

namespace roll {

namespace {

constexpr core::Ward kWards[] = {core::Ward::North,        core::Ward::Sea,      core::Ward::Dock,
                                 core::Ward::Trades,       core::Ward::Southern, core::Ward::Castle,
                                 core::Ward::CityOfTheDead};

} // namespace

TablesOptions parseTablesArguments(const std::vector<std::string>& arguments)
{
    TablesOptions options;
    bool checking = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--export" || word.starts_with("--export=")) {
            if (options.exportTo || checking)
                throw UsageError("tables takes one of --export DIR and --check FILE...");
            std::string folder =
                word.size() > 8 ? word.substr(9) : (i + 1 < arguments.size() ? arguments[++i] : "");
            if (folder.empty())
                throw UsageError("option '--export' needs a folder");
            options.exportTo = std::move(folder);
        } else if (word == "--check") {
            if (options.exportTo || checking)
                throw UsageError("tables takes one of --export DIR and --check FILE...");
            checking = true;
        } else if (checking && !word.starts_with("--")) {
            options.check.push_back(word);
        } else {
            throw UsageError("unknown option '" + word +
                             "' for tables (accepted: --export DIR, --check FILE...)");
        }
    }
    if (checking && options.check.empty())
        throw UsageError("option '--check' needs at least one file");
    if (!options.exportTo && !checking)
        throw UsageError("tables needs --export DIR or --check FILE...");
    return options;
}

std::vector<std::string> exportTables(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw core::Error("Cannot create folder " + folder + " (" + error.message() + ")");
    std::vector<std::string> written;
    for (const core::Ward ward : kWards) {
        const std::string path = (std::filesystem::path(folder) / streetscene::tableFileName(ward)).string();
        core::OutputFile file(path);
        file.write(streetscene::writeTable(streetscene::wardTable(ward), ward));
        file.commit();
        written.push_back(path);
    }
    return written;
}

int runTables(const TablesOptions& options, Sink& standardOutput, Sink& standardError)
{
    int status = 0;
    if (options.exportTo) {
        try {
            for (const std::string& path : exportTables(*options.exportTo))
                standardOutput.write(path + "\n");
        } catch (const core::Error& error) {
            standardError.write("vellmarch-roll: " + core::reportText(error.what()) + "\n");
            status = 1;
        }
    }
    for (const std::string& path : options.check) {
        try {
            const auto table = streetscene::readTable(path);
            standardOutput.write(path + ": ward " + std::string(streetscene::wardKey(table->ward())) + ", " +
                                 std::to_string(table->dayRows()) + " rows by day only, " +
                                 std::to_string(table->anyRows()) + " at any hour, " +
                                 std::to_string(table->nightRows()) + " by night only\n");
        } catch (const streetscene::TableError& error) {
            standardError.write(std::string(error.what()) + "\n");
            status = 1;
        }
    }
    standardOutput.flush();
    standardError.flush();
    return status;
}

} // namespace roll
