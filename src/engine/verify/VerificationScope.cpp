/*
 * Reads the declaration's columns and stored values into the forms the sheet checks compare:
 * trimmed text, whole cents, a number test and month names.
 */
#include "verify/VerificationScope.h"

#include "calc/Amount.h"
#include "calc/PeriodColumns.h"
#include "shell/Session.h"
#include "verify/FieldChecks.h"

namespace vora {

QString VerificationScope::text(const char* column) const {
    return trimmedText(declaration, column);
}

QString VerificationScope::Ficha_Da_Declaracao(const QString& sheetCode) const {
    for (const SheetListEntry& entry : session.sheetList()) {
        const QString code = entry.code.trimmed();
        // The search ends at the first blank code, so entries after a blank one are never matched.
        if (code.isEmpty())
            break;
        if (code == sheetCode)
            return code;
    }
    return QString();
}

QString trimmedText(const QSqlRecord& row, const char* column) {
    return trimBlanks(row.value(QLatin1String(column)).toString());
}

qint64 centsOf(const QVariant& value) {
    const Amount amount = Amount::fromVariant(value).value_or(Amount());
    return centsOfUnits(amount.units());
}

qint64 centsOfUnits(qint64 tenThousandths) {
    // With units in ten-thousandths, 12345 (1,2345) rounds to 12300 and divides by 100 to 123
    // cents; when the rounding yields nothing, the unrounded units are divided instead.
    const Amount rounded = Amount::fromUnits(tenThousandths)
                               .roundedHalfAwayFromZero(2)
                               .value_or(Amount::fromUnits(tenThousandths));
    return rounded.units() / (Amount::UnitsPerOne / 100);
}

bool isNumberWithoutBlanks(const QString& text) {
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    // A digit is required on top of the parse, so text holding none is refused whatever the parse
    // makes of it.
    const bool hasDigit = std::any_of(compact.cbegin(), compact.cend(), [](QChar c) { return c.isDigit(); });
    return hasDigit && Amount::parse(compact).has_value();
}

QString monthName(int month) {
    if (month < 1 || month > 12)
        return QString();
    // The list of names is indexed by the month number itself.
    return PeriodColumns::monthNames().at(month).trimmed();
}

} // namespace vora
