#pragma once

// Reading a whole file the user named, bounded in size, by one of two rules:
//
// - RegularOnly, for the window: anything but a regular file (a device, a FIFO, a socket, a
//   folder) is refused at once with a message saying what it is. Nothing is waited on: the
//   name is looked at first, opened without blocking, and the open file checked to be the same
//   regular file, so a FIFO without a writer or a terminal can never hold the window's thread.
// - AnyReadable, for the command line: whatever can be read is read as cat reads it, so that
//   --table <(...) works; a FIFO waits for its writer, as in any shell pipeline.
//
// Either way a file over the bound is refused before more than one byte past it is read, so an
// endless device such as /dev/zero costs no more than the bound.

#include "app/core/Error.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

enum class ReadRule { RegularOnly, AnyReadable };

// A file that could not be read whole. The message reads "Cannot open file NAME (reason)",
// "Failed to read file NAME (reason)" or "File NAME is larger than N bytes"; callers with texts
// of their own use the parts.
class InputError : public Error {
public:
    enum class Reason {
        Open,       // could not be opened; error() says why
        NotRegular, // refused by RegularOnly; kind() says what it is
        TooLarge,   // over the bound
        Read,       // a read failed; error() says why
    };

    InputError(Reason reason, std::string path, int error, std::string_view kind, std::size_t limit);

    Reason reason() const { return m_reason; }
    const std::string& path() const { return m_path; }
    int error() const { return m_error; }              // the errno, or 0
    const std::string& kind() const { return m_kind; } // "a FIFO" and so on, for NotRegular
    std::string reasonText() const;                    // what the message has in parentheses

private:
    Reason m_reason;
    std::string m_path;
    int m_error;
    std::string m_kind;
};

// What a file of this st_mode is, for a message: "a regular file", "a folder", "a FIFO",
// "a socket", "a character device", "a block device", "a symbolic link".
std::string_view fileKind(unsigned mode);

// The whole file, at most maxBytes of it; throws InputError.
std::string readInputFile(const std::string& path, std::size_t maxBytes, ReadRule rule);

} // namespace core
