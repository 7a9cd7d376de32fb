#include "shell/StartupRecovery.h"

#include "shell/Masks.h"
#include "store/OperationState.h"

#include <QHash>
#include <functional>

namespace vora {

namespace {

// A DECLARACAO row in an operation state, as the recovery found it.
struct InterruptedRow {
    int key = 0;
    int state = 0;   // In_Operacao
    int partner = 0; // In_Decla_Excluida
    QString cnpj;
    QString name;
    bool hasImportKeys = false; // only an import writes the record keys of Chaves_TXT

    bool isIn(const QList<OperationState>& states) const { return states.contains(OperationState(state)); }
};

const QList<OperationState> kUnfinishedCreations{
    OperationState::CreatedByRestoreOrImport, OperationState::ImportProvisional,
    OperationState::CreatedByChangeCase7, OperationState::CreatedByChangeCase9};

// What the user did that the operation carried out, as far as its row tells: a restore without a
// replaced declaration marks the row -1, a new declaration of the dialog 0.
enum class Origin { NewDeclaration, Import, Restore, IdentificationChange };

Origin originOf(const InterruptedRow& row) {
    if (row.isIn({OperationState::CreatedByChangeCase7, OperationState::CreatedByChangeCase9}))
        return Origin::IdentificationChange;
    if (row.hasImportKeys || row.isIn({OperationState::ImportProvisional}))
        return Origin::Import;
    return row.partner == 0 ? Origin::NewDeclaration : Origin::Restore;
}

// What the recovery says of one operation: when done, and when the store refused.
struct Wording {
    QString done;
    QString notDone;
};

Wording undoneCreation(Origin origin) {
    switch (origin) {
    case Origin::NewDeclaration:
        return {QStringLiteral("Nova declaração interrompida removida"),
                QStringLiteral("Não foi possível remover a nova declaração interrompida")};
    case Origin::Import:
        return {QStringLiteral("Importação interrompida desfeita"),
                QStringLiteral("Não foi possível desfazer a importação interrompida")};
    case Origin::Restore:
        return {QStringLiteral("Recuperação de cópia de segurança interrompida desfeita"),
                QStringLiteral("Não foi possível desfazer a recuperação de cópia de segurança interrompida")};
    case Origin::IdentificationChange:
        break;
    }
    return {QStringLiteral("Alteração de identificação interrompida desfeita"),
            QStringLiteral("Não foi possível desfazer a alteração de identificação interrompida")};
}

Wording completedReplacement(Origin origin) {
    if (origin == Origin::Import)
        return {QStringLiteral("Importação concluída"),
                QStringLiteral("Não foi possível concluir a importação")};
    return {QStringLiteral("Recuperação de cópia de segurança concluída"),
            QStringLiteral("Não foi possível concluir a recuperação de cópia de segurança")};
}

const Wording kUndoneMark{QStringLiteral("Substituição interrompida desfeita"),
                          QStringLiteral("Não foi possível desfazer a substituição interrompida")};

// The declaration as the user knows it: CNPJ and company name, those it has.
QString declarationOf(const InterruptedRow& row) {
    const QString cnpj = row.cnpj.trimmed();
    QStringList parts;
    if (!cnpj.isEmpty())
        parts.append(cnpj.size() == 14 ? maskCnpj(cnpj) : cnpj);
    if (!row.name.trimmed().isEmpty())
        parts.append(row.name.trimmed());
    return parts.isEmpty() ? QStringLiteral("declaração %1").arg(row.key) : parts.join(u' ');
}

QList<InterruptedRow> interruptedRows(const Database& database) {
    QVariantList states;
    for (OperationState state : kUnfinishedCreations)
        states.append(int(state));
    states.append(int(OperationState::ReplacementPending));
    states.append(int(OperationState::MarkedForReplacement));
    QSqlQuery query = database.query(
        QStringLiteral("SELECT d.In_Declaracao, d.In_Operacao, d.In_Decla_Excluida, d.Nu_CNPJ, "
                       "d.No_Nome_Empresarial, EXISTS (SELECT 1 FROM Chaves_TXT k WHERE k.In_Declaracao = "
                       "d.In_Declaracao) FROM DECLARACAO d WHERE d.In_Operacao IN (?, ?, ?, ?, ?, ?) "
                       "ORDER BY d.In_Declaracao"),
        states);
    QList<InterruptedRow> rows;
    while (nextRow(query)) {
        rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                     query.value(3).toString(), query.value(4).toString(), query.value(5).toBool()});
    }
    return rows;
}

// Runs the statements of one operation as one transaction.
RecoveredOperation settle(const Database& database, const InterruptedRow& row, const Wording& wording,
                          const std::function<void()>& statements) {
    const QString declaration = QStringLiteral(": ") + declarationOf(row);
    try {
        Transaction transaction(database);
        statements();
        transaction.commit();
        return {wording.done + declaration, std::nullopt};
    } catch (const DatabaseError& error) {
        return {wording.notDone + declaration, error};
    }
}

void giveNormalState(const Database& database, const InterruptedRow& row) {
    database.execute(QStringLiteral("UPDATE DECLARACAO SET In_Decla_Excluida = 0, In_Operacao = 0 "
                                    "WHERE In_Declaracao = ? AND In_Operacao = ?"),
                     {row.key, row.state});
}

// A whole new declaration (state 2) takes the place of the one it replaces: that one goes only
// while it is still marked as replaced by this one.
void completeReplacement(const Database& database, const InterruptedRow& row) {
    database.execute(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ? AND In_Operacao = ? "
                                    "AND In_Decla_Excluida = ?"),
                     {row.partner, int(OperationState::MarkedForReplacement), row.key});
    giveNormalState(database, row);
}

// A creation that did not finish is removed, with its import keys (the store keeps them when it
// deletes a declaration), and the declaration it was to replace gets its normal state back.
void undoCreation(const Database& database, const InterruptedRow& row) {
    database.execute(QStringLiteral("DELETE FROM Chaves_TXT WHERE In_Declaracao = ?"), {row.key});
    database.execute(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ? AND In_Operacao = ?"),
                     {row.key, row.state});
    DesmarcaDeclaracaoExistente(database, row.key);
}

// Whether the declaration that a marked one names is a replacement under way that names it back:
// its own operation then settles the mark.
bool replacementUnderWay(const QHash<int, InterruptedRow>& byKey, const InterruptedRow& marked) {
    const auto replacing = byKey.constFind(marked.partner);
    return replacing != byKey.cend() && replacing->partner == marked.key &&
           replacing->isIn({OperationState::CreatedByRestoreOrImport, OperationState::ReplacementPending,
                            OperationState::CreatedByChangeCase7, OperationState::CreatedByChangeCase9});
}

} // namespace

QList<RecoveredOperation> recoverInterruptedOperations(const Database& database) {
    QList<InterruptedRow> rows;
    try {
        rows = interruptedRows(database);
    } catch (const DatabaseError& error) {
        return {{QStringLiteral("Não foi possível procurar operações interrompidas"), error}};
    }
    QHash<int, InterruptedRow> byKey;
    for (const InterruptedRow& row : rows)
        byKey.insert(row.key, row);

    QList<RecoveredOperation> recovered;
    for (const InterruptedRow& row : rows) {
        if (row.isIn({OperationState::ReplacementPending}))
            recovered.append(settle(database, row, completedReplacement(originOf(row)),
                                    [&] { completeReplacement(database, row); }));
    }
    for (const InterruptedRow& row : rows) {
        if (row.isIn(kUnfinishedCreations))
            recovered.append(
                settle(database, row, undoneCreation(originOf(row)), [&] { undoCreation(database, row); }));
    }
    for (const InterruptedRow& row : rows) {
        if (row.isIn({OperationState::MarkedForReplacement}) && !replacementUnderWay(byKey, row))
            recovered.append(settle(database, row, kUndoneMark, [&] { giveNormalState(database, row); }));
    }
    return recovered;
}

} // namespace vora
