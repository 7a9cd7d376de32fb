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

// The steps of a replacement, in order. replace() stores the new declaration with the data it
// takes over in one transaction (the first three steps); complete() then removes the stored
// one in another (the rest). In between, and after a crash at any step, the operation states
// tell the start-up recovery what to do: up to SheetDataCopied the new row is in state 7 or 9
// and is removed, the stored declaration unmarked and left as it was; from ReplacementDone on
// the new declaration is complete and the stored one is deleted.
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
// the replacement of a stored one by a declaration with a changed profile. A declaration is
// made in two steps, so that everything the dialog still does after storing it (the take-over
// of the previous year's data, the recomputation) happens before it can be listed: the
// creation stores it in an unfinished operation state, each in one transaction, and
// complete() makes it listable, or abandon() removes it. One left unfinished by a crash is
// removed by the start-up recovery. Store failures throw DatabaseError; a creation that
// throws leaves nothing behind.
class NewDeclarationStore {
public:
    NewDeclarationStore(const Database& database, const Dictionary& dictionary);

    // Results 0 and 1: the DECLARACAO row of the profile, its sheet-03 row and its empty sheet
    // rows, in state 1 (being created). With a source key, the registration group and the
    // sheet-03 row are copied from that declaration.
    CreatedDeclaration create(const DeclarationContext& profile, int registrationSourceKey = 0) const;

    // Results 2 to 5, "Incluir": a declaration with the registration group, the sheet-03 row
    // and the sheet data of a stored declaration, which stays, in state 1 (being created).
    // Sheets the carry-over drops start as in a new declaration.
    CreatedDeclaration createFromStored(const DeclarationContext& profile, int sourceKey,
                                        const SheetCarryOver& carryOver) const;

    // Results 7 and 9, "Alterar": a declaration of the new profile that carries over the data
    // of a stored one that stay valid, in state 7 or 9, the stored one marked as being
    // replaced (999) and no longer listable. complete() deletes the stored one; abandon()
    // gives it back its normal state. The hook is called after each step.
    CreatedDeclaration replace(const DeclarationContext& profile, int oldKey, OperationState operation,
                               const ReplacementHook& hook = {}) const;

    // Makes a created declaration listable, in one transaction; a replacing one deletes the
    // declaration it replaces first. The hook is called after each step of a replacement.
    void complete(int key, const ReplacementHook& hook = {}) const;
    // Removes a created declaration that was not completed, in one transaction, and gives the
    // declaration it was to replace back its normal state.
    void abandon(int key) const;

    // What a declaration of the new profile keeps of a stored one, by their change profiles.
    static SheetCarryOver carryOverBetween(const DeclarationContext& stored,
                                           const DeclarationContext& profile);

private:
    int insertDeclarationRow(const DeclarationContext& profile, OperationState operation,
                             int partnerKey) const;
    void insertSheet03Row(int key) const;
    // The registration group of DECLARACAO and the sheet-03 row.
    void copyRegistrationData(int fromKey, int toKey) const;
    void copyColumns(const QString& table, const QStringList& columns, int fromKey, int toKey) const;
    CreatedDeclaration loadCreated(int key) const;
    void copySheetData(int sourceKey, const CreatedDeclaration& created,
                       const SheetCarryOver& carryOver) const;
    void setOperation(int key, OperationState operation, int partnerKey) const;

    const Database& database_;
    const Dictionary& dictionary_;
};

} // namespace vora
