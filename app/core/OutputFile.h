#pragma once

// Where a list is written, whatever the name stands for. The window's save and the command
// line's --output both come here, so the rule is the same everywhere:
//
// - no file yet, or a regular file: the list goes to a temporary file in the same folder
//   (unnamed where the file system can, otherwise a short hidden name) and takes the file's
//   place only once it is whole, with the old file's permissions. Until then the old file is
//   untouched, and a failure, a destructor without commit() or a SIGINT, SIGTERM or SIGHUP
//   leaves nothing behind. A regular file with other hard links is replaced like any other:
//   its other names keep the old list.
// - a symbolic link: followed, and what it names is written by these rules; the link stays.
// - a device, FIFO or socket (/dev/null, /dev/stdout, a pipe): written through in place, as a
//   shell redirection does, never replaced; a write error such as /dev/full's is reported.
// - an existing file the user may not write, or one nobody may (no write bit, which root's
//   override would otherwise ignore): refused with "Permission denied", old file untouched.

#include "app/core/Error.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// A list that did not reach its file. The message reads "Cannot create file NAME (reason)" or
// "Failed to write file NAME (reason)"; callers with texts of their own use the parts.
class FileError : public Error {
public:
    enum class Stage { Create, Write };

    FileError(Stage stage, std::string path, int error);

    Stage stage() const { return m_stage; }
    const std::string& path() const { return m_path; }
    int error() const { return m_error; } // the errno that stopped it

private:
    Stage m_stage;
    std::string m_path;
    int m_error;
};

class OutputFile {
public:
    // How a replacing write holds the new list until it is whole. Unnamed falls back to
    // Named where the file system has no unnamed files; Named is there to test that road.
    enum class Temporary { Unnamed, Named };

    // Opens the way to the file; throws FileError (Stage::Create) when there is none.
    explicit OutputFile(std::string path, Temporary temporary = Temporary::Unnamed);
    ~OutputFile(); // without commit(), nothing of the new list is kept
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws FileError (Stage::Write).
    void write(std::string_view bytes);

    // Puts the whole list in place; throws FileError (Stage::Write). Once only.
    void commit();

    // True when the target is written through in place (a device, FIFO or socket).
    bool inPlace() const { return m_inPlace; }

private:
    friend void writeFilesTogether(const std::vector<std::pair<std::string, std::string>>& files);

    void prepare(); // everything written and on disk, nothing in place yet
    void writeOut(std::string_view bytes);
    void flushBuffer();
    void openTemporary(Temporary temporary, const std::string& folder, bool existing, unsigned mode,
                       unsigned owner, unsigned group);
    void linkIntoPlace();
    void discard() noexcept;
    [[noreturn]] void fail(FileError::Stage stage, int error);

    std::string m_path;   // as given, for messages
    std::string m_target; // the name that is written or replaced, links followed
    std::string m_folder;
    std::string m_temporaryName; // a named temporary, or empty
    bool m_inPlace = false;
    bool m_unnamed = false;
    bool m_targetExisted = false;
    bool m_guarded = false; // the named temporary is removed on a stop signal
    bool m_done = false;
    int m_fd = -1;
    std::string m_buffer;
};

// Several files that come in together or not at all, such as a set of exported tables (name,
// bytes). Each is written by the rule above into its temporary and made whole on disk; only
// then do they take their places, one after the other. Should one fail to, those already in
// place are put back: an old file from a second hard link kept beside it until the end, a new
// one removed. A device or a FIFO among them is refused, as what is written there cannot be
// taken back. The stop signals wait until it is over, so that Ctrl+C leaves no half set and no
// temporary behind. Throws FileError, or Error for a target that is not a regular file.
void writeFilesTogether(const std::vector<std::pair<std::string, std::string>>& files);

} // namespace core
