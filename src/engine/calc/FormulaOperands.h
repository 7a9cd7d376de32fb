#pragma once

#include "calc/Amount.h"

#include <optional>

namespace vora {

// Where the item references of a formula read their values: the cell grid of the sheet being
// computed. The calculation driver implements it.
class FormulaOperands {
public:
    virtual ~FormulaOperands() = default;

    // The value of the line whose item number is `item` in grid column `column`: the operand
    // value of its cell text (FormulaEvaluator::operandValue). No value when that text is not
    // a number, which makes the evaluation fail. An item that no line has is the
    // implementation's choice; 0 suits the sheets.
    virtual std::optional<Amount> itemValue(int item, int column) const = 0;
};

} // namespace vora
