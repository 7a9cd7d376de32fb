/*
 * Turns a table value into the text of one layout field according to its format code. The codes
 * cover blank fills, left- or right-justified texts, "0"/"1" indicators, reordered dates, and
 * numbers. Numbers are scaled from the amount's ten-thousandths to whole units, cents, tenths,
 * thousandths or the raw units, then zero-padded. All branches share one emptiness test, and an
 * unknown code yields no value.
 */
#include "delivery/FieldFormats.h"

#include "calc/Amount.h"

namespace vora {

namespace {

bool isEmpty(const QVariant& value) {
    return value.isNull() || value.toString().trimmed().isEmpty();
}

QString zeros(int width) {
    // A negative width gives an empty string.
    return QString(qMax(width, 0), QLatin1Char('0'));
}

QString blanks(int width) {
    return QString(qMax(width, 0), QLatin1Char(' '));
}

// The value's ten-thousandths divided by a power of ten, rounded halves away from zero; an
// unreadable number counts as 0.
qint64 scaledUnits(const QVariant& value, qint64 divisor) {
    const qint64 units = Amount::fromVariant(value).value_or(Amount()).units();
    const qint64 half = divisor / 2;
    // Worked example: units 12345 (1,2345) with divisor 100 give (12345 + 50) / 100 = 123. Units
    // -12350 give -((12350 + 50) / 100) = -124, so halves round away from zero.
    return units >= 0 ? (units + half) / divisor : -((-units + half) / divisor);
}

QString digits(qint64 number, int width) {
    return QString::number(number).rightJustified(width, QLatin1Char('0'));
}

// Zero-padded to the width; a negative number keeps its minus sign in front, one character more.
QString unsignedForm(qint64 number, int width) {
    // Example: -5 at width 3 gives "-005", four characters.
    return number < 0 ? QStringLiteral("-") + digits(-number, width) : digits(number, width);
}

// Zero-padded to the width; a negative number takes the first character for its minus sign.
QString signedForm(qint64 number, int width) {
    // Example: -5 at width 3 gives "-05", which keeps the width. rightJustified does not cut, so a
    // number wider than the width makes the field longer.
    return number < 0 ? QStringLiteral("-") + digits(-number, width - 1) : digits(number, width);
}

QString leftText(const QVariant& value, int width) {
    return isEmpty(value) ? blanks(width) : value.toString().trimmed().leftJustified(width, QLatin1Char(' '));
}

QString rightText(const QVariant& value, int width) {
    return isEmpty(value) ? blanks(width)
                          : value.toString().trimmed().rightJustified(width, QLatin1Char(' '));
}

QString indicator(const QVariant& value) {
    // A blank value gives "0". Otherwise QVariant::toBool decides, so for a string value "0" and
    // "false" also give "0".
    return value.toString().trimmed().isEmpty() || !value.toBool() ? QStringLiteral("0")
                                                                   : QStringLiteral("1");
}

// ddmmyyyy as yyyymmdd.
QString isoDate(const QString& date) {
    // The day and month are moved behind the year. A text shorter than eight characters gives
    // shorter parts, which the caller pads with zeros.
    return date.mid(4, 4) + date.mid(2, 2) + date.left(2);
}

} // namespace

std::optional<QString> formatField(int format, const QVariant& value, int width, bool asIndicator) {
    // Computed once for every code, including the codes that ignore it.
    const bool empty = isEmpty(value);
    switch (format) {
    case 1:
        return blanks(width);
    case 2:
    case 6:
    case 7:
    case 8:
    case 35:
    case 36:
        return leftText(value, width);
    case 3:
        return rightText(value, width);
    case 4:
        // Only code 4 honours asIndicator. Without it, code 4 falls through to the whole-unit
        // number of codes 5 and 14.
        if (asIndicator)
            return indicator(value);
        [[fallthrough]];
    case 5:
    case 14:
        // Dividing by Amount::UnitsPerOne rounds to a whole number: 2,5 gives 3.
        return empty ? zeros(width) : unsignedForm(scaledUnits(value, Amount::UnitsPerOne), width);
    case 9:
    case 30:
        // Codes 9 and 30 write nothing at all, a field with no characters whatever the width.
        return QString();
    case 10:
        // Dividing by 100 turns ten-thousandths into cents: 12,34 gives 1234.
        return empty ? zeros(width) : unsignedForm(scaledUnits(value, 100), width);
    case 11:
    case 12:
    case 13:
    case 15:
    case 17:
    case 32:
        return empty ? zeros(width) : signedForm(scaledUnits(value, 100), width);
    case 16:
        // A divisor of 1 writes the ten-thousandths themselves: 1,5 gives 15000.
        return empty ? zeros(width) : signedForm(scaledUnits(value, 1), width);
    case 20:
        return zeros(width);
    case 21: {
        const std::optional<Amount> number = Amount::fromVariant(value);
        // A value that reads as zero is zero-filled instead of right-justified. A text that is not
        // a number is right-justified as it stands.
        return empty || (number && number->isZero()) ? zeros(width) : rightText(value, width);
    }
    case 22:
        return indicator(value);
    case 23:
        // Code 23 writes the value untrimmed and unpadded, ignoring the width.
        return value.toString();
    case 34:
        // Dividing by 10 gives thousandths: 1,5 gives 1500.
        return empty ? zeros(width) : unsignedForm(scaledUnits(value, 10), width);
    case 38:
        // Commas are removed before zero padding, so "12,34" at width 6 gives "001234". Other
        // characters stay, and a longer result is not cut.
        return empty ? zeros(width)
                     : value.toString()
                           .trimmed()
                           .remove(QLatin1Char(','))
                           .rightJustified(width, QLatin1Char('0'));
    case 39:
        return empty ? zeros(width)
                     : isoDate(value.toString().trimmed()).rightJustified(width, QLatin1Char('0'));
    default:
        return std::nullopt;
    }
}

} // namespace vora
