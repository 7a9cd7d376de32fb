#pragma once

#include "calc/Amount.h"
#include "calc/SimplesLines.h"
#include "calc/SimplesMonthState.h"

#include <QString>
#include <functional>

namespace vora {

class FormulaEvaluator;
class Prompter;
class RateTables;
class SimplesGrid;
struct DeclarationContext;

// The Simples tax computation of sheets "04A" and "04B": the built-in functions "F04A" and
// "F04B" that the computed lines of those sheets call, the monthly state of the loaded sheet,
// and which of the three monthly contributor check boxes the sheet's window may offer.
//
// Reads the open declaration's profile through the reference given (it must outlive this
// object and may change between calls) and the loaded sheet through a SimplesGrid.
class SimplesComputation {
public:
    // The carried value a rate line leaves when its base is empty, so that the formula pass
    // shows the 0 the line computes.
    static const QString EmptyBaseMark; // "0,00001"
    // A column no sheet has: RefreshMonthIndicators runs again for any column after it.
    static constexpr int NoColumn = 99;

    // Which of the check boxes "Contribuinte do IPI", "Contribuinte do ICMS" and "Contribuinte
    // do ISS" may be used, for the month the window shows.
    struct IndicatorAvailability {
        QString sheetCode;
        int month = 0;
        bool ipi = false;
        bool icms = false;
        bool iss = false;
        bool operator==(const IndicatorAvailability&) const = default;
    };
    using AvailabilityListener = std::function<void(const IndicatorAvailability&)>;

    SimplesComputation(const RateTables& tables, const DeclarationContext& declaration, Prompter& prompter);

    // The sheet the functions read and write; nullptr while no "04" sheet is loaded (the
    // functions then give 0).
    void setGrid(SimplesGrid* grid) { grid_ = grid; }

    // The monthly indicators and percentages of the loaded sheet (cleared and filled by the
    // driver as it loads the sheet's rows, written back as it saves them).
    SimplesMonthState& monthState() { return monthState_; }
    const SimplesMonthState& monthState() const { return monthState_; }

    // Makes "#F04A" and "#F04B" formulas of the evaluator call F04A and F04B.
    void registerBuiltIns(FormulaEvaluator& evaluator);

    // The value of the line of item `item` of sheet "04A" or "04B" in grid column `column`
    // (column 2 is the period's first month). An item without a computation gives 0. A failure
    // (a rate table without the row needed, a cell that is not a number, an amount out of
    // range) is shown with the critical icon and gives 0.
    Amount F04A(int item, int column);
    Amount F04B(int item, int column);
    Amount compute(SimplesLines::Sheet sheet, int item, int column);

    // For the month of a grid column: outside calculation mode, works out which check boxes
    // may be used and tells the listener; then, unless withoutRecomputation, runs the formula
    // pass of the column. Does nothing when the column is the one it last ran for: callers
    // that need it to run (a clicked check box, the save of a sheet) call
    // forgetRememberedColumn first.
    void RefreshMonthIndicators(const QString& sheetCode, int month, int column,
                                bool withoutRecomputation = false);
    void forgetRememberedColumn() { rememberedColumn_ = NoColumn; }
    // A contributor check box of a month ticked or cleared (the "04" window's boxes, the
    // command line's indicator): the month's indicators and its column are worked out again.
    void changeIndicator(const QString& sheetCode, int month, int column,
                         SimplesMonthState::Indicator indicator, bool on);
    int rememberedColumn() const { return rememberedColumn_; }

    // The availability last worked out, and who is told when it is worked out again.
    const IndicatorAvailability& availability() const { return availability_; }
    void setAvailabilityListener(AvailabilityListener listener) { listener_ = std::move(listener); }

private:
    Amount computeLine(SimplesLines::Sheet sheet, int item, int column);
    Amount accumulate(const SimplesLines::Accumulation& accumulation, int item, int column) const;
    Amount servicesShare(int column) const;
    Amount bandRevenue(SimplesLines::Sheet sheet, const SimplesLines::BandLine& band, int column);
    Amount rate(SimplesLines::Sheet sheet, const SimplesLines::RateLine& line, int item, int column);
    Amount tax(const SimplesLines::AmountLine& line, int column) const;
    Amount netDue(SimplesLines::Sheet sheet, int column) const;

    Amount value(int item, int column) const;
    Amount percentageCell(int item, int column) const;
    bool isEmptyBase(int item, int column) const;
    void report(const QString& description) const;

    const RateTables& tables_;
    const DeclarationContext& declaration_;
    Prompter& prompter_;
    SimplesGrid* grid_ = nullptr;
    SimplesMonthState monthState_;
    int rememberedColumn_ = NoColumn;
    IndicatorAvailability availability_;
    AvailabilityListener listener_;
};

} // namespace vora
