#pragma once

#include <QLockFile>
#include <QString>

namespace vora {

// One running program per data folder: a lock file in the folder, held for the whole run.
// A lock left by a program that died is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& lockPath);
    bool tryAcquire();
    bool isHeld() const { return lock_.isLocked(); }

private:
    QLockFile lock_;
};

} // namespace vora
