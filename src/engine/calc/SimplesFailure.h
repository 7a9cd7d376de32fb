#pragma once

#include <QString>

namespace vora {

// Ends the Simples computation of one formula: a rate table without the row asked for, a
// cell that is not a number, an amount out of range. The built-in function that catches it
// shows the description and gives 0.
struct SimplesFailure {
    QString description;

    // The description of a rate table without the row asked for.
    static QString missingRowText() { return QStringLiteral("Nenhum registro atual."); }
};

} // namespace vora
