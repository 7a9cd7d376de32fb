#include "delivery/ReceiptData.h"

#include "verify/FieldChecks.h"

namespace vora {

namespace {

constexpr int kReceiptBaseLength = 10;
constexpr int kReceiptNumberLength = 12;
constexpr int kCheckDigitMaxWeight = 9;

// Puts the characters of a value in the places marked "@" of a pattern; a value of another
// length than the pattern's places is returned as it is.
QString applyMask(const QString& value, QStringView pattern) {
    if (value.size() != pattern.count(QLatin1Char('@')))
        return value;
    QString shown;
    int next = 0;
    for (QChar place : pattern)
        shown.append(place == QLatin1Char('@') ? value.at(next++) : place);
    return shown;
}

} // namespace

QString ReceiptData::receiptNumber() const {
    return receiptNumberOf(receiptBase);
}

QString receiptNumberOf(const QString& base) {
    const QString first = Calcula_DV11(base, kReceiptBaseLength + 1, kCheckDigitMaxWeight);
    const QString second = Calcula_DV11(base + first, kReceiptBaseLength + 2, kCheckDigitMaxWeight);
    return base + first + second;
}

QString maskReceiptNumber(const QString& digits) {
    return digits.size() == kReceiptNumberLength ? applyMask(digits, u"@@.@@.@@.@@.@@-@@") : digits;
}

QString maskReceiptBase(const QString& digits) {
    return digits.size() == kReceiptBaseLength ? applyMask(digits, u"@@.@@.@@.@@.@@") : digits;
}

} // namespace vora
