#pragma once

// A file's bytes read or written whole, for the window tests, which name files as Qt does.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The file's bytes; where it cannot be read, a text no saved list could be, so that a file
// missing never passes for an empty one.
inline QByteArray readFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeFile(const QString& fileName, const QByteArray& contents)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    file.write(contents);
}
