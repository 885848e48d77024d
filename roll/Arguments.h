#pragma once

// vellmarch-roll's options, each once: its name, whether it takes a value, which commands take
// it, its line in --help and what it does with its value. The parse, --help's option list and
// the "accepted: ..." lists of the usage errors all read this one table, so an option added
// here is parsed, listed and offered alike.

#include "roll/Roll.h"

#include <string>
#include <string_view>
#include <vector>

namespace roll {

// The commands an option is for, as bits, one for each List.
constexpr unsigned commandBit(List list)
{
    return 1u << static_cast<unsigned>(list);
}
enum CommandSet : unsigned {
    kPockets = commandBit(List::Pockets),
    kScenes = commandBit(List::Scenes),
    kTables = commandBit(List::Tables),
    kConvert = commandBit(List::Convert),
};

enum class Takes {
    Nothing, // a switch: --players
    Value,   // one value, after '=' or as the next word: --ward dock, --ward=dock
    Files,   // the words after it: tables --check a.txt b.txt
};

// What an option's action works on while the command line is read.
struct ParseState {
    Options& options;
    bool checking = false;  // tables --check has been given
    bool filesOnly = false; // after tables --check's "--", every word is a file
};

struct OptionRow {
    std::string_view name;       // "--ward"
    std::string_view alias = {}; // a short spelling, "-h", or none
    Takes takes = Takes::Nothing;
    std::string_view valueName = {}; // in --help and the synopsis, "W"; none for a switch
    unsigned commands = 0;           // of CommandSet
    bool repeats = false;            // given once for each of several values: --table FILE...
    std::string help = {};           // --help's text for it; each '\n' starts a line under the text
    // Reads and keeps the value (empty for a switch), throwing UsageError where it cannot. None
    // for --help and --version, which are answered before any command is read.
    void (*take)(ParseState& state, std::string_view value) = nullptr;
};

// Every option, in --help's order.
const std::vector<OptionRow>& optionTable();

// The option of this name or alias, or none.
const OptionRow* findOption(std::string_view name);

} // namespace roll
