#include "calc/SimplesMonthState.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace vora {

namespace {

constexpr SimplesMonthState::Indicator allIndicators[] = {
    SimplesMonthState::Indicator::Ipi, SimplesMonthState::Indicator::Icms, SimplesMonthState::Indicator::Iss};

} // namespace

QString SimplesMonthState::indicatorColumn(Indicator indicator) {
    switch (indicator) {
    case Indicator::Ipi:
        return QStringLiteral("In_IPI");
    case Indicator::Icms:
        return QStringLiteral("In_ICMS");
    case Indicator::Iss:
        break;
    }
    return QStringLiteral("In_ISS");
}

QString SimplesMonthState::percentageColumn(int item) {
    return QStringLiteral("Lin%1PercCalc").arg(item, 2, 10, QLatin1Char('0'));
}

QList<int> SimplesMonthState::rateItems(const QString& sheetCode) {
    if (sheetCode == u"04A")
        return {8, 11, 14, 17};
    if (sheetCode == u"04B")
        return {7, 10, 15, 18, 23, 26, 31, 34};
    return {};
}

QStringList SimplesMonthState::columnNames(const QString& sheetCode) {
    QStringList names;
    for (Indicator indicator : allIndicators)
        names.append(indicatorColumn(indicator));
    for (int item : rateItems(sheetCode))
        names.append(percentageColumn(item));
    return names;
}

void SimplesMonthState::clear() {
    months_.fill(Month{});
}

bool SimplesMonthState::isOn(int month, Indicator indicator) const {
    return isMonth(month) && months_[month].indicators[int(indicator)];
}

QString SimplesMonthState::indicator(int month, Indicator indicator) const {
    return isOn(month, indicator) ? QStringLiteral("1") : QStringLiteral("0");
}

void SimplesMonthState::setIndicator(int month, Indicator indicator, bool on) {
    if (isMonth(month))
        months_[month].indicators[int(indicator)] = on;
}

Amount SimplesMonthState::percentage(int month, int item) const {
    if (!isMonth(month) || !isItem(item))
        return Amount();
    return months_[month].percentages[item];
}

void SimplesMonthState::setPercentage(int month, int item, Amount percentage) {
    if (isMonth(month) && isItem(item))
        months_[month].percentages[item] = percentage;
}

SimplesMonthState::ColumnKey SimplesMonthState::keyOf(const QString& column) {
    for (Indicator indicator : allIndicators) {
        if (column.compare(indicatorColumn(indicator), Qt::CaseInsensitive) == 0)
            return {int(indicator), 0};
    }
    static const QRegularExpression percentage(QStringLiteral("^Lin(\\d\\d)PercCalc$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = percentage.match(column);
    if (match.hasMatch())
        return {-1, match.captured(1).toInt()};
    return {};
}

bool SimplesMonthState::setColumnValue(int month, const QString& column, const QVariant& value) {
    const ColumnKey key = keyOf(column);
    if (key.indicator >= 0) {
        setIndicator(month, Indicator(key.indicator), value.toString().trimmed() == u"1");
        return true;
    }
    if (isItem(key.item)) {
        setPercentage(month, key.item, Amount::fromVariant(value).value_or(Amount()));
        return true;
    }
    return false;
}

QVariant SimplesMonthState::columnValue(int month, const QString& column) const {
    const ColumnKey key = keyOf(column);
    if (key.indicator >= 0)
        return indicator(month, Indicator(key.indicator));
    if (isItem(key.item))
        return percentage(month, key.item).toDouble();
    return {};
}

void SimplesMonthState::loadRow(int month, const QSqlRecord& row) {
    for (int i = 0; i < row.count(); ++i)
        setColumnValue(month, row.fieldName(i), row.value(i));
}

void SimplesMonthState::storeRow(int month, QSqlRecord& row) const {
    for (int i = 0; i < row.count(); ++i) {
        const QVariant value = columnValue(month, row.fieldName(i));
        if (value.isValid())
            row.setValue(i, value);
    }
}

} // namespace vora
