#include "sheets/CompactFormat.h"

namespace vora {

namespace {

bool isSeparator(QChar c) {
    return QStringLiteral(",. \\/%-").contains(c);
}

bool isCharacterFormat(const QString& text) {
    return text.startsWith(QLatin1Char('@'));
}

} // namespace

CompactFormat DeriveCompactFormat(const QString& mask) {
    const bool keepsPoints = !isCharacterFormat(mask);
    CompactFormat result;
    for (const QChar c : mask) {
        if (!isSeparator(c) || (c == QLatin1Char('.') && keepsPoints))
            result.format.append(c);
    }
    result.length = int(result.format.size());
    const qsizetype point = result.format.indexOf(QLatin1Char('.'));
    if (!isCharacterFormat(result.format) && point >= 0)
        result.decimals = result.length - int(point) - 1;
    return result;
}

} // namespace vora
