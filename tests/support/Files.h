#pragma once

// Files for the tests that read and write them without Qt: a folder of the test's own, and a
// file's bytes read or written whole.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>

// A folder of its own for each test, made fresh and removed with everything in it: tests that
// run side by side never share one.
class Folder {
public:
    explicit Folder(const std::string& name = "test")
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("vellmarch-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        EXPECT_FALSE(m_path.empty()) << "no folder could be made for " << name;
    }
    ~Folder()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    // The names in the folder, without the folder's own path.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            found.insert(entry.path().filename().string());
        return found;
    }

private:
    std::filesystem::path m_path;
};

// The file's bytes, or nothing where it cannot be read.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file made or replaced with these bytes, and then given these permissions.
inline void writeFile(const std::filesystem::path& path, const std::string& text, mode_t mode = 0644)
{
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}
