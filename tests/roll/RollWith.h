#pragma once

// The whole command-line program run in-process, its output and errors caught.

#include "roll/Roll.h"

#include <string>
#include <vector>

namespace roll {

struct Result {
    int status;
    std::string out;
    std::string err;
};

inline Result rollWith(const std::vector<std::string>& arguments)
{
    StringSink out, err;
    const int status = rollMain(arguments, out, err);
    return {status, out.text(), err.text()};
}

} // namespace roll
