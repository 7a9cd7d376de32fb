#pragma once

#include "store/Database.h"

#include <QList>
#include <QString>
#include <optional>

namespace vora {

// One operation an earlier run left unfinished, as the start-up recovery met it.
struct RecoveredOperation {
    // In the user's words, naming the declaration: what was done ("Importação interrompida
    // desfeita: 11.222.333/0001-81 ALFA LTDA"), or, when the store refused, what could not be.
    QString text;
    // Why the operation was left as it was; empty when it was settled.
    std::optional<DatabaseError> failure;

    bool settled() const { return !failure; }
};

// Settles the declarations that an earlier run left in the middle of an operation: finishes a
// replacement whose new declaration is whole (state 2), and undoes a creation that did not
// finish (states 1, 3, 7 and 9), giving the declaration it was to replace back its normal
// state; a declaration marked as replaced whose replacement is no longer under way gets its
// normal state back too. A marked declaration is deleted only in favour of a whole replacement
// that names it.
//
// Each operation is settled in one transaction: a statement the store refuses rolls it back,
// leaving both declarations as they were for the next start, and the recovery goes on with
// the others. Returns the operations met, in the order handled.
QList<RecoveredOperation> recoverInterruptedOperations(const Database& database);

} // namespace vora
