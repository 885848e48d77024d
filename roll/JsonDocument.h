#pragma once

// The command line writes --format json through the core's writer, the one the window uses.

#include "app/core/JsonWriter.h"
#include "roll/Sink.h"

namespace roll {

using JsonDocument = core::JsonWriter;

} // namespace roll
