#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <limits>
#include <optional>

namespace vora {

// A money value: a signed fixed-point number with four decimals, held as a 64-bit count of
// ten-thousandths. Texts are read and written in the Brazilian form: "." groups thousands and
// "," separates the decimals ("-1.234,5678").
//
// Every operation that can leave the range gives no result (std::nullopt) instead of wrapping.
// Results with more than four decimals are rounded halves to the even neighbour; only the
// explicit roundedHalfAwayFromZero and the texts of toString round halves away from zero.
class Amount {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 UnitsPerOne = 10000;

    // Why a text was not read.
    enum class ParseError { NotANumber, Overflow };

    constexpr Amount() = default;
    static constexpr Amount fromUnits(qint64 tenThousandths) { return Amount(tenThousandths); }
    static constexpr Amount max() { return Amount(std::numeric_limits<qint64>::max()); }
    static constexpr Amount min() { return Amount(std::numeric_limits<qint64>::min()); }

    static std::optional<Amount> fromInteger(qint64 value);
    // The decimal number the double stands for (its shortest round-trip text), rounded to four
    // decimals halves to even; so 1234.56 or 0.1 + 0.2 read as 1234,56 and 0,3 exactly. No
    // result for infinities, NaN or values out of range.
    static std::optional<Amount> fromDouble(double value);
    // A database value: a NULL reads as 0, REAL through fromDouble, INTEGER exactly, text in the
    // Brazilian form (the form this program writes its texts in). No result for anything else.
    static std::optional<Amount> fromVariant(const QVariant& value);

    // A text in the Brazilian form, blanks around it ignored: an optional "-" or "+", digits in
    // which every "." is ignored, and optionally "," and decimal digits. Digits past the fourth
    // decimal are rounded halves to even ("0,00005" is 0, "0,00015" is 0,0002), so the carried
    // value "0,00000000000012" reads as 0. An empty or blank text reads as 0. Anything else is
    // NotANumber; a number beyond the range is Overflow.
    static std::optional<Amount> parse(QStringView text, ParseError* error = nullptr);

    constexpr qint64 units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }
    double toDouble() const { return double(units_) / UnitsPerOne; }

    std::optional<Amount> plus(Amount other) const;
    std::optional<Amount> minus(Amount other) const;
    std::optional<Amount> negated() const;
    std::optional<Amount> times(Amount factor) const;
    // The divisor must not be 0 (no result when it is): what a division by zero means is the
    // caller's rule.
    std::optional<Amount> dividedBy(Amount divisor) const;
    // This value × numerator ÷ denominator, computed exactly and rounded halves to even. No
    // result when the denominator is 0.
    std::optional<Amount> scaledBy(qint64 numerator, qint64 denominator) const;

    // Rounded to 0 to 4 decimals (fewer than 0 counts as 0, more than 4 changes nothing).
    std::optional<Amount> roundedHalfEven(int decimals) const;
    std::optional<Amount> roundedHalfAwayFromZero(int decimals) const;

    // The value with the given number of decimals, rounded halves away from zero, "." grouping
    // thousands when asked; decimals beyond four are zeros. A value that rounds to zero shows no
    // minus sign. Example: "-1.234,57".
    QString toString(int decimals = 2, bool grouping = true) const;
    // The shortest text that reads back as this value: no grouping, no trailing decimal zeros
    // ("1234,5", "-0,0001", "0").
    QString toText() const;

    friend constexpr bool operator==(Amount, Amount) = default;
    friend constexpr std::strong_ordering operator<=>(Amount, Amount) = default;

private:
    constexpr explicit Amount(qint64 units)
        : units_(units) {}

    qint64 units_ = 0;
};

} // namespace vora
