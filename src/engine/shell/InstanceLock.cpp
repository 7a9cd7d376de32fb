#include "shell/InstanceLock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vora {

namespace {

constexpr int kPollIntervalMs = 100;
// A lock file is written right after it is made; one younger than this may still be on its way.
constexpr qint64 kWritingGraceMs = 2000;

// Whether a process holds the lock file open and locked, as every running holder does.
bool isLockedByAProcess(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // lets our own probe lock go
    return locked;
}

qint64 ageInMs(const QString& path) {
    return QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
}

} // namespace

InstanceLock::InstanceLock(const QString& lockPath)
    : path_(lockPath)
    , lock_(lockPath) {
    // Never stale by age: a program may run for days.
    lock_.setStaleLockTime(0);
}

InstanceLock::Result InstanceLock::acquire(std::chrono::milliseconds wait) {
    const QDeadlineTimer deadline(wait);
    while (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError) {
            writeFailure_ = failureBehindUnwritableLock();
            return Result::NotWritable;
        }
        if (removeAbandonedLockFile())
            continue;
        if (deadline.hasExpired())
            return Result::HeldElsewhere;
        QThread::msleep(kPollIntervalMs);
    }
    return Result::Acquired;
}

// QLockFile takes over a lock whose process is gone, but counts a lock file it cannot read as
// held for ever. Such a file (a crash between making it and writing it leaves it empty) that no
// process holds belongs to nobody.
bool InstanceLock::removeAbandonedLockFile() {
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_.getLockInfo(&pid, &host, &application))
        return false;
    if (!QFileInfo::exists(path_) || ageInMs(path_) < kWritingGraceMs || isLockedByAProcess(path_))
        return false;
    return QFile::remove(path_);
}

// QLockFile says only that the lock file could not be made or written; the same write of a
// probe file beside it says why.
FailureKind InstanceLock::failureBehindUnwritableLock() const {
    const QByteArray probe = QFile::encodeName(path_ + QStringLiteral(".probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return failureKindFromErrno(errno);
    const QByteArray content = QByteArray::number(qint64(::getpid())) + '\n';
    const bool written =
        ::write(fd, content.constData(), size_t(content.size())) == content.size() && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    return written ? FailureKind::Access : failureKindFromErrno(error);
}

} // namespace vora
