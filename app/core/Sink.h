#pragma once

// Where a streamed list goes: a file descriptor behind a fixed buffer, so a list of any length
// is written in constant memory; or a string, for a list that is small or wanted whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class OutputFile;

class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void flush() {}
};

// Collects everything in memory; for tests and small lists.
class StringSink final : public Sink {
public:
    void write(std::string_view bytes) override { m_text += bytes; }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Writes to a file descriptor through a 64 KiB buffer. A failed write throws core::Error.
class FdSink final : public Sink {
public:
    explicit FdSink(int fd) : m_fd(fd) {}
    ~FdSink() override;
    FdSink(const FdSink&) = delete;
    FdSink& operator=(const FdSink&) = delete;

    void write(std::string_view bytes) override;
    void flush() override;

private:
    static constexpr std::size_t kBuffer = 64 * 1024;
    int m_fd;
    std::string m_buffer;
};

// Writes into a file opened by the one rule for writing a file (OutputFile.h), which buffers
// and replaces the old file only once the list is whole.
class OutputFileSink final : public Sink {
public:
    explicit OutputFileSink(OutputFile& file) : m_file(file) {}
    void write(std::string_view bytes) override;

private:
    OutputFile& m_file;
};

} // namespace core
