#pragma once

#include "import/ImportIssue.h"
#include "import/ImportedDeclaration.h"
#include "store/NewDeclarationStore.h"

namespace vora {

class Database;
class Dictionary;

// Writes what an import file brought: its error list, its record keys and, when it is kept,
// the declaration it describes, each call in one transaction (a part of the caller's, when the
// caller holds one). That declaration is stored as one being created (In_Operacao 1, never
// listed), naming the stored declaration it replaces in In_Decla_Excluida, so that
// NewDeclarationStore::complete() then makes it listable and deletes the replaced one. Store
// failures throw DatabaseError and leave nothing written.
class ImportedDeclarationStore {
public:
    ImportedDeclarationStore(const Database& database, const Dictionary& dictionary);

    // Empties the error list and the record keys and writes the file's error rows.
    void writeIssues(const QList<ImportIssue>& issues) const;
    // writeIssues(), and the declaration with its sheet rows, its records and their keys.
    CreatedDeclaration create(const ImportedDeclaration& declaration, int replacedKey,
                              const QList<ImportIssue>& issues) const;

private:
    void replaceIssuesAndKeys(const QList<ImportIssue>& issues) const;
    int insertDeclarationRow(const DeclarationContext& profile, int replacedKey) const;
    void writeRecord(int key, const ImportedRecord& record) const;

    const Database& database_;
    const Dictionary& dictionary_;
};

} // namespace vora
