#pragma once

#include "calc/Amount.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

class QSqlRecord;

namespace vora {

// The monthly state of the loaded "04A" or "04B" sheet, for months 0 to 12: whether the
// company is a contributor of IPI, ICMS and ISS in the month, and the last percentage computed
// for each rate line. Kept in the month's row of the sheet's table, in the columns In_IPI,
// In_ICMS, In_ISS and Lin<item>PercCalc.
class SimplesMonthState {
public:
    static constexpr int LastMonth = 12;
    enum class Indicator { Ipi, Icms, Iss };

    // "In_IPI", "In_ICMS", "In_ISS".
    static QString indicatorColumn(Indicator indicator);
    // "Lin" + the item in two digits + "PercCalc".
    static QString percentageColumn(int item);
    // The rate lines of a sheet: "04A" 8, 11, 14, 17; "04B" 7, 10, 15, 18, 23, 26, 31, 34;
    // none for any other sheet.
    static QList<int> rateItems(const QString& sheetCode);
    // The table columns of the state of a sheet: the three indicators, then the percentages.
    static QStringList columnNames(const QString& sheetCode);

    // Every indicator "0", every percentage 0.
    void clear();

    // Months outside 0 to 12 read "0" and 0 and are not kept.
    bool isOn(int month, Indicator indicator) const;
    QString indicator(int month, Indicator indicator) const; // "1" or "0"
    void setIndicator(int month, Indicator indicator, bool on);
    Amount percentage(int month, int item) const;
    void setPercentage(int month, int item, Amount percentage);

    // Access by table column name (case ignored). An indicator column takes "1" as on and
    // anything else as off, and gives "1" or "0"; a percentage column takes a stored number
    // (NULL or unreadable: 0) and gives a double. A column that is not part of the state is
    // refused (false) or gives an invalid value.
    bool setColumnValue(int month, const QString& column, const QVariant& value);
    QVariant columnValue(int month, const QString& column) const;

    // Takes the state of a month from a row of the sheet's table: every state column the row
    // has. Columns the row lacks keep their values.
    void loadRow(int month, const QSqlRecord& row);
    // Writes the state of a month into every state column the row has.
    void storeRow(int month, QSqlRecord& row) const;

private:
    static constexpr int ItemCount = 100;
    struct Month {
        std::array<bool, 3> indicators{};
        std::array<Amount, ItemCount> percentages{};
    };
    static bool isMonth(int month) { return month >= 0 && month <= LastMonth; }
    static bool isItem(int item) { return item > 0 && item < ItemCount; }
    // Which part of the state a column names: an indicator, a percentage item, or neither.
    struct ColumnKey {
        int indicator = -1;
        int item = 0;
    };
    static ColumnKey keyOf(const QString& column);

    std::array<Month, LastMonth + 1> months_{};
};

} // namespace vora
