#pragma once

namespace vora {

class Database;

// The state a DECLARACAO row carries in In_Operacao while an operation that creates or
// replaces declarations is under way; a crash leaves it behind for the next start to settle.
enum class OperationState {
    Normal = 0,
    CreatedByRestoreOrImport = 1, // In_Decla_Excluida: the declaration it replaces
    // A declaration of the new-declaration dialog until its creation is complete (the take-over
    // of the previous year's data, the recomputation); In_Decla_Excluida 0.
    BeingCreated = CreatedByRestoreOrImport,
    ReplacementPending = 2,   // replaced declaration (In_Decla_Excluida) still to delete
    ImportProvisional = 3,    // provisional row of an import, only for its checks
    CreatedByChangeCase7 = 7, // identification change of a stored declaration
    CreatedByChangeCase9 = 9,
    MarkedForReplacement = 999, // In_Decla_Excluida: the replacing declaration
};

// Marks the stored declaration as being replaced by replacingKey. Store failures throw
// DatabaseError: a replacement must not go on without its mark.
void MarcaDeclaracaoExistente(const Database& database, int storedKey, int replacingKey);
// Gives the declaration marked as replaced by replacingKey back its normal state; nothing when
// none is marked so. Store failures throw DatabaseError: the caller's step is rolled back with
// it, so that the replacing declaration is never removed while the replaced one stays hidden.
void DesmarcaDeclaracaoExistente(const Database& database, int replacingKey);

} // namespace vora
