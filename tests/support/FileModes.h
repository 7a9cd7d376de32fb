#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace vora::test {

// The permission bits of a file or folder; -1 when it cannot be read.
inline int modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace vora::test
