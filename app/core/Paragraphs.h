#pragma once

// The list as print and save see it: paragraphs of runs, each run with its own size and
// colour. A paragraph also has the format of its paragraph mark, which is all a blank line has.

#include "app/core/MemoryDocument.h"

#include <string>
#include <vector>

namespace core {

struct TextRun {
    std::string text; // UTF-8
    int size = kBaseSize;
    Colour colour = Colour::Default;

    bool operator==(const TextRun&) const = default;
};

struct Paragraph {
    std::vector<TextRun> runs; // empty for a blank line
    int size = kBaseSize;      // the paragraph mark's format
    Colour colour = Colour::Default;

    bool operator==(const Paragraph&) const = default;
};

// A generated line as a paragraph: one run (none when blank), the mark in the line's format.
Paragraph paragraphOf(const Line& line);

} // namespace core
