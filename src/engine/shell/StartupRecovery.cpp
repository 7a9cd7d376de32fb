#include "shell/StartupRecovery.h"

#include "store/Database.h"
#include "store/OperationState.h"

#include <QList>
#include <utility>

namespace vora {

namespace {

// (In_Declaracao, In_Decla_Excluida) of the rows in the given states; empty when the query fails.
QList<std::pair<int, int>> rowsInStates(const Database& database, const QList<OperationState>& states) {
    QList<std::pair<int, int>> rows;
    for (OperationState state : states) {
        try {
            QSqlQuery query = database.query(
                QStringLiteral(
                    "SELECT In_Declaracao, In_Decla_Excluida FROM DECLARACAO WHERE In_Operacao = ?"),
                {int(state)});
            while (nextRow(query))
                rows.append({query.value(0).toInt(), query.value(1).toInt()});
        } catch (const DatabaseError&) {
            // skipped like every other failing statement of the recovery
        }
    }
    return rows;
}

void deleteDeclarationAndImportKeys(const Database& database, int key) {
    database.tryExecute(QStringLiteral("DELETE FROM Chaves_TXT WHERE In_Declaracao = ?"), {key});
    database.tryExecute(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {key});
}

bool declarationExists(const Database& database, int key) {
    try {
        return database.scalar(QStringLiteral("SELECT 1 FROM DECLARACAO WHERE In_Declaracao = ?"), {key})
            .isValid();
    } catch (const DatabaseError&) {
        return true; // unknown: leave the row alone
    }
}

// A stored declaration marked as being replaced whose replacing declaration is gone.
void dropOrphanedReplacementMarks(const Database& database) {
    for (const auto& [key, replacingKey] : rowsInStates(database, {OperationState::MarkedForReplacement})) {
        if (!declarationExists(database, replacingKey))
            deleteDeclarationAndImportKeys(database, key);
    }
}

// A creation by restore, import or identification change that did not finish.
void undoUnfinishedCreations(const Database& database) {
    const QList<OperationState> unfinished{
        OperationState::CreatedByRestoreOrImport, OperationState::ImportProvisional,
        OperationState::CreatedByChangeCase7, OperationState::CreatedByChangeCase9};
    for (const auto& row : rowsInStates(database, unfinished)) {
        deleteDeclarationAndImportKeys(database, row.first);
        DesmarcaDeclaracaoExistente(database, row.first);
    }
}

// A replacement that finished except for the removal of the replaced declaration.
void completePendingReplacements(const Database& database) {
    for (const auto& [key, replacedKey] : rowsInStates(database, {OperationState::ReplacementPending})) {
        database.tryExecute(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {replacedKey});
        database.tryExecute(
            QStringLiteral(
                "UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = 0 WHERE In_Declaracao = ?"),
            {key});
    }
}

} // namespace

void recoverInterruptedOperations(const Database& database) {
    dropOrphanedReplacementMarks(database);
    undoUnfinishedCreations(database);
    completePendingReplacements(database);
}

} // namespace vora
