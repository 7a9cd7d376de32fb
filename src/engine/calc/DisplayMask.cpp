#include "calc/DisplayMask.h"

namespace vora {

namespace {

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

} // namespace

const QString DisplayMask::FullDateMask = QStringLiteral("@@/@@/@@@@");
const QString DisplayMask::DayMonthMask = QStringLiteral("@@/@@/");

DisplayMask::DisplayMask(const QString& mask)
    : mask_(mask) {
    if (mask.isEmpty())
        return;
    if (mask.startsWith(QLatin1Char('@'))) {
        kind_ = Kind::Character;
        fullDate_ = mask == FullDateMask;
        date_ = fullDate_ || mask.startsWith(DayMonthMask);
        return;
    }
    kind_ = Kind::Numeric;
    percent_ = mask.contains(QLatin1Char('%'));
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    grouping_ = mask.left(point < 0 ? mask.size() : point).contains(QLatin1Char(','));
    if (point >= 0) {
        for (qsizetype i = point + 1; i < mask.size(); ++i)
            if (isPlaceholder(mask.at(i)))
                ++decimals_;
    }
}

QString DisplayMask::format(QStringView value) const {
    switch (kind_) {
    case Kind::Empty:
        return value.toString();
    case Kind::Character:
        return formatCharacters(value);
    case Kind::Numeric:
        break;
    }
    if (value.trimmed().isEmpty())
        return QString();
    const std::optional<Amount> amount = Amount::parse(value);
    return amount ? format(*amount) : value.toString();
}

QString DisplayMask::format(Amount value) const {
    if (kind_ != Kind::Numeric)
        return format(QStringView(value.toText()));
    QString text = value.toString(decimals_, grouping_);
    if (percent_)
        text += kPercentSuffix;
    return text;
}

QString DisplayMask::formatCharacters(QStringView value) const {
    QString result(mask_.size(), QLatin1Char(' '));
    qsizetype next = value.size() - 1;
    for (qsizetype i = mask_.size() - 1; i >= 0; --i) {
        const QChar c = mask_.at(i);
        if (c != QLatin1Char('@'))
            result[i] = c;
        else if (next >= 0)
            result[i] = value.at(next--);
    }
    if (next >= 0)
        result.prepend(value.left(next + 1));
    return result;
}

} // namespace vora
