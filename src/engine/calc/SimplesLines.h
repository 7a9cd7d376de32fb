#pragma once

#include "calc/RateTables.h"

#include <QString>
#include <optional>

namespace vora {

// The computed lines of sheets "04A" and "04B" by item number: what each built-in function
// number computes and from which lines.
class SimplesLines {
public:
    enum class Sheet { A, B }; // "04A", "04B"

    // An accumulation: item `item` adds up item `source` over the period's months.
    struct Accumulation {
        int source = 0;
        bool emptySourceGivesZero = false; // "04A" item 4: an empty item 1 gives 0
    };

    // Which limits bound a band line.
    enum class BandKind {
        Me,        // up to the ME limit
        Agreement, // up to the agreement limit
        Epp,       // up to the EPP limit
        Excess     // above the EPP limit
    };
    struct BandLine {
        BandKind kind = BandKind::Me;
        int firstSplit = 0; // the typed lines that split the band ("04B" only), 0 for none
        int secondSplit = 0;
    };

    // The multipliers and limit switches a rate line passes to SimplesRate.
    enum class Weighting {
        Plain,          // multipliers 1, 1, 1; both limit switches off
        AgreementLimit, // 1, ICMS factor, ISS factor; the declaration's limit switches
        Majorated       // 1,2 for all three; the declaration's limit switches
    };
    struct RateLine {
        int base = 0; // the line whose tax the percentage applies to
        RateColumn column = RateColumn::ME;
        int servicesShare = 0; // the fixed share; 0 on "04A", whose share is its item 6
        Weighting weighting = Weighting::Plain;
    };

    // A tax line: v(base) × v(percentage) / 100.
    struct AmountLine {
        int base = 0;
        int percentage = 0;
    };

    // The sheet of a built-in function name ("F04A", "F04B").
    static std::optional<Sheet> sheetOfFunction(const QString& name);
    // The accumulated revenue line: "04A" item 5, "04B" item 4.
    static int accumulatedRevenueItem(Sheet sheet);
    static constexpr int MonthRevenueItem = 3;
    // "04A" item 6: the services share of the accumulated revenue.
    static constexpr int ServicesShareItem = 6;
    static constexpr int ServicesAccumulatedItem = 4;
    // The net-due line and the first of its three inputs (due, compensated, suspended).
    static int netDueItem(Sheet sheet);
    static int firstNetDueInput(Sheet sheet);

    static std::optional<Accumulation> accumulation(Sheet sheet, int item);
    static std::optional<BandLine> bandLine(Sheet sheet, int item);
    static std::optional<RateLine> rateLine(Sheet sheet, int item);
    static std::optional<AmountLine> amountLine(Sheet sheet, int item);
};

} // namespace vora
