#pragma once

#include "sheets/SheetList.h"
#include "store/DeclarationContext.h"
#include "store/NewDeclarationProfiles.h"
#include "store/OperationState.h"

#include <QStringList>
#include <functional>

namespace vora {

class Database;
class Dictionary;

// The steps of a replacement, in order. The new row is stored on its own first; the other
// steps run in one transaction, so a crash before the commit leaves only that row, which the
// start-up recovery removes. The operation states say the same on their own: recovered at any
// step, the stored declaration stays as it was up to SheetDataCopied, and from ReplacementDone
// on the new declaration is complete. State 2 is therefore set only once the data are copied.
enum class ReplacementStep {
    NewRowCreated,   // the new row exists in state 7 or 9, with registration data and sheet 03
    OldMarked,       // the new row names the old one, which is marked 999
    SheetDataCopied, // the old declaration's sheet data that stay valid are under the new key
    ReplacementDone, // the new row is in state 2: only the old row is left to delete
    OldDeleted,      // the old declaration is gone
    NewRowSettled,   // the new row is back to state 0
    Committed,       // the transaction is committed
};

// Called after each step of a replacement; may throw to stop it there.
using ReplacementHook = std::function<void(ReplacementStep)>;

// A declaration the store has just created: its context and sheet list.
struct CreatedDeclaration {
    DeclarationContext context;
    SheetList sheets;
};

// What the new-declaration dialog writes: a new declaration, one made from a stored one, and
// the replacement of a stored one by a declaration with a changed profile. Each runs in a
// transaction of the store; store failures throw DatabaseError and leave nothing behind.
class NewDeclarationStore {
public:
    NewDeclarationStore(const Database& database, const Dictionary& dictionary);

    // Results 0 and 1: the DECLARACAO row of the profile, its sheet-03 row and its empty sheet
    // rows. With a source key, the registration group and the sheet-03 row are copied from
    // that declaration.
    CreatedDeclaration create(const DeclarationContext& profile, int registrationSourceKey = 0) const;

    // Results 2 to 5, "Incluir": a declaration with the registration group, the sheet-03 row
    // and the sheet data of a stored declaration, which stays. Sheets the carry-over drops
    // start as in a new declaration.
    CreatedDeclaration createFromStored(const DeclarationContext& profile, int sourceKey,
                                        const SheetCarryOver& carryOver) const;

    // Results 7 and 9, "Alterar": replaces a stored declaration by one of the new profile,
    // carrying over the data that stay valid. The hook is called after each step. On a store
    // failure after the new row was stored, that row is removed and the stored declaration
    // unmarked before the failure goes on to the caller.
    CreatedDeclaration replace(const DeclarationContext& profile, int oldKey, OperationState operation,
                               const ReplacementHook& hook = {}) const;

    // What a declaration of the new profile keeps of a stored one, by their change profiles.
    static SheetCarryOver carryOverBetween(const DeclarationContext& stored,
                                           const DeclarationContext& profile);

    // The columns from the company name to the end of DECLARACAO, copied as a block.
    QStringList registrationColumns() const;
    // The columns of REPRESENTANTE_RESPONSAVEL but the key.
    QStringList sheet03Columns() const;

private:
    int insertDeclarationRow(const DeclarationContext& profile, OperationState operation) const;
    void insertSheet03Row(int key) const;
    void copyColumns(const QString& table, const QStringList& columns, int fromKey, int toKey) const;
    CreatedDeclaration loadCreated(int key) const;
    void copySheetData(int sourceKey, const CreatedDeclaration& created,
                       const SheetCarryOver& carryOver) const;
    void setOperation(int key, OperationState operation, int partnerKey) const;
    CreatedDeclaration completeReplacement(const DeclarationContext& stored, int key,
                                           OperationState operation, const ReplacementHook& hook) const;
    void abandonReplacement(int key) const;

    const Database& database_;
    const Dictionary& dictionary_;
};

} // namespace vora
