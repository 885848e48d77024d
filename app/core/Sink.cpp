/*
 * Gathers small pieces into one buffer and hands them to the descriptor in order, while the file
 * sink passes each piece straight on.
 */
#include "app/core/Sink.h"

#include "app/core/Error.h"
#include "app/core/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace core {

FdSink::~FdSink()
{
    // An exception leaving a destructor would end the program.
    try {
        flush();
    } catch (...) {
        // Reported by the explicit flush at the end of a list; nothing to add here.
    }
}

void FdSink::write(std::string_view bytes)
{
    if (m_buffer.capacity() < kBuffer)
        m_buffer.reserve(kBuffer);
    if (m_buffer.size() + bytes.size() > kBuffer)
        flush();
    if (bytes.size() >= kBuffer) {
        // The buffer is empty by now, so assigning loses nothing.
        m_buffer.assign(bytes);
        flush();
        return;
    }
    m_buffer += bytes;
}

void FdSink::flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string reason = std::strerror(errno);
            // Otherwise a later flush, the destructor's included, would write these bytes again
            // from the first.
            m_buffer.clear();
            throw Error("Failed to write the list: " + reason);
        }
        // A write may take only part: the loop resumes after it.
        done += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
}

void OutputFileSink::write(std::string_view bytes)
{
    m_file.write(bytes);
}

} // namespace core
