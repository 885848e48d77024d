// Start-up: the arguments first (--help and --version answer without a window), then whether
// there is a display at all (Qt aborts without one, with advice that does not help), then the
// application object with its title and help file, the five windows (the main window made
// readable to assistive technology), the loop, and the lists named on the command line once
// the window shows.

#include "app/Accessibility.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(commandLineVersion().c_str(), stdout);
        return 0;
    case CommandLine::Action::UsageError:
        std::fprintf(stderr, "vellmarch: %s\n%s", line.error.c_str(), commandLineHelp().c_str());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    if (displayMissing(line, [](const char* name) -> const char* { return std::getenv(name); })) {
        std::fputs(noDisplayMessage().c_str(), stderr);
        return 1;
    }
    QApplication qt(argc, argv);
    Application application;
    application.createForms();
    installAccessibility(*application.Form1());
    QStringList files;
    for (const std::string& file : line.files)
        files << QString::fromLocal8Bit(file.c_str());
    return application.run(files);
}
