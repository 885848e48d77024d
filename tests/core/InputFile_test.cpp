// Reading a whole named file, bounded: the window's rule refuses whatever is not a regular file
// at once and never waits on it; the command line's reads FIFOs and devices as cat does; both
// stop one byte past the bound.

#include "app/core/InputFile.h"

#include "Fifo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace core {
namespace {

namespace fs = std::filesystem;

// Runs readInputFile on files, a link, a folder, devices, a socket and FIFOs, and compares each
// result with the one expected under either rule. The fixture gives each test an empty scratch
// folder and removes it afterwards, so a path from file() is good only within its test. readBy
// folds the two ways a read can end, returned bytes or a thrown InputError, into one Outcome, so a
// table can list successes and refusals side by side. The last test calls the reader directly,
// because it looks at the wording of the error.
class InputFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("vellmarch-input-file-" + std::to_string(::getpid()));
        // A run that was killed may have left a folder under the same process id. Its old files
        // would mix with the new ones.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes in binary, so the file holds exactly text.size() bytes, which the tests at the bound
    // depend on. The stream is a temporary that closes at the end of its statement, so the bytes
    // are written out before the path is returned.
    std::string file(const std::string& name, const std::string& text) const
    {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder;
};

// "ward: dock" is exactly 10 bytes, so the plain file already sits on the bound and must still be
// read. One byte more is TooLarge.
constexpr std::size_t kBound = 10;

// When bytes is set the read succeeded and the other members are only placeholders. An empty file
// is a set but empty string, which is not the same as no bytes.
struct Outcome {
    std::optional<std::string> bytes; // or the error:
    InputError::Reason reason = InputError::Reason::Open;
    int error = 0;
    std::string kind;
};

Outcome read(std::string bytes)
{
    return {std::move(bytes), InputError::Reason::Open, 0, {}};
}

Outcome refused(InputError::Reason reason, int error = 0, std::string kind = {})
{
    return {std::nullopt, reason, error, std::move(kind)};
}

// The path in the error must be the one passed in, character for character. An exception of
// another type is not caught here and fails the test.
Outcome readBy(const std::string& path, ReadRule rule)
{
    try {
        return read(readInputFile(path, kBound, rule));
    } catch (const InputError& error) {
        EXPECT_EQ(error.path(), path);
        return refused(error.reason(), error.error(), error.kind());
    }
}

TEST_F(InputFile, EachKindOfFileIsReadOrRefusedByEachRule)
{
    const std::string regular = file("dock.txt", "ward: dock");
    fs::create_symlink(regular, folder / "link.txt");
    const int unixSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket").string();
    // The address was zeroed and one byte is held back, so the path stays terminated. The
    // temporary folder's path must be short enough to fit, or the bound name would differ from the
    // one in the table.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(unixSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    using R = InputError::Reason;
    // The file() calls create their files while the table is built. A folder can be opened for
    // reading but not read, hence EISDIR under AnyReadable, still reported as Open. /dev/zero
    // never ends, so TooLarge there shows that reading stops by itself, while /dev/null ends at
    // once and gives an empty string.
    const struct {
        std::string path;
        Outcome regularOnly, anyReadable;
    } cases[] = {
        {regular, read("ward: dock"), read("ward: dock")},
        {(folder / "link.txt").string(), read("ward: dock"), read("ward: dock")},
        {file("empty.txt", ""), read(""), read("")},
        {file("full.txt", std::string(kBound, 'x')), read(std::string(kBound, 'x')),
         read(std::string(kBound, 'x'))},
        {file("over.txt", std::string(kBound + 1, 'x')), refused(R::TooLarge), refused(R::TooLarge)},
        {(folder / "none.txt").string(), refused(R::Open, ENOENT), refused(R::Open, ENOENT)},
        {folder.string(), refused(R::NotRegular, 0, "a folder"), refused(R::Open, EISDIR)},
        {"/dev/zero", refused(R::NotRegular, 0, "a character device"), refused(R::TooLarge)},
        {"/dev/null", refused(R::NotRegular, 0, "a character device"), read("")},
        {socketPath, refused(R::NotRegular, 0, "a socket"), refused(R::Open, ENXIO)},
    };
    for (const auto& c : cases) {
        for (const auto& [rule, expected] : {std::pair{ReadRule::RegularOnly, c.regularOnly},
                                             std::pair{ReadRule::AnyReadable, c.anyReadable}}) {
            SCOPED_TRACE(c.path + (rule == ReadRule::RegularOnly ? " regular only" : " any readable"));
            const Outcome got = readBy(c.path, rule);
            EXPECT_EQ(got.bytes, expected.bytes);
            // After a successful read the reason, error and kind say nothing, so they are compared
            // only where a refusal is expected.
            if (!expected.bytes) {
                EXPECT_EQ(got.reason, expected.reason);
                EXPECT_EQ(got.error, expected.error);
                EXPECT_EQ(got.kind, expected.kind);
            }
        }
    }
    ::close(unixSocket);
}

TEST_F(InputFile, AFifoIsRefusedUnopenedByTheWindowsRuleAndReadToItsEndByTheCommandLines)
{
    // Nobody writes to this FIFO. A plain blocking open for reading would wait here for a writer
    // and hang the test.
    const Fifo idle((folder / "idle").string());
    ASSERT_TRUE(idle.made());
    const Outcome refused = readBy(idle.path(), ReadRule::RegularOnly);
    EXPECT_FALSE(refused.bytes);
    EXPECT_EQ(refused.reason, InputError::Reason::NotRegular);
    EXPECT_EQ(refused.kind, "a FIFO");
    // The refusal alone could also come after an open, so the count of readers shows that the type
    // was checked first.
    EXPECT_EQ(idle.readers(), 0) << "the FIFO was opened";

    const Fifo fed((folder / "fed").string(), "ward: sea\n");
    ASSERT_TRUE(fed.made());
    EXPECT_EQ(readBy(fed.path(), ReadRule::AnyReadable).bytes, "ward: sea\n");
    // The text is 1000 bytes, a hundred times the bound. If it were read whole, reason would keep
    // its placeholder Open and the check would still fail.
    const Fifo endless((folder / "endless").string(), std::string(100 * kBound, 'y'));
    EXPECT_EQ(readBy(endless.path(), ReadRule::AnyReadable).reason, InputError::Reason::TooLarge);
}

TEST_F(InputFile, MessagesNameTheFileAndWhatStoppedIt)
{
    // The name holds a real escape byte, while shown below spells it as the four characters \x1b.
    // The message must carry the second form.
    const Fifo pipe((folder / "pipe\x1b[2J").string());
    ASSERT_TRUE(pipe.made());
    const std::string shown = (folder / "pipe\\x1b[2J").string();
    // Each call is wrapped in a function so that it runs inside the try of the loop and not while
    // the table is built.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { readInputFile(pipe.path(), kBound, ReadRule::RegularOnly); },
         "Cannot open file " + shown + " (a FIFO, not a regular file)"},
        {[&] { readInputFile(file("big.txt", std::string(kBound + 1, 'x')), kBound, ReadRule::RegularOnly); },
         "File " + (folder / "big.txt").string() + " is larger than 10 bytes"},
        {[&] { readInputFile((folder / "none").string(), kBound, ReadRule::AnyReadable); },
         "Cannot open file " + (folder / "none").string() + " (No such file or directory)"},
    };
    for (const auto& [read, message] : cases) {
        try {
            read();
            ADD_FAILURE() << "read: " << message;
        } catch (const InputError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

} // namespace
} // namespace core
