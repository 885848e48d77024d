#pragma once

// vellmarch-roll convert: a list the program saved, Rich Text or JSON, read as the window's
// Open List reads it and written in any of the command line's formats, the game master's copy
// or the players' (convert/ConvertList.h, which the window's Export List... writes through too).

#include "roll/Roll.h"
#include "roll/Sink.h"

#include <cstddef>

namespace roll {

// The largest list file read, as the window reads no larger one: no list the pane can hold
// comes near it.
inline constexpr std::size_t kMaxListFileBytes = 256u * 1024 * 1024;

// The convert command, from the parsed options; returns the exit status.
int runConvert(const Options& options, Sink& standardOutput, Sink& standardError);

} // namespace roll
