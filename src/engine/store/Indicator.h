#pragma once

#include <QString>

namespace vora {

// The "1"/"0" indicators of the declaration's In_ columns.

// On when it holds "1"; what the windows and the store keep may carry blanks around it.
inline bool isOn(const QString& indicator) {
    return indicator.trimmed() == QLatin1String("1");
}

// On only when exactly "1", as an indicator field of an imported line must be.
inline bool isExactlyOn(const QString& field) {
    return field == QLatin1String("1");
}

inline QString indicator(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace vora
