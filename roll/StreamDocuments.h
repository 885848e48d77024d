#pragma once

// The command line streams its text and Markdown through the core's documents, the ones the
// window exports its list through.

#include "app/core/StreamDocuments.h"
#include "roll/Sink.h"

namespace roll {

using core::MarkdownDocument;
using core::TextDocument;

} // namespace roll
