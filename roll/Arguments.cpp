/*
 * Turns the words of the command line into an Options value and composes the usage text, both from
 * one table of option rows built on first use. parseArguments looks for --help and --version
 * first, then takes the command from the first word and either reads the remaining words itself or
 * hands them to parseTablesArguments. Both parsers find a row for a word and call its take
 * function, which writes through a ParseState into the Options being filled. Bad input leaves as a
 * UsageError, so a caller gets a complete Options or none.
 */
#include "roll/Arguments.h"

#include "app/core/Error.h"
#include "app/core/Settings.h"
#include "roll/Tables.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace roll {

namespace {

// Thrown by the actions of both --export and --check, so the message is the same whichever of the
// two comes first.
constexpr std::string_view kOneOfForTables = "tables takes one of --export DIR and --check FILE...";
constexpr std::uint64_t kLargestSeed = std::numeric_limits<std::uint64_t>::max();

// Looks a word up among the keys of a name table and returns the value beside it, so the return
// type follows the table passed in. 'what' only names the kind of word in the error: a bad --time
// gives "unknown time '...'" and the list of accepted keys.
template <typename Rows> auto choose(const Rows& rows, std::string_view what, std::string_view word)
{
    if (const auto value = core::valueOfKey(rows, word))
        return *value;
    throw UsageError("unknown " + std::string(what) + " '" + std::string(word) +
                     "' (accepted: " + core::listedKeys(rows) + ")");
}

// Reads a decimal seed and refuses anything that is not wholly digits. std::from_chars skips no
// blanks and takes no plus sign, nor a minus for an unsigned type, so " 5", "+5" and "-5" all
// fail.
std::uint64_t parseSeed(std::string_view word)
{
    // No more digits than the largest seed has: a seed is never written with leading zeros.
    constexpr std::size_t kMaxDigits = std::numeric_limits<std::uint64_t>::digits10 + 1;
    // digits10 is 19 for 64 bits, so the limit is 20 characters, the length of
    // 18446744073709551615. A 20-digit number above that passes the length test but comes back
    // from from_chars as out of range.
    std::uint64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars stops without an error at the first character it cannot use: "12x" yields 12 with
    // stop at the x, and only the comparison with end refuses it.
    if (word.empty() || word.size() > kMaxDigits || error != std::errc() || stop != end)
        throw UsageError("bad seed '" + std::string(word) + "' (accepted: a whole number from 0 to " +
                         std::to_string(kLargestSeed) + ")");
    return value;
}

// A list option's default: what a run gets without it.
const core::Settings kDefaults;

// Starts with a blank because it is appended straight to a help text.
std::string defaultIs(std::string_view key)
{
    return " (default " + std::string(key) + ")";
}

// The order of the rows is also the order in the synopsis and in the error lists. The actions are
// lambdas without captures, as a plain function pointer requires, so all they change must be
// reached through state. Names are string views and need literals that outlive the table; help is
// a string because some of it is put together here.
std::vector<OptionRow> makeTable()
{
    // The two commands that roll a list, as one set of bits; | kConvert adds the third command
    // that writes one.
    const unsigned lists = kPockets | kScenes;
    return {
        {.name = "--ward",
         .takes = Takes::Value,
         .valueName = "W",
         .commands = lists,
         .help = core::listedKeys(core::kWardNames) + defaultIs(core::namesOf(kDefaults.sceneWard).key),
         .take =
             [](ParseState& state, std::string_view value) {
                 // One word sets the wards of both list commands, so the action need not know
                 // which command is being read.
                 core::Settings& settings = state.options.settings;
                 settings.pickpocketWard = settings.sceneWard = choose(core::kWardNames, "ward", value);
             }},
        {.name = "--time",
         .takes = Takes::Value,
         .valueName = "T",
         .commands = kScenes,
         .help = core::listedKeys(core::kTimeNames) + defaultIs(core::namesOf(kDefaults.timeOfDay).key),
         .take =
             [](ParseState& state, std::string_view value) {
                 // A plain assignment: when an option of this kind is given twice, the later value
                 // wins.
                 state.options.settings.timeOfDay = choose(core::kTimeNames, "time", value);
             }},
        {.name = "--season",
         .takes = Takes::Value,
         .valueName = "S",
         .commands = kScenes,
         .help = core::listedKeys(core::kSeasonNames) + defaultIs(core::namesOf(kDefaults.season).key),
         .take =
             [](ParseState& state, std::string_view value) {
                 state.options.settings.season = choose(core::kSeasonNames, "season", value);
             }},
        {.name = "--add-one",
         .commands = kScenes,
         .help = "one more element in every street scene",
         .take = [](ParseState& state, std::string_view) { state.options.settings.addOneItem = true; }},
        {.name = "--count",
         .takes = Takes::Value,
         .valueName = "TEXT",
         .commands = lists,
         .help = "how many lists or scenes, read as the window program reads it" +
                 defaultIs(kDefaults.pocketListsText),
         .take =
             [](ParseState& state, std::string_view value) {
                 // Refused here, before anything is read or written, with the window's own reason.
                 try {
                     // Called only for the exception it throws on a bad count; the number is
                     // dropped and the text itself is kept below.
                     core::convertCount(value);
                 } catch (const core::Error& error) {
                     // Rethrown as a UsageError because rollMain catches nothing else around the
                     // parse; this also makes a bad count end with status 2, not 1.
                     throw UsageError("option '--count': " + std::string(error.what()));
                 }
                 core::Settings& settings = state.options.settings;
                 // Kept as text for both commands; writeList puts the one that applies into the
                 // JSON head.
                 settings.pocketListsText = settings.streetScenesText = std::string(value);
             }},
        {.name = "--seed",
         .takes = Takes::Value,
         .valueName = "N",
         .commands = lists,
         .help = "roll exactly this list again (0 to " + std::to_string(kLargestSeed) +
                 "); without it the\n"
                 "seed comes from the clock and is printed to standard error",
         .take = [](ParseState& state, std::string_view value) { state.options.seed = parseSeed(value); }},
        {.name = "--format",
         .takes = Takes::Value,
         .valueName = "F",
         .commands = lists | kConvert,
         .help = core::listedKeys(kFormatNames, " or ") +
                 defaultIs(core::keyOf(kFormatNames, Options().format)) +
                 "; json is one document with\n"
                 "the kind, the settings, the seed and every line with its text, size,\n"
                 "colour, role and secret spans (see the README)",
         .take =
             [](ParseState& state, std::string_view value) {
                 state.options.format = choose(kFormatNames, "format", value);
             }},
        {.name = "--players",
         .commands = lists | kConvert,
         .help = "the players' copy: the same list without the game master's secrets\n"
                 "(what a beggar or a bystander really is)",
         .take = [](ParseState& state, std::string_view) { state.options.players = true; }},
        {.name = "--output",
         .takes = Takes::Value,
         .valueName = "FILE",
         .commands = lists | kConvert,
         .help = "write the list to FILE instead of standard output. A file is replaced\n"
                 "only once the whole list is written, keeping its permissions; a link is\n"
                 "followed and stays a link; a file with other hard links gets a new one,\n"
                 "so its other names keep the old list; a file you may not write, or one\n"
                 "without write permission, is left alone; a device or a pipe such as\n"
                 "/dev/stdout is written in place",
         .take =
             [](ParseState& state, std::string_view value) {
                 // An empty value does get this far, from --output= or from an empty word after
                 // the option, as an empty word is no option word.
                 if (value.empty())
                     throw UsageError("option '--output' needs a file name");
                 state.options.output = std::string(value);
             }},
        {.name = "--table",
         .takes = Takes::Value,
         .valueName = "FILE",
         .commands = lists,
         .repeats = true,
         .help = "a table of your own: for scenes a street table, in place of the built-in\n"
                 "one of the ward its 'ward:' line names; for pockets an item table, in\n"
                 "place of the one its 'table:' line names (common or valuables); give it\n"
                 "once for each table",
         .take =
             [](ParseState& state, std::string_view value) {
                 if (value.empty())
                     throw UsageError("option '--table' needs a file name");
                 // Appends where other options overwrite, so the tables stay in the order they
                 // were given.
                 state.options.tables.emplace_back(value);
             }},
        {.name = "--export",
         .takes = Takes::Value,
         .valueName = "DIR",
         .commands = kTables,
         .help = "write the built-in tables into DIR as text files to edit, all of them\n"
                 "or none: a street table for each ward (DIR/dock.txt and so on) and the\n"
                 "pocket item tables DIR/common-items.txt and DIR/valuables.txt; a file\n"
                 "that is there already is left alone and nothing is written",
         .take =
             [](ParseState& state, std::string_view value) {
                 TablesOptions& tables = state.options.tablesCommand;
                 // Refuses a second --export as well as one after --check. It stands before the
                 // test for an empty value, so "--check a.txt --export" is told of the conflict
                 // and not of the missing folder.
                 if (tables.exportTo || state.checking)
                     throw UsageError(std::string(kOneOfForTables));
                 // Also the message for a bare --export: parseTablesArguments passes an empty
                 // value when no word follows that could be one.
                 if (value.empty())
                     throw UsageError("option '--export' needs a folder");
                 tables.exportTo = std::string(value);
             }},
        {.name = "--force",
         .commands = kTables,
         .help = "with --export: replace the table files that are there already",
         .take = [](ParseState& state, std::string_view) { state.options.tablesCommand.force = true; }},
        {.name = "--check",
         .takes = Takes::Files,
         .valueName = "FILE...",
         .commands = kTables,
         .help = "read each table file, street table or item table, and report its\n"
                 "first fault as FILE:LINE:COLUMN: message; put -- before names that\n"
                 "begin with -",
         .take =
             [](ParseState& state, std::string_view) {
                 // The same conflict from the other side, and a second --check too.
                 if (state.options.tablesCommand.exportTo || state.checking)
                     throw UsageError(std::string(kOneOfForTables));
                 // From here on parseTablesArguments collects the plain words as files; this
                 // action never sees them.
                 state.checking = true;
             }},
        {.name = "--help", .alias = "-h", .commands = lists | kConvert, .help = "this text"},
        {.name = "--version", .alias = "-v", .commands = lists | kConvert, .help = "the version"},
    };
}

// "--ward W" for an option with a value, "--players" for a switch. Aliases are not shown.
std::string labelOf(const OptionRow& row)
{
    std::string label(row.name);
    if (!row.valueName.empty()) {
        label += ' ';
        label += row.valueName;
    }
    return label;
}

// The options a list command takes, as its usage error lists them.
std::string acceptedOptions(unsigned command)
{
    std::string text;
    for (const OptionRow& row : optionTable()) {
        // Rows without an action pass this test, so --help and --version are listed here although
        // synopsis leaves them out.
        if (!(row.commands & command))
            continue;
        if (!text.empty())
            text += ", ";
        text += row.name;
    }
    return text;
}

// The same for the tables command, each with what follows it.
std::string acceptedTablesOptions()
{
    std::string text;
    for (const OptionRow& row : optionTable()) {
        if (!(row.commands & kTables))
            continue;
        if (!text.empty())
            text += ", ";
        text += labelOf(row);
    }
    return text;
}

// "  vellmarch-roll pockets ", its options starting in one column for every command.
std::string commandLead(List list)
{
    // The longest command name sets the column for all of them.
    std::size_t longest = 0;
    for (const CommandName& name : kCommandNames)
        longest = std::max(longest, name.key.size());
    std::string lead = "  vellmarch-roll " + std::string(core::keyOf(kCommandNames, list));
    // Taking the command's own name off the length leaves the 17 characters of the fixed part; the
    // longest name and one blank are added back. With a longest name of 7 letters each lead is 17
    // + 7 + 1 = 25 characters, and a shorter name is filled up with blanks.
    lead.resize(lead.size() - core::keyOf(kCommandNames, list).size() + longest + 1, ' ');
    return lead;
}

// One command's line of the usage, its options wrapped under the first, after what the
// command takes besides them.
std::string synopsis(List list, std::string_view operands = {})
{
    const unsigned command = commandBit(list);
    constexpr std::size_t kWidth = 90;
    std::string line = commandLead(list);
    line += operands;
    // Measured after the operands are added, so wrapped options stand under the first option and
    // not under the operand.
    const std::string indent(line.size(), ' ');
    std::string text;
    bool lineEmpty = true;
    for (const OptionRow& row : optionTable()) {
        // A row without an action is one answered before any command is read, so it is no part of
        // a command's own line.
        if (!(row.commands & command) || !row.take)
            continue;
        std::string item = "[";
        item += labelOf(row);
        // A repeatable option reads "[--table FILE]...".
        item += row.repeats ? "]..." : "]";
        // The 1 is the blank between items. With 80 characters on the line, an item of 9 still
        // fits at exactly 90 and one of 10 wraps. An item too wide for any line is placed on a
        // fresh one all the same; without the lineEmpty test a line of nothing but blanks would
        // come before it.
        if (!lineEmpty && line.size() + 1 + item.size() > kWidth) {
            text += line + "\n";
            line = indent;
            lineEmpty = true;
        }
        if (!lineEmpty)
            line += ' ';
        line += item;
        lineEmpty = false;
    }
    return text + line + "\n";
}

// The options that take a value, of every command.
bool takesValue(std::string_view name)
{
    // False for an unknown word and for one that carries its value after '=', since the whole word
    // is looked up. That is how asksFor passes over --table=--help as a single word.
    const OptionRow* row = findOption(name);
    return row && row->takes == Takes::Value;
}

// --help or --version where it stands as an option: not as an option's value (--table=--help,
// --output ./--help), not after "--". Where an option lacks its value the search stops, so that
// the parse below says so.
bool asksFor(const std::vector<std::string>& arguments, std::string_view option)
{
    // Dereferenced below without a test, so the option asked for must be in the table.
    const OptionRow* asked = findOption(option);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Words after "--" are file names, even one spelled --help.
        if (word == "--")
            return false;
        if (word == asked->name || (!asked->alias.empty() && word == asked->alias))
            return true;
        // --check takes files and not a value, so "tables --check --help" still asks for help;
        // "tables --check -- --help" names a file.
        if (takesValue(word)) {
            // In "pockets --ward --help" the ward is missing: false is returned, and
            // parseArguments then reports that '--ward' needs a value.
            if (i + 1 >= arguments.size() || isOptionWord(arguments[i + 1]))
                return false;
            ++i;
        }
    }
    return false;
}

} // namespace

const std::vector<OptionRow>& optionTable()
{
    // Built at the first call and never changed, so pointers from findOption stay good for the
    // whole run. makeTable must not call back into this function, and since it reads kDefaults, no
    // static initializer of another source file should be the first caller.
    static const std::vector<OptionRow> table = makeTable();
    return table;
}

const OptionRow* findOption(std::string_view name)
{
    // Matches whole names only, never a shortened one. The test for an empty alias keeps an empty
    // word from matching every row that has none.
    for (const OptionRow& row : optionTable())
        if (row.name == name || (!row.alias.empty() && row.alias == name))
            return &row;
    return nullptr;
}

// Decides whether a word can be the value of the option before it. Anything that starts with "--"
// cannot, known or not, nor can a known alias such as -h; but "-5" can, so "--count -5" reaches
// the count's own check.
bool isOptionWord(std::string_view word)
{
    if (word.starts_with("--"))
        return true;
    const OptionRow* row = findOption(word);
    return row && row->alias == word;
}

// Composed anew at each call: the four command lines, a short description, then the help of each
// option.
std::string usage()
{
    std::string text = "Usage:\n";
    text += synopsis(List::Pockets);
    text += synopsis(List::Scenes);
    // The tables command takes one of two forms, which the options alone do not say.
    text += commandLead(List::Tables) + "--export DIR [--force] | --check [--] FILE...\n";
    text += synopsis(List::Convert, "FILE ");
    text += "\n"
            "Rolls the Vellmarch Events Generator's pickpocket lists or street scenes;\n"
            "convert writes a list the program saved (Rich Text or JSON) in any format.\n"
            "\n";
    // Each option's text starts in one column, or two blanks after a longer name.
    constexpr std::size_t kColumn = 17;
    for (const OptionRow& row : optionTable()) {
        std::string line = "  " + labelOf(row);
        // At least two blanks follow the label. "  --ward W" is 10 characters and is filled up to
        // 17; "  --check FILE..." is 17 already, so its text starts at 19.
        line.resize(std::max(line.size() + 2, kColumn), ' ');
        std::string_view help = row.help;
        // Writes every line of the help but the last, which has no '\n' after it and is written
        // below the loop. A help text of one line never enters it.
        for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;
             help.remove_prefix(end + 1)) {
            text += line;
            text += help.substr(0, end);
            text += '\n';
            // The label stands on the first line only; the lines after it begin with blanks up to
            // the column.
            line.assign(kColumn, ' ');
        }
        text += line;
        text += help;
        text += '\n';
    }
    return text;
}

// Fills Options from the words after the program's name. When help or version is set nothing else
// has been read, so callers must test those two before the command.
Options parseArguments(const std::vector<std::string>& arguments)
{
    Options options;
    // Comes before the command is looked at, so help is given without a command or with a wrong
    // one. It also wins over --version when both are there.
    if (asksFor(arguments, "--help")) {
        options.help = true;
        return options;
    }
    if (asksFor(arguments, "--version")) {
        options.version = true;
        return options;
    }
    // Must precede the call of front(), which needs at least one word.
    if (arguments.empty())
        throw UsageError("missing command (accepted: " + core::listedKeys(kCommandNames) + ")");
    options.list = choose(kCommandNames, "command", arguments.front());
    if (options.list == List::Tables) {
        // The tables command has its own parser, as its words may be a run of files. It gets only
        // what follows the command.
        options.tablesCommand = parseTablesArguments({arguments.begin() + 1, arguments.end()});
        return options;
    }

    const unsigned command = commandBit(options.list);
    // Holds a reference to options, so each action writes straight into the result.
    ParseState state{options};
    bool afterDashes = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view word = arguments[i];
        std::string name(word);
        std::optional<std::string> value;
        // Splits at the first '=' and only in words with two dashes: --output=a=b has the value
        // "a=b", while a list file called a=b stays whole.
        if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string_view::npos) {
            name = std::string(word.substr(0, equals));
            value = std::string(word.substr(equals + 1));
        }
        // --help and --version were looked for above; given a value they are no options.
        // convert's list: the one word that is no option, or any word after "--".
        if (options.list == List::Convert && (afterDashes || !word.starts_with("-"))) {
            // An empty listFile means that none has been given yet, which is why an empty word is
            // refused below instead of stored.
            if (!options.listFile.empty())
                throw UsageError("convert takes one list file ('" + options.listFile + "' and '" + name +
                                 "' given)");
            if (word.empty())
                throw UsageError("convert needs a list file's name, not an empty word");
            options.listFile = std::string(word);
            continue;
        }
        // Reached only by the first "--"; a second one is taken as the file name above.
        if (options.list == List::Convert && word == "--") {
            afterDashes = true;
            continue;
        }
        const OptionRow* row = findOption(name);
        // Without an action there is nothing to call. This happens for --help=x, which asksFor
        // does not match, and it is reported as an unknown option.
        if (row && !row->take)
            row = nullptr;
        if (!row || !(row->commands & command)) {
            // Only an option of pockets or scenes counts as known: "pockets --season S" says the
            // option is not for pockets, while "pockets --export D" calls it unknown.
            const bool known = row && (row->commands & (kPockets | kScenes));
            throw UsageError((known ? "option '" + name + "' is not for " + std::string(arguments.front())
                                    : "unknown option '" + name + "'") +
                             " (accepted: " + acceptedOptions(command) + ")");
        }
        if (row->takes == Takes::Nothing) {
            // Tests whether a value is there, not whether it has text, so "--players=" is refused
            // too.
            if (value)
                throw UsageError("option '" + name + "' takes no value");
            row->take(state, {});
            continue;
        }
        // Only options with one value are left here: the one row that takes files belongs to the
        // tables command and was refused above. A value that begins with "--" can be given only
        // after '='.
        if (!value) {
            if (i + 1 >= arguments.size() || isOptionWord(arguments[i + 1]))
                throw UsageError("option '" + name + "' needs a value");
            value = arguments[++i];
        }
        row->take(state, *value);
    }
    if (options.list == List::Convert && options.listFile.empty())
        throw UsageError("convert needs the list file to convert");
    return options;
}

// Reads the words in up to three states: options at first, after --check plain words as files with
// options still possible, and after its "--" nothing but files. The tests below stand in the
// reverse of that order, the last state first.
TablesOptions parseTablesArguments(const std::vector<std::string>& arguments)
{
    Options options;
    ParseState state{options};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (state.filesOnly) {
            options.tablesCommand.check.push_back(word);
            continue;
        }
        // Counts only once --check was given; before that "--" is reported as an unknown option.
        if (state.checking && word == "--") {
            state.filesOnly = true;
            continue;
        }
        // A word with two dashes goes on to the option lookup even among files, so "--check a.txt
        // --force" is read as an option and refused at the end.
        if (state.checking && !word.starts_with("--")) {
            options.tablesCommand.check.push_back(word);
            continue;
        }
        // Only an option with a value is written with '=': "--force=x" is no option here.
        const std::size_t equals = word.find('=');
        // Without an '=' the length is npos and substr gives the whole word.
        const OptionRow* row = findOption(word.substr(0, equals));
        if (row && equals != std::string::npos && row->takes != Takes::Value)
            row = nullptr;
        if (!row || !(row->commands & kTables))
            throw UsageError("unknown option '" + word +
                             "' for tables (accepted: " + acceptedTablesOptions() + ")");
        // Left empty when a value is missing; the option's own action then reports it.
        std::string value;
        if (equals != std::string::npos)
            value = word.substr(equals + 1);
        else if (row->takes == Takes::Value && i + 1 < arguments.size() && !isOptionWord(arguments[i + 1]))
            value = arguments[++i];
        row->take(state, value);
    }
    // These rules are tested after the last word because the options may come in any order,
    // --force before --export for one.
    const TablesOptions& tables = options.tablesCommand;
    if (state.checking && tables.check.empty())
        throw UsageError("option '--check' needs at least one file");
    // Also what --force on its own gets; the test after this one is left with --force beside
    // --check.
    if (!tables.exportTo && !state.checking)
        throw UsageError("tables needs --export DIR or --check FILE...");
    if (tables.force && !tables.exportTo)
        throw UsageError("option '--force' is for --export only");
    return tables;
}

} // namespace roll
