#include "roll/Roll.h"

#include "app/core/Dice.h"
#include "app/core/Error.h"
#include "app/core/OutputFile.h"
#include "pickpocket/PickpocketRun.h"
#include "roll/JsonDocument.h"
#include "roll/RtfDocument.h"
#include "roll/StreamDocuments.h"
#include "streetscene/StreetSceneRun.h"
#include "streetscene/StreetTables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>

namespace roll {

namespace {

constexpr std::string_view kProgram = "vellmarch-roll";
constexpr std::string_view kVersion = "1.0.0";

template <typename T> using Choices = std::vector<std::pair<std::string_view, T>>;

const Choices<core::Ward> kWards = {
    {"north", core::Ward::North},        {"sea", core::Ward::Sea},           {"dock", core::Ward::Dock},
    {"trades", core::Ward::Trades},      {"southern", core::Ward::Southern}, {"castle", core::Ward::Castle},
    {"dead", core::Ward::CityOfTheDead},
};
const Choices<core::TimeOfDay> kTimes = {
    {"morning", core::TimeOfDay::Morning},       {"midday", core::TimeOfDay::Midday},
    {"evening", core::TimeOfDay::Evening},       {"night", core::TimeOfDay::Night},
    {"witching", core::TimeOfDay::WitchingHour},
};
const Choices<core::Season> kSeasons = {
    {"winter", core::Season::Winter},
    {"spring", core::Season::Spring},
    {"summer", core::Season::Summer},
    {"autumn", core::Season::Autumn},
};
const Choices<Format> kFormats = {
    {"text", Format::Text}, {"markdown", Format::Markdown}, {"rtf", Format::Rtf}, {"json", Format::Json}};
const Choices<List> kLists = {{"pockets", List::Pockets}, {"scenes", List::Scenes}, {"tables", List::Tables}};

// The list on its way to --output's file.
class FileSink final : public Sink {
public:
    explicit FileSink(core::OutputFile& file) : m_file(file) {}
    void write(std::string_view bytes) override { m_file.write(bytes); }

private:
    core::OutputFile& m_file;
};

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

template <typename T> std::string accepted(const Choices<T>& choices)
{
    std::string list;
    for (const auto& [name, value] : choices) {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}

template <typename T> std::string_view nameOf(const Choices<T>& choices, T value)
{
    for (const auto& [name, choice] : choices)
        if (choice == value)
            return name;
    return {};
}

template <typename T> T choose(const Choices<T>& choices, std::string_view what, std::string_view word)
{
    const std::string key = lowered(word);
    for (const auto& [name, value] : choices)
        if (name == key)
            return value;
    throw UsageError("unknown " + std::string(what) + " '" + std::string(word) +
                     "' (accepted: " + accepted(choices) + ")");
}

std::uint64_t parseSeed(std::string_view word)
{
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    std::uint64_t value = 0;
    bool ok = !word.empty() && word.size() <= 20;
    for (char c : word) {
        if (!ok || c < '0' || c > '9') {
            ok = false;
            break;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (kMax - digit) / 10) {
            ok = false;
            break;
        }
        value = value * 10 + digit;
    }
    if (!ok)
        throw UsageError("bad seed '" + std::string(word) +
                         "' (accepted: a whole number from 0 to 18446744073709551615)");
    return value;
}

const std::vector<std::string_view>& optionsFor(List list)
{
    static const std::vector<std::string_view> pockets = {"--ward",   "--count",   "--seed",
                                                          "--format", "--players", "--output"};
    static const std::vector<std::string_view> scenes = {"--ward",   "--time",    "--season",
                                                         "--add-one", "--count",  "--seed",
                                                         "--format", "--players", "--output", "--table"};
    return list == List::Pockets ? pockets : scenes;
}

// The options that take a value, of every command.
bool takesValue(std::string_view name)
{
    static constexpr std::string_view kValued[] = {"--ward",   "--time",   "--season", "--count", "--seed",
                                                   "--format", "--output", "--table",  "--export"};
    return std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
}

// --help or --version where it stands as an option: not as an option's value (--table=--help,
// --output ./--help), not after "--". Where an option lacks its value the search stops, so that
// the parse below says so.
bool asksFor(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> names)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--")
            return false;
        if (std::find(names.begin(), names.end(), word) != names.end())
            return true;
        if (takesValue(word)) {
            if (i + 1 >= arguments.size() || isOptionWord(arguments[i + 1]))
                return false;
            ++i;
        }
    }
    return false;
}

std::string acceptedOptions(List list)
{
    std::string text;
    for (std::string_view option : optionsFor(list)) {
        if (!text.empty())
            text += ", ";
        text += option;
    }
    return text + ", --help, --version";
}

} // namespace

bool isOptionWord(std::string_view word)
{
    return word.starts_with("--") || word == "-h";
}

std::string usage()
{
    return "Usage:\n"
           "  vellmarch-roll pockets [--ward W] [--count TEXT] [--seed N] [--format F] [--players]\n"
           "                         [--output FILE]\n"
           "  vellmarch-roll scenes  [--ward W] [--time T] [--season S] [--add-one] [--count TEXT]\n"
           "                         [--seed N] [--format F] [--players] [--output FILE]\n"
           "                         [--table FILE]...\n"
           "  vellmarch-roll tables  --export DIR [--force] | --check [--] FILE...\n"
           "\n"
           "Rolls the Vellmarch Events Generator's pickpocket lists or street scenes.\n"
           "\n"
           "  --ward W       north, sea, dock, trades, southern, castle, dead (default north)\n"
           "  --time T       morning, midday, evening, night, witching (default morning)\n"
           "  --season S     winter, spring, summer, autumn (default winter)\n"
           "  --add-one      one more element in every street scene\n"
           "  --count TEXT   how many lists or scenes, read as the window program reads it (default 5)\n"
           "  --seed N       roll exactly this list again (0 to 18446744073709551615); without it the\n"
           "                 seed comes from the clock and is printed to standard error\n"
           "  --format F     text, markdown, rtf or json (default text); json is one document with\n"
           "                 the kind, the settings, the seed and every line with its text, size,\n"
           "                 colour, role and secret spans (see the README)\n"
           "  --players      the players' copy: the same list without the game master's secrets\n"
           "                 (what a beggar or a bystander really is)\n"
           "  --output FILE  write the list to FILE instead of standard output. A file is replaced\n"
           "                 only once the whole list is written, keeping its permissions; a link is\n"
           "                 followed and stays a link; a file with other hard links gets a new one,\n"
           "                 so its other names keep the old list; a file you may not write, or one\n"
           "                 without write permission, is left alone; a device or a pipe such as\n"
           "                 /dev/stdout is written in place\n"
           "  --table FILE   a street table of your own, in place of the built-in one of the ward its\n"
           "                 'ward:' line names; give it once for each ward\n"
           "  --export DIR   write the seven built-in street tables into DIR as text files to edit,\n"
           "                 one for each ward (DIR/dock.txt and so on), all of them or none; a file\n"
           "                 that is there already is left alone and nothing is written\n"
           "  --force        with --export: replace the table files that are there already\n"
           "  --check FILE...  read each street table file and report its first fault as\n"
           "                 FILE:LINE:COLUMN: message; put -- before names that begin with -\n"
           "  --help         this text\n"
           "  --version      the version\n";
}

Options parseArguments(const std::vector<std::string>& arguments)
{
    Options options;
    if (asksFor(arguments, {"--help", "-h"})) {
        options.help = true;
        return options;
    }
    if (asksFor(arguments, {"--version"})) {
        options.version = true;
        return options;
    }
    if (arguments.empty())
        throw UsageError("missing command (accepted: " + accepted(kLists) + ")");
    options.list = choose(kLists, "command", arguments.front());
    if (options.list == List::Tables) {
        options.tablesCommand = parseTablesArguments({arguments.begin() + 1, arguments.end()});
        return options;
    }

    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view word = arguments[i];
        std::string name(word);
        std::optional<std::string> value;
        if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string_view::npos) {
            name = std::string(word.substr(0, equals));
            value = std::string(word.substr(equals + 1));
        }
        const auto& allowed = optionsFor(options.list);
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            const bool known = std::find(optionsFor(List::Scenes).begin(), optionsFor(List::Scenes).end(),
                                         name) != optionsFor(List::Scenes).end();
            throw UsageError((known ? "option '" + name + "' is not for " + std::string(arguments.front())
                                    : "unknown option '" + name + "'") +
                             " (accepted: " + acceptedOptions(options.list) + ")");
        }
        if (name == "--add-one" || name == "--players") {
            if (value)
                throw UsageError("option '" + name + "' takes no value");
            (name == "--add-one" ? options.settings.addOneItem : options.players) = true;
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size() || isOptionWord(arguments[i + 1]))
                throw UsageError("option '" + name + "' needs a value");
            value = arguments[++i];
        }
        if (name == "--ward") {
            options.settings.pickpocketWard = options.settings.sceneWard = choose(kWards, "ward", *value);
        } else if (name == "--time") {
            options.settings.timeOfDay = choose(kTimes, "time", *value);
        } else if (name == "--season") {
            options.settings.season = choose(kSeasons, "season", *value);
        } else if (name == "--count") {
            // Refused here, before anything is read or written, with the window's own reason.
            try {
                core::convertCount(*value);
            } catch (const core::Error& error) {
                throw UsageError("option '--count': " + std::string(error.what()));
            }
            options.settings.pocketListsText = options.settings.streetScenesText = *value;
        } else if (name == "--seed") {
            options.seed = parseSeed(*value);
        } else if (name == "--format") {
            options.format = choose(kFormats, "format", *value);
        } else if (name == "--table") {
            if (value->empty())
                throw UsageError("option '--table' needs a file name");
            options.tables.push_back(*value);
        } else if (name == "--output") {
            if (value->empty())
                throw UsageError("option '--output' needs a file name");
            options.output = *value;
        }
    }
    return options;
}

void writeList(const Options& options, std::uint64_t seed, Sink& sink)
{
    streetscene::StreetTables tables;
    tables.load(options.tables, core::ReadRule::AnyReadable);
    writeList(options, tables, seed, sink);
}

void writeList(const Options& options, const streetscene::StreetTables& tables, std::uint64_t seed, Sink& sink)
{
    std::unique_ptr<core::OutputDocument> document;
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
        JsonDocument::Head head;
        head.seed = seed;
        if (options.list == List::Pockets) {
            head.kind = "pockets";
            head.settings = {{"ward", std::string(nameOf(kWards, options.settings.pickpocketWard))},
                             {"count", options.settings.pocketListsText}};
        } else {
            head.kind = "scenes";
            head.scenes = true;
            head.addOne = options.settings.addOneItem;
            head.settings = {{"ward", std::string(nameOf(kWards, options.settings.sceneWard))},
                             {"time", std::string(nameOf(kTimes, options.settings.timeOfDay))},
                             {"season", std::string(nameOf(kSeasons, options.settings.season))},
                             {"count", options.settings.streetScenesText}};
        }
        auto made = std::make_unique<JsonDocument>(sink, head, options.players);
        json = made.get();
        document = std::move(made);
        break;
    }
    }
    document->setPlayersCopy(options.players);
    core::SeededDice dice(seed);
    if (options.list == List::Pockets)
        pickpocket::run(*document, options.settings, dice);
    else
        streetscene::run(*document, options.settings, dice, tables);
    if (rtf)
        rtf->finish();
    if (json)
        json->finish();
    sink.flush();
}

int rollMain(const std::vector<std::string>& arguments, Sink& standardOutput, Sink& standardError)
{
    auto complain = [&](std::string_view message) {
        standardError.write(std::string(kProgram) + ": " + std::string(message) + "\n");
        standardError.flush();
    };
    Options options;
    try {
        options = parseArguments(arguments);
    } catch (const UsageError& error) {
        complain(error.what());
        return 2;
    }
    if (options.help) {
        standardOutput.write(usage());
        standardOutput.flush();
        return 0;
    }
    if (options.version) {
        standardOutput.write(std::string(kProgram) + " " + std::string(kVersion) + "\n");
        standardOutput.flush();
        return 0;
    }
    if (options.list == List::Tables)
        return runTables(options.tablesCommand, standardOutput, standardError);

    try {
        // A table that cannot be read is reported before anything is written, before even the
        // seed is said. The command line reads FIFOs too: --table <(...) is a pipe.
        streetscene::StreetTables tables;
        tables.load(options.tables, core::ReadRule::AnyReadable);

        const std::uint64_t seed = options.seed ? *options.seed : core::clockSeed();
        if (!options.seed) {
            standardError.write("seed: " + std::to_string(seed) + "\n");
            standardError.flush();
        }
        if (options.output) {
            core::OutputFile file(*options.output);
            FileSink sink(file);
            writeList(options, tables, seed, sink);
            file.commit();
        } else {
            writeList(options, tables, seed, standardOutput);
        }
    } catch (const core::Error& error) {
        complain(core::reportText(error.what()));
        return 1;
    }
    return 0;
}

} // namespace roll
