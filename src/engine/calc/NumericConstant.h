#pragma once

#include "calc/Amount.h"

#include <QStringView>
#include <optional>

namespace vora {

// The number a formula multiplies by after "%" (and, between groups, after "*" or "%"): the
// leading numeric part of a text, read with "." as the decimal point and no thousands
// separators. Blanks in front are skipped; then an optional sign, digits, and optionally "."
// and digits. Reading stops at the first character that cannot continue the number, so
// "27,5" reads as 27; a text without a leading number is 0. There is no exponent.
//
// The number is kept exactly as a fraction with up to 18 significant digits; decimals beyond
// that are dropped.
class NumericConstant {
public:
    static NumericConstant read(QStringView text);

    // value × the number, computed exactly and rounded to four decimals halves to even. No
    // result when the product leaves the range of an amount.
    std::optional<Amount> applyTo(Amount value) const;

    qint64 numerator() const { return numerator_; }
    qint64 denominator() const { return denominator_; }

private:
    qint64 numerator_ = 0;
    qint64 denominator_ = 1;
    bool tooLarge_ = false; // a whole part of more than 18 digits
};

} // namespace vora
