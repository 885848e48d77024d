#pragma once

// Readable failure messages for lines compared in tests.

#include "app/core/MemoryDocument.h"

#include <ostream>

namespace core {

inline void PrintTo(const Line& line, std::ostream* os)
{
    static const char* const colours[] = {"default", "black", "red", "blue"};
    *os << '"' << line.text << "\" " << line.size << "pt " << colours[static_cast<int>(line.colour)];
}

} // namespace core
