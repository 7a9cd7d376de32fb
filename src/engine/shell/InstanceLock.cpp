#include "shell/InstanceLock.h"

namespace vora {

InstanceLock::InstanceLock(const QString& lockPath)
    : lock_(lockPath) {
    // Never stale by age: only a lock whose process is gone may be taken over.
    lock_.setStaleLockTime(0);
}

bool InstanceLock::tryAcquire() {
    return lock_.tryLock(0);
}

} // namespace vora
