#include "calc/PeriodColumns.h"

#include <algorithm>

namespace vora {

const std::array<QString, 14>& PeriodColumns::monthNames() {
    static const std::array<QString, 14> names{
        QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro"), QStringLiteral("Fevereiro"),
        QStringLiteral("    Março"), QStringLiteral("    Abril"), QStringLiteral("     Maio"),
        QStringLiteral("    Junho"), QStringLiteral("    Julho"), QStringLiteral("   Agosto"),
        QStringLiteral(" Setembro"), QStringLiteral("  Outubro"), QStringLiteral(" Novembro"),
        QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro")};
    return names;
}

void PeriodColumns::setUp(int startMonth, int endMonth, const QString& periodKind) {
    periodKind_ = periodKind;
    monthly_ = periodKind == QLatin1String("M");
    quarterMask_ = monthly_ ? QStringLiteral("0000") : QStringLiteral("0001");
    startMonth_ = startMonth;
    endMonth_ = endMonth;
    lastColumn_ = monthly_ ? std::max(FirstColumn, endMonth - startMonth + FirstColumn) : FirstColumn;
}

int PeriodColumns::monthOfColumn(int column) const {
    return std::clamp(column + startMonth_ - FirstColumn, 1, 12);
}

int PeriodColumns::quarterOfColumn(int column) const {
    int wanted = column - 1;
    if (wanted < 1)
        return 0;
    for (qsizetype i = 0; i < quarterMask_.size(); ++i) {
        if (quarterMask_.at(i) == QLatin1Char('1') && --wanted == 0)
            return int(i) + 1;
    }
    return 0;
}

int PeriodColumns::periodOfColumn(int column) const {
    return monthly_ ? monthOfColumn(column) : quarterOfColumn(column);
}

int PeriodColumns::columnOfPeriod(int period) const {
    for (int column = FirstColumn; column <= lastColumn_; ++column)
        if (periodOfColumn(column) == period)
            return column;
    return 0;
}

QString PeriodColumns::heading(int column) const {
    if (!monthly_ || !isPeriodColumn(column))
        return QString();
    return monthNames()[monthOfColumn(column)];
}

QString PeriodColumns::periodLabel(int column) const {
    return heading(column).trimmed();
}

} // namespace vora
