#pragma once

// A FIFO for tests of what opening one does. It serves the first reader that opens it, from a
// thread of its own: the text it was given, then the end of the file. A reader that should never
// come (a window that must refuse a FIFO) is counted rather than left hanging, so that a fault
// shows as a failed expectation instead of a test that never ends.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class Fifo {
public:
    explicit Fifo(std::string path, std::string text = {}) : m_path(std::move(path)), m_text(std::move(text))
    {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (m_made)
            m_server = std::thread([this] { serve(); });
    }
    ~Fifo()
    {
        m_stop = true;
        if (m_server.joinable())
            m_server.join();
        ::unlink(m_path.c_str());
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }
    int readers() const { return m_readers; } // 1 once one opened it to read

private:
    void serve()
    {
        while (!m_stop && m_readers == 0) {
            // Opening the writing end without blocking succeeds only while a reader waits.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            ++m_readers;
            ::fcntl(fd, F_SETFL, 0); // the text is written whole, however long
            for (std::size_t done = 0; done < m_text.size();) {
                const ssize_t n = ::write(fd, m_text.data() + done, m_text.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
    }

    std::string m_path;
    std::string m_text;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readers{0};
    std::thread m_server;
};
