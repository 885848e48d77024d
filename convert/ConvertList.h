#pragma once

// A list the program saved, Rich Text or JSON, read as the window's Open List reads it and
// written again in any of the program's formats, the game master's copy or the players': the
// command line's convert and the window's Export List... both write a list this one way, so
// that a list gives the same bytes from either. A list saved by the window comes out as the
// window would write it: as Rich Text the very bytes of its Save Current List, as JSON what
// vellmarch-roll --format json writes for the same lines (docs/list-format.md).

#include "app/core/ListData.h"
#include "app/core/Sink.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

enum class Format { Text, Markdown, Rtf, Json };

// What a list's file says of the run beside its lines, for the head of its JSON: a saved list's
// Rich Text has no seed and no count's text, the command line's JSON has both.
struct ListHead {
    std::optional<std::string> seed;
    std::optional<std::string> count;
};

// A list read whole from its file, ready to be written: its tables of one's own read again and
// given to its lines, or, for plain lines, the built-in tables' secrets found in them.
struct ConvertedList {
    core::ListFile file;
    std::vector<std::vector<core::Span>> found; // plain lines: each paragraph's secrets found
    ListHead head;
};

// Reads the list from its bytes; name is the file as messages name it. Throws core::Error.
ConvertedList readConverted(std::string_view bytes, const std::string& name);

// Writes the list in the format, the players' copy without the secrets. Throws core::Error
// where the format cannot say the list (JSON for plain lines whose heading is none of ours).
void writeConverted(const ConvertedList& list, Format format, bool players, core::Sink& sink,
                    const std::string& name);

} // namespace convert
