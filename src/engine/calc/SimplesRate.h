#pragma once

#include "calc/Amount.h"
#include "calc/RateTables.h"

#include <QString>

namespace vora {

struct DeclarationContext;

// What a rate line asks of SimplesRate.
struct SimplesRateRequest {
    RateColumn column = RateColumn::ME; // "PE_ME" or "PE_EPP"
    Amount bracketRevenue;              // the accumulated revenue that picks the bracket
    bool ipi = false;                   // the month's IPI indicator is "1"
    bool icms = false;                  // the month's ICMS indicator is "1"
    bool iss = false;                   // the month's ISS indicator is "1"
    Amount ipiMultiplier = Amount::fromUnits(Amount::UnitsPerOne);
    Amount icmsMultiplier = Amount::fromUnits(Amount::UnitsPerOne);
    Amount issMultiplier = Amount::fromUnits(Amount::UnitsPerOne);
    bool icmsLimitSwitch = false; // "1": the ICMS limit percentage counts
    bool issLimitSwitch = false;  // "1": the ISS limit percentage counts
    Amount servicesShare;         // 30 or more majorates by half
    int month = 0;                // 1 to 12
    int item = 0;                 // the rate line's item number
};

// The percentage of a rate line: the basic percentage of the bracket (by the item's rule),
// plus the IPI addition when the month is an IPI month, plus the agreement percentages of the
// ICMS and ISS agreements in force in the month, the first three majorated for services and
// each weighted by its multiplier. Reads the agreements and their start months from the
// declaration. Throws SimplesFailure when a table lacks the row asked for or an amount leaves
// the range.
Amount SimplesRate(const SimplesRateRequest& request, const RateTables& tables,
                   const DeclarationContext& declaration);

} // namespace vora
