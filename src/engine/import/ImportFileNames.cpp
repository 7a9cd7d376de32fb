/*
 * Decides which names in a folder the import dialog lists. isImportFileName accepts a name by an
 * exact KOVALTER name for the year, a ZEL or .DEC ending, or a numbered pattern. importFileNames
 * filters a case-insensitive sorted listing through it.
 */
#include "import/ImportFileNames.h"

#include <QDir>
#include <QRegularExpression>

namespace vora {

namespace {

bool isNumberedName(const QString& name) {
    // The regular expression is built once and shared by every call.
    static const QRegularExpression numbered(QStringLiteral("^[0-9]{13}[0-2]$"));
    return numbered.match(name).hasMatch();
}

} // namespace

bool isImportFileName(const QString& name, const QString& exerciseYear) {
    const QString upper = name.trimmed().toUpper();
    // The KOVALTER name must match whole, while "ZEL" and ".DEC" only have to end the name.
    return upper == QStringLiteral("KOVALTER") + exerciseYear + QStringLiteral(".TXT") ||
           upper.endsWith(QLatin1String("ZEL")) || upper.endsWith(QLatin1String(".DEC")) ||
           isNumberedName(upper);
}

QStringList importFileNames(const QString& folder, const QString& exerciseYear) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (isImportFileName(name, exerciseYear))
            names.append(name);
    }
    return names;
}

} // namespace vora
