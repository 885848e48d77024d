/*
 * Carries out a run of the program, from its arguments to the exit status. rollMain parses,
 * answers help and version, passes the tables and convert commands on, and otherwise loads the
 * user's tables, settles the seed and has writeList roll into a file or standard output. writeList
 * picks the document for the format and lets the generator write into it with dice made from the
 * seed. Status 2 stands for a usage error and 1 for a core::Error during the work.
 */
#include "roll/Roll.h"

#include "app/core/Dice.h"
#include "app/core/Error.h"
#include "app/core/OutputFile.h"
#include "app/core/Version.h"
#include "pickpocket/PickpocketRun.h"
#include "roll/Convert.h"
#include "roll/JsonDocument.h"
#include "roll/RtfDocument.h"
#include "roll/StreamDocuments.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"

#include <memory>
#include <string_view>
#include <utility>

namespace roll {

namespace {

constexpr std::string_view kProgram = "vellmarch-roll";

} // namespace

// Sorts the files into street and item tables and refuses one of the wrong kind. The sets are
// filled only after every file has been parsed, so an error in the last file leaves no half-loaded
// result.
LoadedTables loadTables(const std::vector<std::string>& paths, List list, core::ReadRule rule)
{
    std::vector<std::shared_ptr<const streetscene::LoadedTable>> streets;
    std::vector<std::shared_ptr<const pickpocket::LoadedItemTable>> items;
    for (const std::string& path : paths) {
        const std::string text = core::readTableText(path, rule);
        // An item table belongs to pockets and a street table to scenes, so the test below throws
        // when exactly one of "is an item table" and "the command is pockets" holds.
        const bool item = core::tableFileKind(text) == core::TableFileKind::Item;
        // Refused before its rows are read: the kind is what the user has mistaken.
        if (item != (list == List::Pockets))
            throw core::TableError(
                path, core::firstContentLine(text), 1,
                item ? "an item table ('table:'), not a street table: pockets --table takes it"
                     : "a street table, not an item table ('table: common' or 'table: "
                       "valuables'): scenes --table takes it");
        if (item)
            items.push_back(pickpocket::parseItemTable(text, path));
        else
            streets.push_back(streetscene::parseTable(text, path));
    }
    LoadedTables tables;
    tables.streets.load(streets);
    tables.items.load(items);
    return tables;
}

void writeList(const Options& options, std::uint64_t seed, Sink& sink)
{
    writeList(options, loadTables(options.tables, options.list, core::ReadRule::AnyReadable), seed, sink);
}

void writeList(const Options& options, const LoadedTables& tables, std::uint64_t seed, Sink& sink)
{
    std::unique_ptr<core::OutputDocument> document;
    // These two point into the document that the unique_ptr owns. They are kept because finish is
    // called on the concrete type, and only for these formats.
    RtfDocument* rtf = nullptr;
    JsonDocument* json = nullptr;
    switch (options.format) {
    case Format::Text:
        document = std::make_unique<TextDocument>(sink);
        break;
    case Format::Markdown:
        document = std::make_unique<MarkdownDocument>(sink);
        break;
    case Format::Rtf: {
        auto made = std::make_unique<RtfDocument>(sink, options.players);
        rtf = made.get();
        document = std::move(made);
        break;
    }
    case Format::Json: {
        // The head must describe the command that runs, so the run kind and the count text are
        // both chosen by it.
        const bool pockets = options.list == List::Pockets;
        const core::Settings& settings = options.settings;
        const JsonDocument::Head head = core::jsonHeadOf(
            core::originOf(pockets ? core::RunKind::PickingPockets : core::RunKind::StreetScene, settings),
            seed, pockets ? settings.pocketListsText : settings.streetScenesText);
        auto made = std::make_unique<JsonDocument>(sink, head, options.players);
        json = made.get();
        document = std::move(made);
        break;
    }
    }
    // The text and Markdown documents are not told of the players' copy when they are made, so it
    // must be set before the first line is written.
    document->setPlayersCopy(options.players);
    // Made afresh from the seed for each list, so an earlier call cannot shift its rolls.
    core::SeededDice dice(seed);
    if (options.list == List::Pockets)
        pickpocket::runWith(*document, options.settings, dice, tables.items);
    else
        streetscene::run(*document, options.settings, dice, tables.streets);
    // Writes what closes the document, so it must follow the last line and precede the flush. An
    // exception during the roll skips it.
    if (rtf)
        rtf->finish();
    if (json)
        json->finish();
    sink.flush();
}

void complain(Sink& standardError, std::string_view message)
{
    standardError.write(std::string(kProgram) + ": " + core::reportText(message) + "\n");
    standardError.flush();
}

int rollMain(const std::vector<std::string>& arguments, Sink& standardOutput, Sink& standardError)
{
    Options options;
    try {
        options = parseArguments(arguments);
    } catch (const UsageError& error) {
        // Nothing has been read or written yet at this point but the arguments.
        standardError.write(std::string(kProgram) + ": " + error.what() + "\n");
        standardError.flush();
        return 2;
    }
    if (options.help) {
        standardOutput.write(usage());
        standardOutput.flush();
        return 0;
    }
    if (options.version) {
        standardOutput.write(std::string(kProgram) + " " + std::string(core::kVersion) + "\n");
        standardOutput.flush();
        return 0;
    }
    // These two return their own status and run outside the try block below.
    if (options.list == List::Tables)
        return runTables(options.tablesCommand, standardOutput, standardError);
    if (options.list == List::Convert)
        return runConvert(options, standardOutput, standardError);

    try {
        // A table that cannot be read is reported before anything is written, before even the
        // seed is said. The command line reads FIFOs too: --table <(...) is a pipe.
        const LoadedTables tables = loadTables(options.tables, options.list, core::ReadRule::AnyReadable);

        // A seed of 0 given by the user counts as given, since the optional is tested and not its
        // value.
        const std::uint64_t seed = options.seed ? *options.seed : core::clockSeed();
        if (!options.seed) {
            // Goes to standard error, so the list on standard output stays clean for a pipe. It is
            // said before rolling, so it is known even if the writing fails.
            standardError.write("seed: " + std::to_string(seed) + "\n");
            standardError.flush();
        }
        if (options.output) {
            core::OutputFile file(*options.output);
            core::OutputFileSink sink(file);
            writeList(options, tables, seed, sink);
            // Only after writeList has returned, with the document finished and the sink flushed.
            file.commit();
        } else {
            writeList(options, tables, seed, standardOutput);
        }
    } catch (const core::Error& error) {
        complain(standardError, error.what());
        return 1;
    }
    return 0;
}

} // namespace roll
