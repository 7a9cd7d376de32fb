#pragma once

namespace vora::cli {

enum ExitStatus {
    Success = 0,
    UsageError = 1,
    Failed = 2,    // the operation failed or was refused; the message is on standard error
    HasErrors = 3, // verify/deliver: the declaration has errors
};

} // namespace vora::cli
