#pragma once

// A file written whole or not at all: the list goes to a temporary file beside the target,
// which replaces the target only once everything is written. A failure leaves an existing
// file as it was.

#include "roll/Sink.h"

#include <memory>
#include <string>

namespace roll {

class AtomicFile {
public:
    // Throws core::Error "Cannot create file NAME" when the temporary file cannot be made.
    explicit AtomicFile(std::string path);
    ~AtomicFile(); // without commit, the temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    Sink& sink() { return *m_sink; }

    // Flushes, syncs and renames over the target; throws core::Error on failure.
    void commit();

private:
    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    std::unique_ptr<FdSink> m_sink;
};

} // namespace roll
