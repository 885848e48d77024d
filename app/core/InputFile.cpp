#include "app/core/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string messageFor(InputError::Reason reason, const std::string& path, const std::string& why,
                       std::size_t limit)
{
    switch (reason) {
    case InputError::Reason::Open:
    case InputError::Reason::NotRegular:
        return "Cannot open file " + path + " (" + why + ")";
    case InputError::Reason::TooLarge:
        return "File " + path + " is larger than " + std::to_string(limit) + " bytes";
    case InputError::Reason::Read:
        break;
    }
    return "Failed to read file " + path + " (" + why + ")";
}

std::string reasonFor(InputError::Reason reason, int error, std::string_view kind)
{
    if (reason == InputError::Reason::NotRegular)
        return std::string(kind) + ", not a regular file";
    return error != 0 ? std::strerror(error) : std::string();
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

InputError::InputError(Reason reason, std::string path, int error, std::string_view kind, std::size_t limit)
    : Error(messageFor(reason, path, reasonFor(reason, error, kind), limit)), m_reason(reason),
      m_path(std::move(path)), m_error(error), m_kind(kind)
{
}

std::string InputError::reasonText() const
{
    return printable(reasonFor(m_reason, m_error, m_kind));
}

std::string_view fileKind(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "a regular file";
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a FIFO";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFLNK:
        return "a symbolic link";
    }
    return "not a file";
}

std::string readInputFile(const std::string& path, std::size_t maxBytes, ReadRule rule)
{
    const auto fail = [&](InputError::Reason reason, int error, std::string_view kind = {}) {
        throw InputError(reason, path, error, kind, maxBytes);
    };
    struct stat named {};
    int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC;
    if (rule == ReadRule::RegularOnly) {
        // Looked at before it is opened: opening a FIFO waits for a writer, a tape rewinds, a
        // terminal may become the controlling one.
        if (::stat(path.c_str(), &named) != 0)
            fail(InputError::Reason::Open, errno);
        if (!S_ISREG(named.st_mode))
            fail(InputError::Reason::NotRegular, 0, fileKind(named.st_mode));
        flags |= O_NONBLOCK; // in case the name was swapped for a FIFO in between
    }
    Descriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0)
        fail(InputError::Reason::Open, errno);
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        fail(InputError::Reason::Open, errno);
    if (rule == ReadRule::RegularOnly) {
        if (!S_ISREG(opened.st_mode))
            fail(InputError::Reason::NotRegular, 0, fileKind(opened.st_mode));
        if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
            fail(InputError::Reason::Open, ESTALE); // another file took the name while it was opened
    } else if (S_ISDIR(opened.st_mode)) {
        fail(InputError::Reason::Open, EISDIR);
    }
    if (S_ISREG(opened.st_mode) && static_cast<std::size_t>(opened.st_size) > maxBytes)
        fail(InputError::Reason::TooLarge, 0);

    // One byte more than the bound tells a file that is too large, whatever it is; a regular
    // file's size is only a hint, as it may grow while it is read.
    std::string bytes;
    if (S_ISREG(opened.st_mode))
        bytes.reserve(static_cast<std::size_t>(opened.st_size) + 1);
    for (;;) {
        const std::size_t want = std::min(kChunk, maxBytes + 1 - bytes.size());
        const std::size_t had = bytes.size();
        bytes.resize(had + want);
        const ssize_t n = ::read(fd.get(), bytes.data() + had, want);
        if (n < 0) {
            bytes.resize(had);
            if (errno == EINTR)
                continue;
            fail(InputError::Reason::Read, errno);
        }
        bytes.resize(had + static_cast<std::size_t>(n));
        if (n == 0)
            break;
        if (bytes.size() > maxBytes)
            fail(InputError::Reason::TooLarge, 0);
    }
    return bytes;
}

} // namespace core
