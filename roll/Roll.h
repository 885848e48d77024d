#pragma once

// vellmarch-roll: the window program's lists from the command line, repeatable by seed.
//
//   vellmarch-roll pockets [--ward W] [--count TEXT] [--seed N] [--format F] [--players]
//                          [--output FILE] [--table FILE]...
//   vellmarch-roll scenes  [--ward W] [--time T] [--season S] [--add-one] [--count TEXT]
//                          [--seed N] [--format F] [--players] [--output FILE] [--table FILE]...
//   vellmarch-roll tables  --export DIR [--force] | --check [--] FILE...   (see roll/Tables.h)
//   vellmarch-roll convert FILE [--format F] [--players] [--output FILE]    (see roll/Convert.h)

#include "app/core/Error.h"
#include "app/core/Settings.h"
#include "convert/ConvertList.h"
#include "pickpocket/ItemTables.h"
#include "roll/Sink.h"
#include "streetscene/StreetTables.h"
#include "roll/Tables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace roll {

enum class List { Pockets, Scenes, Tables, Convert };
// The formats a list is written in, rolled or converted.
using Format = convert::Format;

// The words for them on the command line, in the order the program lists them; the JSON
// format's "kind" is the command's word.
struct CommandName {
    List value;
    std::string_view key;
};
inline constexpr std::array<CommandName, 4> kCommandNames = {{{List::Pockets, "pockets"},
                                                              {List::Scenes, "scenes"},
                                                              {List::Tables, "tables"},
                                                              {List::Convert, "convert"}}};

struct FormatName {
    Format value;
    std::string_view key;
};
inline constexpr std::array<FormatName, 4> kFormatNames = {
    {{Format::Text, "text"}, {Format::Markdown, "markdown"}, {Format::Rtf, "rtf"}, {Format::Json, "json"}}};

struct Options {
    List list = List::Pockets;
    core::Settings settings;
    std::optional<std::uint64_t> seed;
    Format format = Format::Text;
    std::optional<std::string> output;
    bool players = false; // without the game master's secrets
    // --table FILE: for scenes a street table in place of its ward's, for pockets an item table
    // in place of the built-in one it names
    std::vector<std::string> tables;
    TablesOptions tablesCommand; // the tables command's
    std::string listFile;        // the convert command's list
    bool help = false;
    bool version = false;
};

// A command line that cannot be understood: exit status 2. The arguments it quotes are made
// printable, as every message's outside text is.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(core::printable(message)) {}
};

// Whether a word stands as an option rather than as a value: an option never takes the next
// word as its value when that word is an option itself, so "--output --help" lacks its file
// rather than asking for the help.
bool isOptionWord(std::string_view word);

Options parseArguments(const std::vector<std::string>& arguments);

std::string usage();

// Says "vellmarch-roll: MESSAGE" on standard error.
void complain(Sink& standardError, std::string_view message);

// The whole program: arguments without the program name; returns the exit status.
int rollMain(const std::vector<std::string>& arguments, Sink& standardOutput, Sink& standardError);

// Writes one list as the options ask into the sink, with these dice. The tables of --table are
// read first, so a fault in one writes nothing.
void writeList(const Options& options, std::uint64_t seed, Sink& sink);

// The tables of one's own a list is rolled from.
struct LoadedTables {
    streetscene::StreetTables streets;
    pickpocket::ItemTables items;
};

// Reads every file, by the rule, as a street table or an item table as its first line says:
// the list's command takes only its own kind. The first fault in any of them, or two files for
// one table, throws a core::TableError.
LoadedTables loadTables(const std::vector<std::string>& paths, List list, core::ReadRule rule);

// The same with the tables already loaded.
void writeList(const Options& options, const LoadedTables& tables, std::uint64_t seed, Sink& sink);

} // namespace roll
