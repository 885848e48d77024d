#pragma once

// Reading a saved file back with LibreOffice, a word processor of its own, for the window tests.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

inline constexpr const char* kInstallLibreOffice =
    "LibreOffice is not installed (Debian package "
    "libreoffice-writer-nogui): the saved file was not read back by it";

// The text of the paragraphs as LibreOffice reads the file, one line each; nullopt when
// LibreOffice is not installed.
inline std::optional<QString> readBackWithLibreOffice(const QString& fileName)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return std::nullopt;
    QTemporaryDir work; // its own profile, so runs side by side do not wait for each other
    QProcess process;
    process.start(office,
                  {QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), work.path(),
                   fileName});
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile text(work.filePath(QFileInfo(fileName).completeBaseName() + QStringLiteral(".txt")));
    QString read = text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
    if (read.startsWith(QChar(0xfeff)))
        read.remove(0, 1);
    return read;
}
