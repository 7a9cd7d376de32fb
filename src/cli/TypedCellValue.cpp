#include "TypedCellValue.h"

#include "calc/DisplayMask.h"
#include "sheets/LineDefinition.h"

#include <QRegularExpression>

namespace vora::cli {

namespace {

bool isFreeTextMask(const QString& mask) {
    return (mask.size() == 10 || mask.size() == 30) && mask.count(QLatin1Char('@')) == mask.size();
}

bool isFreeTextCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit() ||
           QStringLiteral(" ()/:;-.").contains(c);
}

bool isDigits(const QString& value) {
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString numericRefusal(const LineValueGroup& group, const QString& value) {
    static const QRegularExpression form(QStringLiteral("^(-?)([0-9.]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return QStringLiteral("valor numérico inválido");
    if (!match.captured(1).isEmpty() && group.signRule != 2 && group.signRule != 3)
        return QStringLiteral("a linha não admite valor negativo");
    if (value.contains(QLatin1Char(',')) && group.decimals == 0)
        return QStringLiteral("a linha não admite decimais");
    if (match.capturedLength(3) > group.decimals)
        return QStringLiteral("mais de %1 casas decimais").arg(group.decimals);
    const int wholeDigits = group.formatLength - group.decimals - (group.decimals > 0 ? 1 : 0);
    if (match.captured(2).remove(QLatin1Char('.')).size() > wholeDigits)
        return QStringLiteral("mais de %1 dígitos na parte inteira").arg(wholeDigits);
    return QString();
}

} // namespace

QString typingRefusal(const LineDefinition& line, const QString& value) {
    const int kind = line.kind();
    if (kind == FixedLine || kind == FormulaLine || kind == UnstoredLine || kind == BlankLine)
        return QStringLiteral("a linha não admite digitação");
    const LineValueGroup& group = line.groups[0];
    const DisplayMask mask(group.displayMask);
    if (isFreeTextMask(group.displayMask)) {
        if (value.size() > group.displayMask.size())
            return QStringLiteral("mais de %1 caracteres").arg(group.displayMask.size());
        for (const QChar c : value)
            if (!isFreeTextCharacter(c))
                return QStringLiteral("caractere não aceito: %1").arg(c);
        return QString();
    }
    if (mask.isCharacter()) {
        const int length =
            mask.isDate() ? group.formatLength : int(group.displayMask.count(QLatin1Char('@')));
        if (!isDigits(value))
            return QStringLiteral("somente dígitos");
        if (value.size() > length)
            return QStringLiteral("mais de %1 dígitos").arg(length);
        return QString();
    }
    return numericRefusal(group, value);
}

} // namespace vora::cli
