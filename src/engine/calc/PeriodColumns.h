#pragma once

#include <QString>
#include <array>

namespace vora {

// The period columns of a grid sheet: grid columns 2 to the last, one per month of the
// declaration's period for a monthly sheet (period kind "M"), the single column 2 for an
// annual one. Column 2 is the period's first month.
class PeriodColumns {
public:
    static constexpr int FirstColumn = 2;

    // The month names right-aligned in nine characters, indexed 0 to 13 (0 and 13 repeat
    // December and January).
    static const std::array<QString, 14>& monthNames();

    // Sets the columns up for a period from startMonth to endMonth (1 to 12, from the
    // declaration's Da_PeriodoInicial and Da_PeriodoFinal) and a period kind: "M" one column
    // per month (quarter mask "0000"); any other kind the single column 2 (quarter mask
    // "0001", so that column is quarter 4).
    void setUp(int startMonth, int endMonth, const QString& periodKind);

    const QString& periodKind() const { return periodKind_; }
    bool isMonthly() const { return monthly_; }
    const QString& quarterMask() const { return quarterMask_; }
    int startMonth() const { return startMonth_; }
    int endMonth() const { return endMonth_; }
    // The index of the last period column (Nu_Max_Colunas of the loaded sheet).
    int lastColumn() const { return lastColumn_; }
    bool isPeriodColumn(int column) const { return column >= FirstColumn && column <= lastColumn_; }

    // Month of a column: column + start month - 2, with 13 read as 12 and 0 as 1.
    int monthOfColumn(int column) const;
    // Quarter of a column: the position of the (column - 1)-th "1" of the quarter mask; 0 when
    // there is none.
    int quarterOfColumn(int column) const;
    // The period a column's values are carried under: its month for a monthly sheet, its
    // quarter otherwise.
    int periodOfColumn(int column) const;
    // The column of a period (month for a monthly sheet, 0 or 4 for the annual column); 0
    // when no period column has it.
    int columnOfPeriod(int period) const;
    // Heading of a period column: the month's name for a monthly sheet, empty otherwise.
    QString heading(int column) const;
    // The trimmed month name for a monthly sheet, empty otherwise (pending-issue labels).
    QString periodLabel(int column) const;

private:
    QString periodKind_;
    QString quarterMask_ = QStringLiteral("0000");
    bool monthly_ = false;
    int startMonth_ = 0;
    int endMonth_ = 0;
    int lastColumn_ = FirstColumn;
};

} // namespace vora
