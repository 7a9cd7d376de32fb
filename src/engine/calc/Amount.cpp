#include "calc/Amount.h"

#include <charconv>
#include <cmath>

namespace vora {

namespace {

// Wide enough for the product of two 64-bit values, so that no intermediate result wraps.
__extension__ typedef __int128 Wide;

constexpr Wide kSmallestUnits = std::numeric_limits<qint64>::min();
constexpr Wide kLargestUnits = std::numeric_limits<qint64>::max();
// A whole part above this cannot fit whatever its decimals are.
constexpr Wide kWholeLimit = Wide(10'000'000'000'000'000LL);

enum class Halves { ToEven, AwayFromZero };

std::optional<Amount> fromWide(Wide units) {
    if (units < kSmallestUnits || units > kLargestUnits)
        return std::nullopt;
    return Amount::fromUnits(qint64(units));
}

Wide powerOfTen(int exponent) {
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

Wide magnitude(Wide value) {
    return value < 0 ? -value : value;
}

// numerator ÷ denominator (denominator > 0) rounded to an integer.
Wide divideRounded(Wide numerator, Wide denominator, Halves halves) {
    Wide quotient = numerator / denominator;
    const Wide twiceRemainder = magnitude(numerator % denominator) * 2;
    const bool half = twiceRemainder == denominator;
    const bool awayFromZero =
        twiceRemainder > denominator || (half && (halves == Halves::AwayFromZero || quotient % 2 != 0));
    if (awayFromZero)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

std::optional<Amount> failWith(Amount::ParseError reason, Amount::ParseError* error) {
    if (error)
        *error = reason;
    return std::nullopt;
}

template <typename Char> bool isDigit(Char c) {
    return c >= '0' && c <= '9';
}

// Reads "[sign] digits [point digits]"; `separator` characters among the whole digits are
// skipped (none when it is '\0'). Digits past the fourth decimal round halves to even.
template <typename Char>
std::optional<Amount> readDecimal(const Char* it, const Char* end, char point, char separator,
                                  Amount::ParseError* error) {
    bool negative = false;
    if (it != end && (*it == '-' || *it == '+')) {
        negative = *it == '-';
        ++it;
    }
    int digits = 0;
    Wide whole = 0;
    bool tooLarge = false;
    for (; it != end && *it != point; ++it) {
        if (separator != '\0' && *it == separator)
            continue;
        if (!isDigit(*it))
            return failWith(Amount::ParseError::NotANumber, error);
        ++digits;
        if (!tooLarge) {
            whole = whole * 10 + (*it - '0');
            tooLarge = whole > kWholeLimit;
        }
    }
    Wide fraction = 0;
    int fractionDigits = 0;
    int roundingDigit = 0;
    bool nonZeroBeyond = false;
    if (it != end) {
        for (++it; it != end; ++it) {
            if (!isDigit(*it))
                return failWith(Amount::ParseError::NotANumber, error);
            ++digits;
            const int digit = *it - '0';
            if (fractionDigits < Amount::Decimals) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (fractionDigits == Amount::Decimals) {
                roundingDigit = digit;
                ++fractionDigits;
            } else if (digit != 0) {
                nonZeroBeyond = true;
            }
        }
    }
    if (digits == 0)
        return failWith(Amount::ParseError::NotANumber, error);
    if (tooLarge)
        return failWith(Amount::ParseError::Overflow, error);

    fraction *= powerOfTen(Amount::Decimals - std::min(fractionDigits, Amount::Decimals));
    Wide units = whole * Amount::UnitsPerOne + fraction;
    if (roundingDigit > 5 || (roundingDigit == 5 && (nonZeroBeyond || units % 2 != 0)))
        ++units;
    const std::optional<Amount> result = fromWide(negative ? -units : units);
    if (!result)
        return failWith(Amount::ParseError::Overflow, error);
    return result;
}

void appendWholeDigits(QString& out, Wide value, bool grouping) {
    char reversed[48];
    int count = 0;
    int inGroup = 0;
    do {
        if (grouping && inGroup == 3) {
            reversed[count++] = '.';
            inGroup = 0;
        }
        reversed[count++] = char('0' + int(value % 10));
        value /= 10;
        ++inGroup;
    } while (value != 0);
    while (count > 0)
        out.append(QLatin1Char(reversed[--count]));
}

void appendFixedDigits(QString& out, Wide value, int width) {
    for (Wide scale = powerOfTen(width - 1); scale > 0; scale /= 10)
        out.append(QLatin1Char(char('0' + int(value / scale % 10))));
}

} // namespace

std::optional<Amount> Amount::fromInteger(qint64 value) {
    return fromWide(Wide(value) * UnitsPerOne);
}

std::optional<Amount> Amount::fromDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        return std::nullopt;
    // Below half a ten-thousandth everything rounds to 0; this also keeps the text short.
    if (std::fabs(value) < 5e-5)
        return Amount();
    char text[64];
    const auto [end, status] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (status != std::errc())
        return std::nullopt;
    return readDecimal<char>(text, end, '.', '\0', nullptr);
}

std::optional<Amount> Amount::fromVariant(const QVariant& value) {
    if (value.isNull())
        return Amount();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return fromInteger(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort: {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return fromInteger(qint64(number));
    }
    case QMetaType::QString:
        return parse(value.toString());
    case QMetaType::QByteArray:
        return parse(QString::fromLatin1(value.toByteArray()));
    default:
        return std::nullopt;
    }
}

std::optional<Amount> Amount::parse(QStringView text, ParseError* error) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Amount();
    return readDecimal(trimmed.utf16(), trimmed.utf16() + trimmed.size(), ',', '.', error);
}

std::optional<Amount> Amount::plus(Amount other) const {
    qint64 sum = 0;
    if (__builtin_add_overflow(units_, other.units_, &sum))
        return std::nullopt;
    return Amount(sum);
}

std::optional<Amount> Amount::minus(Amount other) const {
    qint64 difference = 0;
    if (__builtin_sub_overflow(units_, other.units_, &difference))
        return std::nullopt;
    return Amount(difference);
}

std::optional<Amount> Amount::negated() const {
    return Amount().minus(*this);
}

std::optional<Amount> Amount::times(Amount factor) const {
    return scaledBy(factor.units_, UnitsPerOne);
}

std::optional<Amount> Amount::dividedBy(Amount divisor) const {
    return scaledBy(UnitsPerOne, divisor.units_);
}

std::optional<Amount> Amount::scaledBy(qint64 numerator, qint64 denominator) const {
    if (denominator == 0)
        return std::nullopt;
    Wide product = Wide(units_) * numerator;
    Wide divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    return fromWide(divideRounded(product, divisor, Halves::ToEven));
}

namespace {

std::optional<Amount> roundUnits(qint64 units, int decimals, Halves halves) {
    if (decimals >= Amount::Decimals)
        return Amount::fromUnits(units);
    const Wide step = powerOfTen(Amount::Decimals - std::max(decimals, 0));
    return fromWide(divideRounded(units, step, halves) * step);
}

} // namespace

std::optional<Amount> Amount::roundedHalfEven(int decimals) const {
    return roundUnits(units_, decimals, Halves::ToEven);
}

std::optional<Amount> Amount::roundedHalfAwayFromZero(int decimals) const {
    return roundUnits(units_, decimals, Halves::AwayFromZero);
}

QString Amount::toString(int decimals, bool grouping) const {
    decimals = std::max(decimals, 0);
    const int kept = std::min(decimals, Decimals);
    const Wide shown = divideRounded(units_, powerOfTen(Decimals - kept), Halves::AwayFromZero);
    const Wide scale = powerOfTen(kept);

    QString out;
    out.reserve(32 + decimals);
    if (shown < 0)
        out.append(QLatin1Char('-'));
    appendWholeDigits(out, magnitude(shown) / scale, grouping);
    if (decimals > 0) {
        out.append(QLatin1Char(','));
        if (kept > 0)
            appendFixedDigits(out, magnitude(shown) % scale, kept);
        out.append(QString(decimals - kept, QLatin1Char('0')));
    }
    return out;
}

QString Amount::toText() const {
    const Wide size = magnitude(units_);
    Wide fraction = size % UnitsPerOne;
    int digits = Decimals;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    QString out;
    out.reserve(24);
    if (units_ < 0)
        out.append(QLatin1Char('-'));
    appendWholeDigits(out, size / UnitsPerOne, false);
    if (digits > 0) {
        out.append(QLatin1Char(','));
        appendFixedDigits(out, fraction, digits);
    }
    return out;
}

} // namespace vora
