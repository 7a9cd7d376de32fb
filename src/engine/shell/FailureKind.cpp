#include "shell/FailureKind.h"

#include <cerrno>

namespace vora {

int errorNumber(FailureKind kind) {
    switch (kind) {
    case FailureKind::BadFileName:
        return 52;
    case FailureKind::DeviceUnavailable:
        return 68;
    case FailureKind::DiskNotReady:
        return 71;
    case FailureKind::Access:
        return 75;
    case FailureKind::InputOutput:
        return 57;
    case FailureKind::DiskFull:
        return 61;
    case FailureKind::FileAlreadyOpen:
        return 55;
    case FailureKind::Printer:
        return 482;
    case FailureKind::FieldTooSmall:
        return 3163;
    case FailureKind::EndOfFile:
        return 62;
    case FailureKind::PathNotFound:
        return 76;
    case FailureKind::Permission:
        return 70;
    case FailureKind::ObjectPermission:
        return 419;
    case FailureKind::Application:
        return 1000;
    }
    return 1000;
}

FailureKind failureKindFromErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FailureKind::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return FailureKind::Permission;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return FailureKind::PathNotFound;
    case EIO:
        return FailureKind::InputOutput;
    case ENAMETOOLONG:
    case EINVAL:
        return FailureKind::BadFileName;
    case ENXIO:
    case ENODEV:
        return FailureKind::DeviceUnavailable;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
        return FailureKind::DiskNotReady;
#endif
    case EBUSY:
    case ETXTBSY:
        return FailureKind::FileAlreadyOpen;
    default:
        return FailureKind::Access;
    }
}

FailureKind failureKindFromFileError(QFileDevice::FileError error, int systemError) {
    if (systemError != 0)
        return failureKindFromErrno(systemError);
    switch (error) {
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
        return FailureKind::InputOutput;
    case QFileDevice::ResourceError: // what a write into a full disk reports
        return FailureKind::DiskFull;
    case QFileDevice::PermissionsError:
        return FailureKind::Permission;
    case QFileDevice::TimeOutError:
        return FailureKind::DeviceUnavailable;
    case QFileDevice::AbortError:
    case QFileDevice::NoError:
        return FailureKind::Application;
    case QFileDevice::OpenError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::UnspecifiedError:
        return FailureKind::Access;
    }
    return FailureKind::Access;
}

} // namespace vora
