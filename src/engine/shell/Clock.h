#pragma once

#include <QDateTime>
#include <functional>

namespace vora {

// The time of day as the program sees it. The program asks the system; a test sets its own, so
// that what depends on the date (the automatic copies of the database) is tried on any day.
using Clock = std::function<QDateTime()>;

inline QDateTime systemTime() {
    return QDateTime::currentDateTime();
}

} // namespace vora
