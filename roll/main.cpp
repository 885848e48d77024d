// vellmarch-roll: see roll/Roll.h.

#include "roll/Roll.h"

#include <unistd.h>

// The range starts past argv[0], the program name, and the sinks' destructors flush what rollMain
// left buffered.
int main(int argc, char* argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    roll::FdSink standardOutput(STDOUT_FILENO);
    roll::FdSink standardError(STDERR_FILENO);
    return roll::rollMain(arguments, standardOutput, standardError);
}
