#pragma once

#include "calc/Amount.h"

#include <optional>

namespace vora {

// A band of accumulated revenue [lower, upper] (upper none: unbounded) and the part of a
// month's revenue that falls into it.
struct RevenueBand {
    Amount lower;
    std::optional<Amount> upper;

    // The revenue of the month that falls into the band. `firstColumn` is true in the first
    // period column; `previous` is the accumulated revenue of the column before (0 in the first),
    // `accumulated` that of the column, `month` the revenue of the month. No result when an
    // amount leaves the range.
    std::optional<Amount> revenueOfMonth(bool firstColumn, Amount previous, Amount accumulated,
                                         Amount month) const;

private:
    std::optional<Amount> fromZero(bool firstColumn, Amount previous, Amount accumulated, Amount month) const;
    std::optional<Amount> fromLower(bool firstColumn, Amount previous, Amount accumulated,
                                    Amount month) const;
};

} // namespace vora
