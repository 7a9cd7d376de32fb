#include "calc/RevenueBand.h"

namespace vora {

std::optional<Amount> RevenueBand::revenueOfMonth(bool firstColumn, Amount previous, Amount accumulated,
                                                  Amount month) const {
    if (lower.isZero())
        return fromZero(firstColumn, previous, accumulated, month);
    return fromLower(firstColumn, previous, accumulated, month);
}

// A band that starts at 0 takes the whole month until the accumulated revenue passes its top,
// then what was left below the top.
std::optional<Amount> RevenueBand::fromZero(bool firstColumn, Amount previous, Amount accumulated,
                                            Amount month) const {
    if (!upper || accumulated <= *upper)
        return month;
    if (firstColumn)
        return *upper;
    if (previous < *upper)
        return upper->minus(previous);
    return Amount();
}

// A band above 0 takes nothing until the accumulated revenue passes its bottom; the month that
// crosses the bottom takes only the part above it, and the month that crosses the top only the
// part below it.
std::optional<Amount> RevenueBand::fromLower(bool firstColumn, Amount previous, Amount accumulated,
                                             Amount month) const {
    if (accumulated <= lower)
        return Amount();
    const bool crossesLower = firstColumn || previous < lower;
    if (!upper || accumulated <= *upper)
        return crossesLower ? accumulated.minus(lower) : month;
    if (crossesLower)
        return upper->minus(lower);
    if (previous < *upper)
        return upper->minus(previous);
    return Amount();
}

} // namespace vora
