#pragma once

#include <QString>

namespace vora {

// Ends a pass of the calculation driver; the pass shows the description with the critical
// icon.
struct CalculationFailure {
    QString description;
};

} // namespace vora
