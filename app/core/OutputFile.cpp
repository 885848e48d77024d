#include "app/core/OutputFile.h"

#include "app/core/InputFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

constexpr std::size_t kBuffer = 64 * 1024;
constexpr int kMaxLinks = 40; // as the kernel allows in one lookup

std::string messageFor(FileError::Stage stage, const std::string& path, int error)
{
    return (stage == FileError::Stage::Create ? "Cannot create file " : "Failed to write file ") + path +
           " (" + std::strerror(error) + ")";
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A link the kernel makes for an open descriptor (/dev/stdout, /dev/fd/1, /proc/self/fd/1)
// may name a pipe or a socket rather than a path: it is written through, as a shell does.
bool isDescriptorLink(const std::string& link)
{
    char real[PATH_MAX];
    if (::realpath(folderOf(link).c_str(), real) == nullptr)
        return false;
    return std::string_view(real).starts_with("/proc/");
}

// ---- Clean-up of a named temporary when the process is stopped by a signal ----------------
//
// Only async-signal-safe calls happen in the handler: unlink, sigaction, raise. One temporary
// at a time is guarded; a second one at once (never the case here) is still removed by its
// destructor, only not on a signal.

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};
char g_guardedName[PATH_MAX];
volatile std::sig_atomic_t g_guarded = 0;
std::array<struct sigaction, kStopSignals.size()> g_previous{};
std::array<bool, kStopSignals.size()> g_installed{};
std::atomic<bool> g_guardTaken{false};

void onStopSignal(int signal)
{
    if (g_guarded)
        ::unlink(g_guardedName);
    g_guarded = 0;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        if (kStopSignals[i] == signal)
            ::sigaction(signal, &g_previous[i], nullptr);
    ::raise(signal); // delivered as the program had it, once this handler returns
}

bool guardTemporary(const std::string& name)
{
    if (name.size() >= sizeof g_guardedName || g_guardTaken.exchange(true))
        return false;
    std::memcpy(g_guardedName, name.c_str(), name.size() + 1);
    g_guarded = 1;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        g_installed[i] = false;
        struct sigaction current {};
        if (::sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue; // an ignored signal stops nothing
        struct sigaction handler {};
        handler.sa_handler = onStopSignal;
        sigemptyset(&handler.sa_mask);
        for (int other : kStopSignals)
            sigaddset(&handler.sa_mask, other);
        g_installed[i] = ::sigaction(kStopSignals[i], &handler, &g_previous[i]) == 0;
    }
    return true;
}

void releaseGuard()
{
    g_guarded = 0;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (!g_installed[i])
            continue;
        struct sigaction current {};
        ::sigaction(kStopSignals[i], nullptr, &current);
        if (current.sa_handler == onStopSignal) // the handler may have restored it already
            ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
        g_installed[i] = false;
    }
    g_guardTaken = false;
}

// Holds the stop signals back for a few calls that must not be cut apart.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : kStopSignals)
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous{};
};

// A short hidden name in the folder, so that a target of any allowed length has room for it.
std::string temporaryNameIn(const std::string& folder)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::minstd_rand pick(std::random_device{}() ^ unsigned(::getpid()));
    std::string name = folder + "/.vellmarch-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[pick() % (sizeof kLetters - 1)];
    return name;
}

struct Target {
    std::string name;
    bool exists = false;
    bool inPlace = false;
    struct stat status {};
};

Target resolve(const std::string& path, const std::string& shown)
{
    Target target;
    target.name = path;
    for (int links = 0;; ++links) {
        if (::lstat(target.name.c_str(), &target.status) != 0) {
            if (errno != ENOENT)
                throw FileError(FileError::Stage::Create, shown, errno);
            target.exists = false; // a new file, also at the end of a dangling link
            return target;
        }
        target.exists = true;
        if (!S_ISLNK(target.status.st_mode))
            break;
        if (links == kMaxLinks)
            throw FileError(FileError::Stage::Create, shown, ELOOP);
        if (isDescriptorLink(target.name)) {
            target.inPlace = true;
            return target;
        }
        std::string linked(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.name.c_str(), linked.data(), linked.size());
        if (length < 0)
            throw FileError(FileError::Stage::Create, shown, errno);
        linked.resize(std::size_t(length));
        target.name = linked.starts_with('/') ? linked : folderOf(target.name) + "/" + linked;
    }
    if (S_ISDIR(target.status.st_mode))
        throw FileError(FileError::Stage::Create, shown, EISDIR);
    target.inPlace = !S_ISREG(target.status.st_mode);
    return target;
}

} // namespace

FileError::FileError(Stage stage, std::string path, int error)
    : Error(messageFor(stage, path, error)), m_stage(stage), m_path(std::move(path)), m_error(error)
{
}

OutputFile::OutputFile(std::string path, Temporary temporary) : m_path(std::move(path))
{
    if (m_path.empty())
        fail(FileError::Stage::Create, ENOENT);
    const Target target = resolve(m_path, m_path);
    m_target = target.name;
    m_targetExisted = target.exists;
    m_buffer.reserve(kBuffer);

    if (target.inPlace) {
        m_inPlace = true;
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            fail(FileError::Stage::Create, errno);
        return;
    }
    if (target.exists) {
        // Permission bits with no write bit mean a file meant to stay as it is; root's
        // override would let access() pass it, and the rename below would replace it.
        if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
            fail(FileError::Stage::Create, errno);
        if ((target.status.st_mode & 0222) == 0)
            fail(FileError::Stage::Create, EACCES);
    }
    m_folder = folderOf(m_target);
    openTemporary(temporary, m_folder, target.exists, target.status.st_mode & 07777, target.status.st_uid,
                  target.status.st_gid);
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::openTemporary(Temporary temporary, const std::string& folder, bool existing, unsigned mode,
                               unsigned owner, unsigned group)
{
    // 0666 less the umask for a new file, as any program's new file.
    if (temporary == Temporary::Unnamed) {
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_unnamed = true;
        else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(FileError::Stage::Create, errno);
    }
    if (m_fd < 0) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const SignalsHeld held; // the name is guarded before a signal can find it there
            m_temporaryName = temporaryNameIn(folder);
            m_fd = ::open(m_temporaryName.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                m_guarded = guardTemporary(m_temporaryName);
            else if (errno != EEXIST)
                break;
        }
        if (m_fd < 0) {
            const int error = errno;
            m_temporaryName.clear();
            fail(FileError::Stage::Create, error);
        }
    }
    if (existing) {
        // The owner first: a change of owner clears set-id bits that the mode then restores.
        struct stat made {};
        if (::fstat(m_fd, &made) == 0 && (made.st_uid != owner || made.st_gid != group) &&
            ::fchown(m_fd, owner, group) != 0) {
            // Kept as far as the user may give it away: a group of theirs, or any as root.
        }
        if (::fchmod(m_fd, mode) != 0)
            fail(FileError::Stage::Create, errno);
    }
}

void OutputFile::write(std::string_view bytes)
{
    if (m_buffer.size() + bytes.size() > kBuffer)
        flushBuffer();
    if (bytes.size() >= kBuffer)
        writeOut(bytes);
    else
        m_buffer += bytes;
}

void OutputFile::prepare()
{
    if (m_done || m_fd < 0)
        fail(FileError::Stage::Write, EBADF);
    flushBuffer();
    if (!m_inPlace && ::fsync(m_fd) != 0)
        fail(FileError::Stage::Write, errno);
}

void OutputFile::flushBuffer()
{
    const std::string_view pending = m_buffer;
    writeOut(pending);
    m_buffer.clear();
}

void OutputFile::writeOut(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(FileError::Stage::Write, errno);
        }
        bytes.remove_prefix(std::size_t(n));
    }
}

void OutputFile::commit()
{
    if (m_done || m_fd < 0)
        fail(FileError::Stage::Write, EBADF);
    flushBuffer();
    if (m_inPlace) {
        // A device or a pipe has nothing to sync (and /dev/null says so with EINVAL).
        struct stat status {};
        if (::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode) && ::fsync(m_fd) != 0)
            fail(FileError::Stage::Write, errno);
        const int fd = m_fd;
        m_fd = -1;
        m_done = true;
        if (::close(fd) != 0)
            fail(FileError::Stage::Write, errno);
        return;
    }
    if (::fsync(m_fd) != 0)
        fail(FileError::Stage::Write, errno);
    linkIntoPlace();
    m_done = true;
    const int fd = m_fd;
    m_fd = -1;
    ::close(fd); // everything is on disk and in place; a late close error changes nothing
    // The new name itself on disk, so that a crash cannot bring the old list back.
    const int folder = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void OutputFile::linkIntoPlace()
{
    if (m_unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        if (!m_targetExisted &&
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (!m_targetExisted && errno != EEXIST)
            fail(FileError::Stage::Write, errno);
        // A name is needed to rename over the old file; it lives only between these calls,
        // which no stop signal can come between.
        const SignalsHeld held;
        std::string name;
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            name = temporaryNameIn(m_folder);
            error =
                ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
        }
        if (error != 0)
            fail(FileError::Stage::Write, error);
        if (::rename(name.c_str(), m_target.c_str()) != 0) {
            error = errno;
            ::unlink(name.c_str());
            fail(FileError::Stage::Write, error);
        }
        return;
    }
    const SignalsHeld held;
    if (::rename(m_temporaryName.c_str(), m_target.c_str()) != 0)
        fail(FileError::Stage::Write, errno);
    m_temporaryName.clear();
    if (m_guarded)
        releaseGuard();
    m_guarded = false;
}

void OutputFile::discard() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryName.empty()) {
        const SignalsHeld held;
        ::unlink(m_temporaryName.c_str());
        if (m_guarded)
            releaseGuard();
        m_guarded = false;
        m_temporaryName.clear();
    }
}

void OutputFile::fail(FileError::Stage stage, int error)
{
    discard();
    m_done = true;
    throw FileError(stage, m_path, error);
}

void writeFilesTogether(const std::vector<std::pair<std::string, std::string>>& files)
{
    const SignalsHeld held;
    std::vector<std::unique_ptr<OutputFile>> staged;
    staged.reserve(files.size());
    for (const auto& [path, bytes] : files) {
        // Looked at before it is opened: opening a FIFO to write waits for its reader.
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
            throw Error("Cannot create file " + path + " (" + std::string(fileKind(status.st_mode)) +
                        ", not a regular file)");
        auto file = std::make_unique<OutputFile>(path);
        if (file->inPlace()) // a device link such as /dev/stdout
            throw Error("Cannot create file " + path + " (not a regular file)");
        file->write(bytes);
        file->prepare();
        staged.push_back(std::move(file));
    }

    // The old files stay reachable under hidden names until every new one is in place.
    std::vector<std::string> kept(staged.size());
    const auto forgetKept = [&] {
        for (const std::string& name : kept)
            if (!name.empty())
                ::unlink(name.c_str());
    };
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const OutputFile& file = *staged[i];
        if (!file.m_targetExisted)
            continue;
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            kept[i] = temporaryNameIn(file.m_folder);
            error = ::link(file.m_target.c_str(), kept[i].c_str()) == 0 ? 0 : errno;
        }
        if (error != 0) {
            kept[i].clear();
            forgetKept();
            throw FileError(FileError::Stage::Create, file.m_path, error);
        }
    }

    std::size_t placed = 0;
    try {
        for (; placed < staged.size(); ++placed)
            staged[placed]->commit();
    } catch (...) {
        for (std::size_t i = 0; i < placed; ++i) {
            const std::string& target = staged[i]->m_target;
            if (kept[i].empty())
                ::unlink(target.c_str());
            else if (::rename(kept[i].c_str(), target.c_str()) == 0)
                kept[i].clear();
        }
        forgetKept();
        throw;
    }
    forgetKept();
}

} // namespace core
