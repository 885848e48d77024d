/*
 * Turns one generated line into a paragraph whose mark repeats the line's format.
 */
#include "app/core/Paragraphs.h"

namespace core {

Paragraph paragraphOf(const Line& line)
{
    Paragraph paragraph{{}, line.size, line.colour};
    if (!line.text.empty())
        paragraph.runs.push_back(TextRun{line.text, line.size, line.colour});
    return paragraph;
}

} // namespace core
