#pragma once

#include <QString>

namespace vora {

// Values fixed for the whole run.
namespace program {

inline const QString kTitle = QStringLiteral("VORA 2005");
// Boxes shown before the main window exists carry the project title.
inline const QString kProjectTitle = QStringLiteral("VORA2005");
inline const QString kVersionDate = QStringLiteral("29/10/2004");

// "major.minor.patch", as both programs' --version and the package give it.
inline QString versionNumber() {
    return QStringLiteral("%1.%2.%3").arg(VORA_VERSION_MAJOR).arg(VORA_VERSION_MINOR).arg(VORA_VERSION_PATCH);
}

// The last three characters of major, minor and patch numbers run together ("100").
inline QString versionCode() {
    const QString digits = QString::number(VORA_VERSION_MAJOR) + QString::number(VORA_VERSION_MINOR) +
                           QString::number(VORA_VERSION_PATCH);
    return digits.right(3);
}

// The tag a database of this version carries in HEADER.Versao ("VORA2005100").
inline QString databaseVersionTag() {
    return kProjectTitle + versionCode();
}

} // namespace program
} // namespace vora
