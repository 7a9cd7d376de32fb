#pragma once

#include "calc/Amount.h"

#include <QString>
#include <optional>

namespace vora {

// What the Simples computation of sheets "04A" and "04B" sees of the loaded sheet: the cell
// grid, the month of each period column, the carried values and the formula pass. The
// calculation driver implements it over the sheet it has loaded. Lines are named by their item
// number (Nu_Item); columns are grid columns, the period columns being 2 to the last.
class SimplesGrid {
public:
    virtual ~SimplesGrid() = default;

    // v(n): the value of the line whose item number is `item` in grid column `column`, read as
    // a formula operand reads it (FormulaEvaluator::operandValue: an empty or blank cell is 0,
    // a text holding " %" loses its last two characters). Column 1 (the symbol column) and a
    // line the sheet does not have read 0. No value when the text is not a number.
    virtual std::optional<Amount> value(int item, int column) const = 0;

    // The text held in that cell, as it is (not trimmed); empty for a line the sheet does not
    // have. Used where the computation tests for "empty, '0,00' or '0'".
    virtual QString text(int item, int column) const = 0;

    // Puts a value into that cell, written with the line's display mask (as the formula pass
    // shows a computed value of a kind-2 line). Used to clear the typed lines that split a band.
    virtual void setValue(int item, int column, Amount value) = 0;

    // The month (1 to 12) of a period column: column 2 is the first month of the declaration's
    // period, clamped to 1..12.
    virtual int monthOfColumn(int column) const = 0;

    // Writes one carried value of the sheet (TRANSPORTE in memory) for an item, period (month)
    // and value group.
    virtual void writeCarriedValue(int item, int period, int group, const QString& value) = 0;

    // The formula pass of the loaded sheet for one grid column (RunFormulas with that column).
    // An out-of-range result is the driver's business; the computation ignores it.
    virtual void runFormulas(int column) = 0;

    // Whether the run computes without display (verification, printing, creation, import).
    virtual bool calculationMode() const = 0;
};

} // namespace vora
