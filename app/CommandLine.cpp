/*
 * Sorts the argument words into files to open and an action, and builds the texts for help,
 * version and a missing display. The words are read once, left to right; Qt's own options are
 * stepped over, not reported. The parsed result then feeds the display check, which relies on the
 * platform flag set during parsing. Nothing here prints or exits: results and texts go back to the
 * caller.
 */
#include "app/CommandLine.h"

#include "app/core/Version.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Qt's own options, which QApplication takes out of the arguments itself; those in the first
// list take the next word as their value.
constexpr std::string_view kQtValued[] = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin",     "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-style",         "-stylesheet", "-session",
    "-display",     "-geometry",           "-title",         "-name",       "-qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

bool among(std::string_view word, const auto& words)
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // A lone "-" or an empty word is too short to be an option, so it counts as a file; after
        // "--" every word does, even a second "--".
        if (!options || word.size() < 2 || word[0] != '-') {
            line.files.push_back(word);
            continue;
        }
        if (word == "--") {
            options = false;
        } else if (word == "--help" || word == "-h") {
            // The first deciding word wins: "--help --bogus" gives help, "--bogus --help" a usage
            // error.
            line.action = CommandLine::Action::Help;
            return line;
        } else if (word == "--version" || word == "-v") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (among(word, kQtValued)) {
            // Kept once set, so "-platform xcb -style fusion" still ends with true.
            line.platformGiven = line.platformGiven || word == "-platform";
            // Without this skip, "xcb" in "-platform xcb" would be taken for a file. As the last
            // word, the option just ends the loop.
            ++i; // its value is Qt's too
        } else if (word.starts_with("-platform=")) {
            line.platformGiven = true;
        } else if (!among(word, kQtFlags) && !word.starts_with("-style=")) {
            line.action = CommandLine::Action::UsageError;
            line.error =
                "unknown option " + word + " (accepted: --help, --version, -- before files beginning with -)";
            return line;
        }
    }
    return line;
}

bool displayMissing(const CommandLine& line, const char* (*environment)(const char*))
{
    const auto set = [environment](const char* name) {
        const char* value = environment(name);
        // A variable set to an empty string counts as unset.
        return value && *value;
    };
    return !line.platformGiven && !set("QT_QPA_PLATFORM") && !set("WAYLAND_DISPLAY") && !set("DISPLAY");
}

std::string noDisplayMessage()
{
    return "vellmarch: no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "vellmarch-roll rolls the same lists without one\n";
}

std::string commandLineHelp()
{
    return "Usage: vellmarch [FILE]...\n"
           "\n"
           "The Vellmarch Events Generator: rolls pickpocket hauls and street scenes into a pane\n"
           "to edit, print and save. Each FILE, a list saved by the program (.rtf) or written by\n"
           "vellmarch-roll --format json (.json), is opened as a list of the session, in order,\n"
           "once the window shows.\n"
           "\n"
           "  --help, -h     this text\n"
           "  --version, -v  the version\n"
           "  --             what follows is a file, even if it begins with -\n";
}

std::string commandLineVersion()
{
    return "vellmarch " + std::string(core::kVersion) + "\n";
}
