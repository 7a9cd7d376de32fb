#include "calc/TypedAmount.h"

#include "shell/TextRoutines.h"

#include <algorithm>

namespace vora {

namespace {

constexpr int kGroupDigits = 3;

// A "." at `at` groups thousands when three digits follow it and then the end, a "." or the ",".
bool isGroupingPoint(QStringView text, qsizetype at) {
    for (qsizetype i = at + 1; i <= at + kGroupDigits; ++i) {
        if (i >= text.size() || !isAsciiDigit(text.at(i)))
            return false;
    }
    const qsizetype next = at + kGroupDigits + 1;
    return next == text.size() || text.at(next) == u'.' || text.at(next) == u',';
}

// The digits before the first group: one to three, the first not a zero.
bool isLeadingGroup(const QString& digits) {
    return !digits.isEmpty() && digits.size() <= kGroupDigits && digits.front() != u'0';
}

// The whole and decimal digits of an unsigned amount; nothing when they are not written as
// amounts are.
struct Digits {
    QString whole;
    QString fraction;
};

std::optional<Digits> digitsOf(QStringView text) {
    Digits digits;
    bool inFraction = false;
    bool grouped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c)) {
            (inFraction ? digits.fraction : digits.whole).append(c);
        } else if (c == u'.' && isGroupingPoint(text, i)) {
            if (inFraction || (!grouped && !isLeadingGroup(digits.whole)))
                return std::nullopt;
            grouped = true;
        } else if (c == u'.' || c == u',') {
            if (inFraction)
                return std::nullopt;
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits.whole.isEmpty() && digits.fraction.isEmpty())
        return std::nullopt;
    return digits;
}

bool isAllDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

} // namespace

const QString TypedAmount::RefusalMessage = QStringLiteral("170100");

std::optional<Amount> TypedAmount::read(QStringView text, Field field) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Amount();
    const bool negative = trimmed.front() == u'-';
    const std::optional<Digits> digits = digitsOf(negative ? trimmed.mid(1) : trimmed);
    if (!digits)
        return std::nullopt;
    if (digits->fraction.size() > std::clamp(field.decimals, 0, Amount::Decimals))
        return std::nullopt;
    if (field.wholeDigits > 0 && digits->whole.size() > field.wholeDigits)
        return std::nullopt;
    const QString plain =
        (negative ? QStringLiteral("-") : QString()) + digits->whole + QLatin1Char(',') + digits->fraction;
    return Amount::parse(plain);
}

bool TypedAmount::canBecome(QStringView text, Field field) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == u"-" || read(trimmed, field))
        return true;
    // A last "." with fewer than three digits after it may still group thousands.
    const qsizetype lastPoint = trimmed.lastIndexOf(u'.');
    if (lastPoint < 0)
        return false;
    const QStringView tail = trimmed.mid(lastPoint + 1);
    if (tail.size() >= kGroupDigits || !isAllDigits(tail))
        return false;
    const QString completed = trimmed.toString() + QString(kGroupDigits - tail.size(), u'0');
    return read(completed, field).has_value();
}

QString TypedAmount::heldText(Amount amount, Field field) {
    return amount.toString(std::max(field.decimals, 0), false);
}

} // namespace vora
