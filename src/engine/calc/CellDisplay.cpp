#include "calc/CellDisplay.h"

#include "calc/DisplayMask.h"
#include "sheets/LineDefinition.h"

namespace vora {

namespace {

bool isSimplesSheet(const QString& code) {
    return code == QLatin1String("04A") || code == QLatin1String("04B");
}

CellDisplay::Shown holding(const QString& text) {
    return CellDisplay::Shown{text, true, text};
}

CellDisplay::Shown showing(const QString& text) {
    return CellDisplay::Shown{text, false, QString()};
}

} // namespace

CellDisplay::Shown CellDisplay::show(const QString& value, const LineDefinition& line,
                                     const QString& sheetCode, bool editing) {
    const LineValueGroup& group = line.groups[0];
    const DisplayMask mask(group.displayMask);
    if ((value.isEmpty() || value == QLatin1String("-")) && line.kind() != UnstoredLine) {
        if (mask.isDate())
            return holding(QStringLiteral(" "));
        if (line.kind() == BlankLine)
            return holding(QString());
        if (mask.isCharacter())
            return holding(QStringLiteral(" "));
    }
    if (line.kind() == UnstoredLine)
        return showing(QString());
    if (line.kind() == BlankLine)
        return showing(value);
    if (isSimplesSheet(sheetCode)) {
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty())
            return showing(QString());
        return showing(mask.format(QStringView(trimmed)).trimmed());
    }
    if (editing)
        return showing(DisplayMask(group.compactFormat).format(QStringView(value)));
    return showing(mask.format(QStringView(value)).trimmed() + QLatin1Char(' '));
}

bool CellDisplay::isBlue(const LineDefinition& line) {
    return line.symbol.trimmed() == QLatin1String("=") || line.kind() == TransportLine;
}

} // namespace vora
