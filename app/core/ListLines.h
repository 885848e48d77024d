#pragma once

// A list read from a file written again through a document, a paragraph a line: the command
// line's convert and the window's Export List... write a list's text, Markdown and JSON this
// one way. A line has one size and colour there, those it begins with (a blank line's its
// mark's); its secrets are its data's, or, for plain lines, those found in it (found, one
// entry per paragraph, read only then).

#include "app/core/ListData.h"
#include "app/core/OutputDocument.h"

#include <vector>

namespace core {

void writeListLines(const ListFile& file, const std::vector<std::vector<Span>>& found,
                    OutputDocument& document);

} // namespace core
