/*
 * Exercises the writing of an output file against real folders, devices and a child process. A
 * regular target changes only on commit; until then the old file stays readable and whole.
 * Dropping the object without a commit, or ending the process by a signal, must leave nothing
 * extra in the folder. A device is written in place, and a failed write arrives as a FileError
 * with its stage and errno.
 */
#include "app/core/OutputFile.h"

#include "Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using core::OutputFile;

const char* nameOf(OutputFile::Temporary temporary)
{
    return temporary == OutputFile::Temporary::Unnamed ? "unnamed temporary" : "named temporary";
}

TEST(OutputFile, BothTemporariesReplaceWholeOrLeaveTheOldFile)
{
    for (const auto temporary : {OutputFile::Temporary::Unnamed, OutputFile::Temporary::Named}) {
        SCOPED_TRACE(nameOf(temporary));
        const Folder folder("output-file");
        const std::string target = folder / "list.rtf";
        writeFile(target, "old", 0640);
        ::symlink("list.rtf", (folder / "link.rtf").c_str());
        const std::string big(200000, 'x'); // past the buffer, so it goes out on its own
        {
            // Opened through the link, so that list.rtf itself must be replaced. If the link were
            // replaced instead, the target would still read "old" after the commit.
            OutputFile file(folder / "link.rtf", temporary);
            EXPECT_FALSE(file.inPlace());
            file.write("new ");
            file.write(big);
            EXPECT_EQ(readFile(target), "old") << "replaced before the list was whole";
            file.commit();
        }
        EXPECT_EQ(readFile(target), "new " + big);
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        // The new file must take over the permissions of the old one; the mask drops the file type
        // bits, which st_mode holds as well.
        EXPECT_EQ(status.st_mode & 07777, mode_t(0640));
        EXPECT_EQ(folder.names(), (std::set<std::string>{"link.rtf", "list.rtf"}));

        {
            OutputFile file(target, temporary); // dropped without commit, as on an error
            file.write("half a list");
        }
        EXPECT_EQ(readFile(target), "new " + big);
        EXPECT_EQ(folder.names(), (std::set<std::string>{"link.rtf", "list.rtf"})) << "a temporary was left";

        {
            OutputFile file(folder / "fresh.rtf", temporary);
            file.commit();
        }
        EXPECT_EQ(readFile(folder / "fresh.rtf"), "");
    }
}

TEST(OutputFile, AStopSignalLeavesNoTemporaryAndTheOldFileWhole)
{
    for (const auto temporary : {OutputFile::Temporary::Unnamed, OutputFile::Temporary::Named}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(nameOf(temporary)) + ", signal " + std::to_string(signal));
            const Folder folder("output-file");
            const std::string target = folder / "list.rtf";
            writeFile(target, "the list saved last time", 0644);
            // Through this pipe the child reports that it has written 16 × 65536 bytes, so the
            // signal arrives in the middle of the output and not before it.
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(ready[0]);
                OutputFile file(target, temporary);
                const std::string chunk(1 << 16, 'x');
                for (int i = 0; i < 16; ++i)
                    file.write(chunk);
                // _exit skips the destructors of the objects the child copied from the parent.
                if (::write(ready[1], "!", 1) != 1)
                    ::_exit(2);
                for (;;) // a long list, stopped part of the way
                    file.write(chunk.substr(0, 1024));
            }
            ::close(ready[1]);
            char byte = 0;
            // Blocks until the child is ready. As the parent has closed its own write end, a child
            // that dies early makes this return 0 and fail, not hang.
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            ASSERT_EQ(::kill(child, signal), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // A normal exit does not count: whatever cleans up on the signal must still let the
            // process die of it.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
            EXPECT_EQ(readFile(target), "the list saved last time");
            EXPECT_EQ(folder.names(), std::set<std::string>{"list.rtf"}) << "a temporary was left";
        }
    }
}

TEST(OutputFile, WritesADeviceInPlaceAndReportsItsErrors)
{
    {
        OutputFile file("/dev/null");
        EXPECT_TRUE(file.inPlace());
        file.write("nothing to keep");
        file.commit();
    }
    struct stat status {};
    // lstat does not follow links, so this shows that the device node itself is still there and
    // was not replaced by a file.
    ASSERT_EQ(::lstat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));

    try {
        OutputFile file("/dev/full");
        file.write("more than fits");
        // Both the write and the commit stand inside the try, so the error may surface at either
        // one.
        file.commit();
        FAIL() << "a full device was taken as written";
    } catch (const core::FileError& error) {
        EXPECT_EQ(error.stage(), core::FileError::Stage::Write);
        EXPECT_EQ(error.error(), ENOSPC);
        EXPECT_STREQ(error.what(), "Failed to write file /dev/full (No space left on device)");
    }
}

} // namespace
