#include "app/core/ListLines.h"

#include <string>
#include <string_view>

namespace core {

void writeListLines(const ListFile& file, const std::vector<std::vector<Span>>& found,
                    OutputDocument& document)
{
    document.clear();
    std::string joined;
    // A line of the user's own has no role of its own; JSON wants one: a blank line's, or that
    // of the last line with text before it (the heading's for the first).
    LineRole textRole = LineRole::Heading;
    for (std::size_t i = 0; i < file.paragraphs.size(); ++i) {
        const Paragraph& paragraph = file.paragraphs[i];
        const bool blank = paragraph.runs.empty();
        document.changeSize((blank ? paragraph.size : paragraph.runs.front().size) - document.currentSize());
        document.setColour(blank ? paragraph.colour : paragraph.runs.front().colour);
        if (file.alive && file.lines[i].origin) {
            document.setOrigin(*file.lines[i].origin);
            if (!blank)
                textRole = file.lines[i].origin->role;
        } else {
            document.setRole(blank ? LineRole::Blank : textRole);
        }
        std::string_view text;
        if (paragraph.runs.size() == 1) {
            text = paragraph.runs.front().text;
        } else {
            joined.clear();
            for (const TextRun& run : paragraph.runs)
                joined += run.text;
            text = joined;
        }
        document.appendLine(text, file.alive ? file.lines[i].secrets : found[i]);
    }
}

} // namespace core
