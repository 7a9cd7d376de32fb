#pragma once

#include "backup/CopyReader.h"

#include <QString>

namespace vora {

class CopyProgress;
class Database;

// The restore of one copy into the store, step by step under the operation states, each step
// a transaction of its own, so that a run that stops between two steps leaves a state that the
// start-up recovery settles:
//   Le_Copia            new DECLARACAO row In_Operacao 1 (In_Decla_Excluida = replaced key or
//                       -1), the replaced row marked 999, every row of the copy;
//   markRestored        new row In_Operacao 2;
//   deleteReplaced      the replaced declaration removed;
//   settle              new row In_Operacao 0, In_Decla_Excluida 0.
// Store failures throw DatabaseError.
class CopyRestore {
public:
    static constexpr int kNoReplacedKey = -1;

    CopyRestore(const Database& database, const CopyLayout& layout, int replacedKey = kNoReplacedKey);

    // Reads the copy into the store in one transaction: Whole when every row is stored (the new
    // key is then set), anything else leaves the store as it was. A cancel request before or
    // during the reading gives Stopped.
    CopyReading Le_Copia(const QString& path, CopyProgress& progress);
    int newKey() const { return newKey_; }

    // markRestored, deleteReplaced and settle; settle alone when nothing is replaced.
    void Conclui_Recuperacao();
    void markRestored();
    void deleteReplaced(); // nothing when no declaration is replaced
    void settle();

    // Removes the new declaration while it is still being inserted and gives the replaced one
    // back its normal state, both or neither: a store failure throws with both rows as they
    // were, for the next start to undo. A restore already marked restored is left for the next
    // start to finish.
    void Desfaz_Recuperacao();

private:
    // Inclui_Linha_Copia: adds the row of one data line.
    void Inclui_Linha_Copia(const CopyTable& table, QByteArrayView line);
    void insertDeclaration(const CopyTable& table, const QVariantList& values);
    void insertRow(const CopyTable& table, const QVariantList& values);

    const Database& database_;
    const CopyLayout& layout_;
    int replacedKey_;
    int newKey_ = 0;
};

} // namespace vora
