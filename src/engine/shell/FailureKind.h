#pragma once

#include <QFileDevice>

namespace vora {

// The failures of file, device and store operations that the common error handler knows.
// Each kind stands for one error number of the handler's table, so that a failure of this
// platform shows the same message and buttons as the numbers the messages were written for.
enum class FailureKind {
    BadFileName,       // 52
    DeviceUnavailable, // 68
    DiskNotReady,      // 71
    Access,            // 75: path or file access error
    InputOutput,       // 57
    DiskFull,          // 61
    FileAlreadyOpen,   // 55
    Printer,           // 482
    FieldTooSmall,     // 3163: a value too long for a column
    EndOfFile,         // 62: input past end of file
    PathNotFound,      // 76
    Permission,        // 70
    ObjectPermission,  // 419
    Application,       // 1000
};

// The error number the handler's table knows the kind by.
int errorNumber(FailureKind kind);

// The kind of a failed system call from its errno value.
FailureKind failureKindFromErrno(int error);

// The kind of a failed QFile operation. QFileDevice hides the system's reason, so callers that
// kept errno right after the failing call pass it too: when not 0 it decides.
FailureKind failureKindFromFileError(QFileDevice::FileError error, int systemError = 0);

} // namespace vora
