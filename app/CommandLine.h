#pragma once

// The window program's arguments, read before anything builds a window, so that --help and
// --version answer on a machine without a display: files to open as lists, in order, and the
// few options. Qt's own options (-platform, -style and the like) are left for Qt.

#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::vector<std::string> files; // lists to open once the window shows
    std::string error;              // for a usage error: what was wrong
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments); // without the program's name

std::string commandLineHelp();
std::string commandLineVersion();
