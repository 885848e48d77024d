/*
 * The constructor opens the temporary file and gives its descriptor to the sink. While m_fd is
 * non-negative the destructor closes and unlinks; commit sets it to -1 and takes over the cleanup.
 */
#include "roll/AtomicFile.h"

#include "app/core/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace roll {

namespace {

std::string reason()
{
    return std::strerror(errno);
}

mode_t modeFor(const std::string& path)
{
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777; // a replaced file keeps its permissions
    // The mask can only be read by setting it, hence the second call; 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(std::string path) : m_path(std::move(path))
{
    // In the target's directory, since rename cannot cross filesystems.
    m_temporary = m_path + ".XXXXXX";
    // mkstemp overwrites the X's, so it needs a writable, terminated copy.
    std::vector<char> name(m_temporary.begin(), m_temporary.end());
    name.push_back('\0');
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0)
        throw core::Error("Cannot create file " + m_path + " (" + reason() + ")");
    m_temporary.assign(name.data());
    ::fchmod(m_fd, modeFor(m_path));
    m_sink = std::make_unique<FdSink>(m_fd);
}

AtomicFile::~AtomicFile()
{
    m_sink.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.c_str());
    }
}

void AtomicFile::commit()
{
    m_sink->flush();
    m_sink.reset();
    const bool written = ::fsync(m_fd) == 0;
    const int fd = m_fd;
    m_fd = -1;
    if (!written || ::close(fd) != 0 || ::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        // Read before unlink, which may change errno.
        const std::string why = reason();
        ::unlink(m_temporary.c_str());
        throw core::Error("Failed to write file " + m_path + " (" + why + ")");
    }
}

} // namespace roll
