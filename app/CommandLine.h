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
    bool platformGiven = false;     // Qt's -platform was among the arguments
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments); // without the program's name

// Whether Qt would find no display to open. Qt takes the platform from -platform, then from
// QT_QPA_PLATFORM, and otherwise opens the Wayland or the X display those variables name; with
// none of them its platform cannot start and QApplication's constructor aborts the program.
// Decided before it, from the same places, and only where Qt is sure to fail.
bool displayMissing(const CommandLine& line, const char* (*environment)(const char*));

std::string commandLineHelp();
std::string noDisplayMessage();
std::string commandLineVersion();
