/*
 * Restores one copy into the store under the operation states. Le_Copia reads the file through
 * readCopy in one transaction. It inserts the declaration row first under a new store key, then
 * every other row bound to that key. Conclui_Recuperacao then runs its steps as separate
 * transactions, and Desfaz_Recuperacao undoes a restore that is still in its first state. newKey_
 * carries the new key between these calls and is zero while no declaration is stored.
 */
#include "backup/CopyRestore.h"

#include "backup/CopyProgress.h"
#include "store/Database.h"
#include "store/OperationState.h"

namespace vora {

namespace {

constexpr int kDeclarationTable = 1;

// A copy whose lines pass the checksum but do not decode, or that holds a second declaration.
class UnreadableCopy : public std::runtime_error {
public:
    UnreadableCopy()
        : std::runtime_error("copy lines do not decode") {}
};

QString insertStatement(const CopyTable& table, const QStringList& columns) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.name, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

} // namespace

CopyRestore::CopyRestore(const Database& database, const CopyLayout& layout, int replacedKey)
    : database_(database)
    , layout_(layout)
    , replacedKey_(replacedKey) {}

CopyReading CopyRestore::Le_Copia(const QString& path, CopyProgress& progress) {
    newKey_ = 0;
    // A cancel request before the reading returns Stopped without opening a transaction.
    if (progress.takeCancelRequest()) {
        CopyReading cancelled;
        cancelled.verdict = CopyVerdict::Stopped;
        return cancelled;
    }
    Transaction transaction(database_);
    int step = 0;
    CopyReading reading;
    try {
        reading = readCopy(path, layout_, [&](const CopyTable& table, QByteArrayView line) {
            // step remembers the table last shown, so the bar moves once per table rather than
            // once per line.
            if (table.number != step)
                progress.setStep(step = table.number);
            if (progress.takeCancelRequest())
                return false;
            Inclui_Linha_Copia(table, line);
            return true;
        });
    } catch (const UnreadableCopy&) {
        reading.verdict = CopyVerdict::Refused;
    } catch (const MalformedField&) {
        reading.verdict = CopyVerdict::Refused;
    }
    if (reading.verdict == CopyVerdict::Whole && newKey_ == 0)
        reading.verdict = CopyVerdict::Refused; // a copy without its declaration
    if (reading.verdict != CopyVerdict::Whole) {
        newKey_ = 0;
        return reading; // the transaction leaves the store as it was
    }
    transaction.commit();
    progress.setStep(99);
    return reading;
}

void CopyRestore::Inclui_Linha_Copia(const CopyTable& table, QByteArrayView line) {
    const QVariantList values = copyformat::decodeLine(table, line);
    if (table.number == kDeclarationTable) {
        if (newKey_ != 0)
            throw UnreadableCopy();
        insertDeclaration(table, values);
    } else {
        if (newKey_ == 0)
            throw UnreadableCopy();
        insertRow(table, values);
    }
}

void CopyRestore::insertDeclaration(const CopyTable& table, const QVariantList& values) {
    QStringList columns;
    QVariantList bound;
    for (int i = 0; i < table.columns.size(); ++i) {
        const CopyColumn& column = table.columns.at(i);
        // The store numbers the new declaration, so the key the copy holds is left out.
        if (column.storeNumbered)
            continue;
        columns.append(column.name);
        if (column.name.compare(QLatin1String("In_Operacao"), Qt::CaseInsensitive) == 0)
            bound.append(int(OperationState::CreatedByRestoreOrImport));
        else if (column.name.compare(QLatin1String("In_Decla_Excluida"), Qt::CaseInsensitive) == 0)
            bound.append(replacedKey_);
        else
            bound.append(values.at(i));
    }
    QSqlQuery inserted = database_.query(insertStatement(table, columns), bound);
    // lastInsertId is the key the store gave this row; every later line binds to it.
    newKey_ = inserted.lastInsertId().toInt();
    if (replacedKey_ != kNoReplacedKey)
        MarcaDeclaracaoExistente(database_, replacedKey_, newKey_);
}

void CopyRestore::insertRow(const CopyTable& table, const QVariantList& values) {
    QStringList columns;
    QVariantList bound;
    for (int i = 0; i < table.columns.size(); ++i) {
        const CopyColumn& column = table.columns.at(i);
        const bool declarationKey =
            column.name.compare(QLatin1String("In_Declaracao"), Qt::CaseInsensitive) == 0;
        // The declaration key is kept even when it is store-numbered, and it is rebound to the new
        // key so every row joins the restored declaration. Other store-numbered keys are left for
        // the store to renumber.
        if (column.storeNumbered && !declarationKey)
            continue;
        columns.append(column.name);
        bound.append(declarationKey ? QVariant(newKey_) : values.at(i));
    }
    database_.execute(insertStatement(table, columns), bound);
}

// A restore that replaces nothing has nothing to decide between its reading and its end.
void CopyRestore::Conclui_Recuperacao() {
    if (replacedKey_ != kNoReplacedKey) {
        markRestored();
        deleteReplaced();
    }
    settle();
}

void CopyRestore::markRestored() {
    // Marking this state before the replaced row is deleted means a run stopped between the two
    // steps leaves a decided replacement.
    Transaction transaction(database_);
    database_.execute(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?"),
                      {int(OperationState::ReplacementPending), newKey_});
    transaction.commit();
}

void CopyRestore::deleteReplaced() {
    // This is checked again so the step can also be called on its own.
    if (replacedKey_ == kNoReplacedKey)
        return;
    Transaction transaction(database_);
    database_.execute(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {replacedKey_});
    transaction.commit();
}

void CopyRestore::settle() {
    Transaction transaction(database_);
    // Clears both markers, including the replaced key held since Le_Copia.
    database_.execute(
        QStringLiteral(
            "UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = 0 WHERE In_Declaracao = ?"),
        {newKey_});
    transaction.commit();
}

void CopyRestore::Desfaz_Recuperacao() {
    Transaction transaction(database_);
    // Once marked restored the replacement is decided: the next start finishes it.
    if (newKey_ != 0 &&
        database_.execute(
            QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ? AND In_Operacao = ?"),
            {newKey_, int(OperationState::CreatedByRestoreOrImport)}) > 0)
        DesmarcaDeclaracaoExistente(database_, newKey_);
    // The delete and the unmarking share this transaction, and the unmarking runs only when the
    // delete removed a row.
    transaction.commit();
    // The key is reset even when the row was kept, so a second call deletes nothing.
    newKey_ = 0;
}

} // namespace vora
