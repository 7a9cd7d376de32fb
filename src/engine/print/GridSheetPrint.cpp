/*
 * Prints a calculated grid sheet as one block per printed period, taking each line's caption and
 * value from the driver's cell grid. periodsOf gives a monthly sheet one period per month of the
 * declaration, each tied to its own grid column, and gives any other sheet a single period in the
 * first period column. GridSheet::print puts the first block on the current page and starts a page
 * header for each later one. Each block prints its heading, then the Simples indicators for sheets
 * 04A and 04B, then every line up to the sheet's maxLines.
 */
#include "print/GridSheetPrint.h"

#include "calc/CalculationDriver.h"
#include "calc/DisplayMask.h"
#include "calc/PeriodColumns.h"
#include "calc/SimplesComputation.h"
#include "print/PageHeader.h"
#include "print/PrintLayout.h"
#include "print/PrintSurface.h"
#include "sheets/SheetDefinition.h"
#include "store/DeclarationContext.h"

namespace vora {

namespace {

constexpr qreal kHeadingPoints = 10;
constexpr qreal kLineGap = 0.15;

using namespace layout;
using Indicator = SimplesMonthState::Indicator;

// One page of the sheet: the month (0 for the annual sheet) and its grid column.
struct PrintedPeriod {
    int month = 0;
    int column = PeriodColumns::FirstColumn;
};

// Only a sheet whose periodKind is "M" gets one period per month. Each month's column is counted
// from the start month, so a period from month 3 to month 5 gives months 3, 4 and 5 in columns
// FirstColumn, +1 and +2. If the start month is after the end month, the list is empty and print
// writes nothing. Every other sheet gets a single period with month 0 in FirstColumn.
QList<PrintedPeriod> periodsOf(const SheetDefinition& sheet, const DeclarationContext& declaration) {
    if (sheet.periodKind != QLatin1String("M"))
        return {PrintedPeriod{}};
    QList<PrintedPeriod> periods;
    const int start = declaration.periodStartMonth();
    for (int month = start; month <= declaration.periodEndMonth(); ++month)
        periods.append({month, PeriodColumns::FirstColumn + month - start});
    return periods;
}

bool isSimplesSheet(const QString& code) {
    return code == QLatin1String("04A") || code == QLatin1String("04B");
}

class GridSheet {
public:
    GridSheet(DeclarationPages& pages, const SheetDefinition& sheet, CalculationDriver& driver)
        : pages_(pages)
        , surface_(pages.surface())
        , sheet_(sheet)
        , driver_(driver) {}

    void print(const QList<PrintedPeriod>& periods) {
        for (qsizetype i = 0; i < periods.size(); ++i) {
            // The first block follows whatever is already on the page, so it sets the body font
            // itself. Each later block begins a new page through pageHeader.
            if (i == 0) {
                surface_.setFont(kBodyPoints);
                surface_.moveDown(0.25);
                rule(surface_);
                surface_.moveDown(0.25);
            } else {
                pages_.pageHeader();
                rule(surface_);
            }
            printPeriod(periods.at(i));
        }
    }

private:
    void printPeriod(const PrintedPeriod& period) {
        surface_.setFont(kHeadingPoints);
        next(surface_);
        left(surface_, QStringLiteral("Discriminação"));
        // monthNames is indexed directly by the month number. Month 0, the annual sheet, gets the
        // heading "Valor" instead.
        right(surface_, period.month > 0 ? PeriodColumns::monthNames()[period.month].trimmed()
                                         : QStringLiteral("Valor"));
        surface_.moveDown(0.25);
        rule(surface_);
        surface_.setFont(kBodyPoints);
        if (isSimplesSheet(sheet_.code))
            printIndicators(period.month);
        emptyLine(surface_);
        for (int row = 0; row < sheet_.maxLines; ++row)
            printLine(row, period.column);
        emptyLine(surface_);
        surface_.moveDown(0.25);
    }

    void printIndicators(int month) {
        const SimplesMonthState& state = driver_.simples().monthState();
        const auto yesNoOf = [&](Indicator indicator) {
            return state.isOn(month, indicator) ? QStringLiteral("SIM") : QStringLiteral("NÃO");
        };
        next(surface_);
        line(surface_, QStringLiteral("Contribuinte do IPI: ") + yesNoOf(Indicator::Ipi) +
                           QStringLiteral("    Contribuinte do ICMS: ") + yesNoOf(Indicator::Icms) +
                           QStringLiteral("    Contribuinte do ISS: ") + yesNoOf(Indicator::Iss));
    }

    // The caption is always printed, even as an empty string, so every row takes up a line. The
    // row ends without a value when the grid cell is empty after trimming. It also ends without
    // one when the row has no entry in the driver's line list, because the display mask comes from
    // that entry's first group.
    void printLine(int row, int column) {
        const CellGrid& grid = driver_.grid();
        surface_.moveDown(kLineGap);
        surface_.setColumn(kLeftColumn);
        surface_.print(grid.contains(row, CellGrid::CaptionColumn) ? grid.text(row, CellGrid::CaptionColumn)
                                                                   : QString());
        const QString value = grid.contains(row, column) ? grid.text(row, column).trimmed() : QString();
        if (value.isEmpty() || row >= driver_.lines().size()) {
            surface_.printLine();
            return;
        }
        right(surface_, DisplayMask(driver_.lines().at(row).groups[0].inputMask).format(QStringView(value)));
    }

    DeclarationPages& pages_;
    PrintSurface& surface_;
    const SheetDefinition& sheet_;
    CalculationDriver& driver_;
};

} // namespace

void printGridSheet(DeclarationPages& pages, const SheetDefinition& sheet, CalculationDriver& driver,
                    const DeclarationContext& declaration) {
    GridSheet(pages, sheet, driver).print(periodsOf(sheet, declaration));
}

} // namespace vora
