#pragma once

#include "calc/NumericConstant.h"

#include <QChar>
#include <QList>
#include <QStringView>
#include <optional>

namespace vora {

// A formula without groups, taken apart once: an item reference, then pairs of an operator
// and an item reference, optionally ended by "%" and a constant. A blank ends the expression,
// and so does the end of the text where an operator is expected. Evaluation goes strictly from
// left to right (FormulaEvaluator::EvaluateFlat).
struct FlatExpression {
    // Two characters that are not two decimal digits where an item reference belongs.
    static constexpr int InvalidItem = -1;

    struct Step {
        QChar op; // "+", "-", "*", "/", or any other character, which zeroes the running value
        int item = InvalidItem;
    };

    int first = InvalidItem;
    QList<Step> steps;
    std::optional<NumericConstant> factor; // the constant after "%"

    static FlatExpression parse(QStringView text);
    // The item number of a two-digit reference ("01" to "99", "00" too), else InvalidItem.
    static int readItem(QStringView reference);
};

} // namespace vora
