/*
 * Cleans up after the import dialog. It first empties the import error list. Then, for each
 * declaration key still marked CreatedByRestoreOrImport, NewDeclarationStore::abandon is called
 * and that key's Chaves_TXT rows are deleted.
 */
#include "import/ImportLeftovers.h"

#include "import/ImportErrors.h"
#include "store/Database.h"
#include "store/NewDeclarationStore.h"
#include "store/OperationState.h"

#include <QList>

namespace vora {

namespace {

QList<int> declarationsBeingCreated(const Database& database) {
    // The keys are read in full before any declaration is abandoned.
    QSqlQuery query =
        database.query(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = ?"),
                       {int(OperationState::CreatedByRestoreOrImport)});
    QList<int> keys;
    while (nextRow(query))
        keys.append(query.value(0).toInt());
    return keys;
}

} // namespace

void clearImportLeftovers(const Database& database, const Dictionary& dictionary) {
    clearImportErrors(database);
    const NewDeclarationStore store(database, dictionary);
    for (const int key : declarationsBeingCreated(database)) {
        store.abandon(key);
        // The record keys are deleted only after abandon returns for that key.
        database.execute(QStringLiteral("DELETE FROM Chaves_TXT WHERE In_Declaracao = ?"), {key});
    }
}

} // namespace vora
