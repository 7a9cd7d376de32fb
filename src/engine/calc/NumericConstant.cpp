#include "calc/NumericConstant.h"

#include "shell/TextRoutines.h"

namespace vora {

namespace {

constexpr qint64 kDigitCapacity = 999'999'999'999'999'999LL; // 18 digits

bool fitsAnotherDigit(qint64 value) {
    return value <= (kDigitCapacity - 9) / 10;
}

} // namespace

NumericConstant NumericConstant::read(QStringView text) {
    NumericConstant constant;
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    for (; at < text.size() && isAsciiDigit(text[at]); ++at) {
        if (!fitsAnotherDigit(constant.numerator_))
            constant.tooLarge_ = true;
        else
            constant.numerator_ = constant.numerator_ * 10 + text[at].digitValue();
    }
    if (at < text.size() && text[at] == QLatin1Char('.')) {
        for (++at; at < text.size() && isAsciiDigit(text[at]); ++at) {
            if (fitsAnotherDigit(constant.numerator_) && fitsAnotherDigit(constant.denominator_)) {
                constant.numerator_ = constant.numerator_ * 10 + text[at].digitValue();
                constant.denominator_ *= 10;
            }
        }
    }
    if (negative)
        constant.numerator_ = -constant.numerator_;
    return constant;
}

std::optional<Amount> NumericConstant::applyTo(Amount value) const {
    if (tooLarge_)
        return value.isZero() ? std::optional<Amount>(Amount()) : std::nullopt;
    return value.scaledBy(numerator_, denominator_);
}

} // namespace vora
