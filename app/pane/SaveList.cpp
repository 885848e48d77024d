#include "app/pane/SaveList.h"

#include "app/pane/OpenList.h"
#include "app/pane/PaneReader.h"
#include "app/pane/PlayersCopy.h"
#include "app/core/BuiltInSecrets.h"
#include "app/core/Error.h"
#include "app/core/InputFile.h"
#include "app/core/ListData.h"
#include "app/core/OutputFile.h"
#include "app/core/RtfWriter.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough of a file for the program's own mark: the RTF header and the data's version come
// before any line, the JSON's format key first of all.
constexpr std::size_t kHeadBytes = 64 * 1024;

// The first bytes of a regular file; nothing for anything else, which is never opened or
// waited on: the name is looked at first, and the file opened checked to be the same kind.
std::string headOf(const std::string& path)
{
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string head;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        head.resize(kHeadBytes);
        std::size_t got = 0;
        while (got < head.size()) {
            const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        head.resize(got);
    }
    ::close(fd);
    return head;
}

bool hasSecrets(const core::ListFile& list)
{
    if (!list.alive)
        return core::builtInSecrets(list.paragraphs).count > 0;
    return std::any_of(list.lines.begin(), list.lines.end(),
                       [](const core::LineData& line) { return !line.secrets.empty(); });
}

} // namespace

QString completedRtfName(const QString& chosen)
{
    if (chosen.contains(QStringLiteral(".rtf"), Qt::CaseSensitive))
        return chosen;
    return chosen + QStringLiteral(".rtf");
}

bool holdsSecrets(const QString& fileName)
{
    const std::string path = QFile::encodeName(fileName).toStdString();
    const std::string head = headOf(path);
    // Only what the program reads can hold a list: Rich Text or JSON, whoever wrote it.
    const std::size_t first = head.find_first_not_of("\xef\xbb\xbf \t\r\n");
    if (first == std::string::npos || head[first] != '{')
        return false;
    const bool ours = head.find("{\\*\\vellmarchlist") != std::string::npos ||
                      head.find("\"vellmarch-list\"") != std::string::npos;
    try {
        const std::string bytes = core::readInputFile(path, kMaxListFileBytes, core::ReadRule::RegularOnly);
        return hasSecrets(core::readListFile(bytes, path));
    } catch (const core::Error&) {
        return ours;
    }
}

QString playersName(const QString& name)
{
    static const QString mark = QStringLiteral(" (players)");
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // An extension is a dot in the file's own name, not at its start.
    if (dot > slash + 1)
        return name.left(dot) + mark + name.mid(dot);
    return name + mark;
}

void RtfSink::run(QStringView text, int size, core::Colour colour)
{
    m_writer.text(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())), size,
        colour);
}

void RtfSink::run(std::string_view utf8, int size, core::Colour colour)
{
    m_writer.text(utf8, size, colour);
}

void RtfSink::lineData(const core::LineData& line)
{
    m_writer.lineData(line);
}

void RtfSink::endParagraph(int size, core::Colour colour)
{
    m_writer.endParagraph(size, colour);
}

void saveRtf(const QTextDocument& pane, const QString& fileName, Copy copy)
{
    // The window's own texts for the file rule's failures: a refusal for want of permission
    // says so; any other file it cannot create reads as it always has.
    try {
        core::OutputFile file(QFile::encodeName(fileName).toStdString());
        core::RtfWriter writer([&file](std::string_view bytes) { file.write(bytes); },
                               copy == Copy::GameMaster);
        RtfSink sink(writer);
        readPane(pane, sink, copy);
        writer.finish();
        file.commit();
    } catch (const core::FileError& error) {
        throwSaveError(error, fileName);
    }
}

void throwSaveError(const core::FileError& error, const QString& fileName)
{
    if (error.stage() == core::FileError::Stage::Write)
        throw core::Error("Failed to Save Stream");
    const bool refused = error.error() == EACCES || error.error() == EPERM;
    throw core::Error("Cannot create file " + fileName.toStdString() +
                      (refused ? " (Permission denied)" : ""));
}
