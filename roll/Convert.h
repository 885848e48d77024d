#pragma once

// vellmarch-roll convert: a list the program saved, Rich Text or JSON, read as the window's
// Open List reads it and written in any of the command line's formats, the game master's copy
// or the players'. A list saved by the window comes out as the window would write it: as
// Rich Text the very bytes of its Save Current List, as JSON what --format json writes for
// the same lines.

#include "app/core/ListData.h"
#include "roll/Roll.h"
#include "roll/Sink.h"

#include <cstddef>
#include <optional>
#include <string>

namespace roll {

// The largest list file read, as the window reads no larger one: no list the pane can hold
// comes near it.
inline constexpr std::size_t kMaxListFileBytes = 256u * 1024 * 1024;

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
void writeConverted(const ConvertedList& list, Format format, bool players, Sink& sink,
                    const std::string& name);

// The convert command, from the parsed options; returns the exit status.
int runConvert(const Options& options, Sink& standardOutput, Sink& standardError);

} // namespace roll
