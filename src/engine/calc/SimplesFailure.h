#pragma once

#include "calc/Amount.h"
#include "calc/FormulaEvaluator.h"

#include <QString>
#include <optional>

namespace vora {

// Ends the Simples computation of one formula: a rate table without the row asked for, a
// cell that is not a number, an amount out of range. The built-in function that catches it
// shows the description and gives 0.
struct SimplesFailure {
    QString description;

    // The description of a rate table without the row asked for.
    static QString missingRowText() { return QStringLiteral("Nenhum registro atual."); }
};

// The amount of a step of the computation, or the failure of an amount out of range.
inline Amount checked(std::optional<Amount> value) {
    if (!value)
        throw SimplesFailure{FormulaEvaluator::OverflowText};
    return *value;
}

} // namespace vora
