#pragma once

// The command line's sinks are the core's, where the writers that stream into them live.

#include "app/core/Sink.h"

namespace roll {

using core::FdSink;
using core::Sink;
using core::StringSink;

} // namespace roll
