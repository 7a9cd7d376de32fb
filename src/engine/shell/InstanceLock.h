#pragma once

#include "shell/FailureKind.h"

#include <QLockFile>
#include <QString>
#include <chrono>

namespace vora {

// One running program per data folder: a lock file in the folder, held for the whole run.
// A lock left by a program that is gone is taken over: one that names a process no longer
// running, and one a crash left empty or garbled that no process holds.
class InstanceLock {
public:
    enum class Result {
        Acquired,
        HeldElsewhere, // another running program holds it
        NotWritable,   // the lock file could not be written: see writeFailure()
    };

    explicit InstanceLock(const QString& lockPath);

    // Takes the lock, waiting up to `wait` for the program that holds it to let it go.
    Result acquire(std::chrono::milliseconds wait = {});
    bool isHeld() const { return lock_.isLocked(); }
    // Why the lock file could not be written (disk full, write-protected...).
    FailureKind writeFailure() const { return writeFailure_; }

private:
    bool removeAbandonedLockFile();
    FailureKind failureBehindUnwritableLock() const;

    QString path_;
    QLockFile lock_;
    FailureKind writeFailure_ = FailureKind::Access;
};

} // namespace vora
