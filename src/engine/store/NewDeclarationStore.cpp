#include "store/NewDeclarationStore.h"

#include "sheets/SheetListBuilder.h"
#include "store/Database.h"
#include "store/DeclarationTables.h"
#include "store/SheetRows.h"

namespace vora {

namespace {

const QString kDeclarationTable = QStringLiteral("DECLARACAO");
const QString kSheet03Table = QStringLiteral("REPRESENTANTE_RESPONSAVEL");
const QString kKeyColumn = QStringLiteral("In_Declaracao");
const QString kFirstRegistrationColumn = QStringLiteral("No_Nome_Empresarial");

QVariant money(qint64 tenThousandths) {
    return double(tenThousandths) / 10000.0;
}

void notify(const ReplacementHook& hook, ReplacementStep step) {
    if (hook)
        hook(step);
}

} // namespace

NewDeclarationStore::NewDeclarationStore(const Database& database, const Dictionary& dictionary)
    : database_(database)
    , dictionary_(dictionary) {}

CreatedDeclaration NewDeclarationStore::create(const DeclarationContext& profile,
                                               int registrationSourceKey) const {
    Transaction transaction(database_);
    const int key = insertDeclarationRow(profile, OperationState::Normal);
    insertSheet03Row(key);
    if (registrationSourceKey != 0) {
        copyColumns(kDeclarationTable, registrationColumns(), registrationSourceKey, key);
        copyColumns(kSheet03Table, sheet03Columns(), registrationSourceKey, key);
    }
    CreatedDeclaration created = loadCreated(key);
    SheetRows(database_).createForNewDeclaration(created.context, created.sheets);
    transaction.commit();
    return created;
}

CreatedDeclaration NewDeclarationStore::createFromStored(const DeclarationContext& profile, int sourceKey,
                                                         const SheetCarryOver& carryOver) const {
    Transaction transaction(database_);
    const int key = insertDeclarationRow(profile, OperationState::Normal);
    insertSheet03Row(key);
    copyColumns(kDeclarationTable, registrationColumns(), sourceKey, key);
    copyColumns(kSheet03Table, sheet03Columns(), sourceKey, key);
    CreatedDeclaration created = loadCreated(key);
    copySheetData(sourceKey, created, carryOver);
    transaction.commit();
    return created;
}

CreatedDeclaration NewDeclarationStore::replace(const DeclarationContext& profile, int oldKey,
                                                OperationState operation, const ReplacementHook& hook) const {
    DeclarationContext stored;
    if (!stored.loadByKey(database_, oldKey))
        stored.key = oldKey;

    int key = 0;
    {
        Transaction creation(database_);
        key = insertDeclarationRow(profile, operation);
        insertSheet03Row(key);
        copyColumns(kDeclarationTable, registrationColumns(), oldKey, key);
        copyColumns(kSheet03Table, sheet03Columns(), oldKey, key);
        creation.commit();
    }
    notify(hook, ReplacementStep::NewRowCreated);

    try {
        return completeReplacement(stored, key, operation, hook);
    } catch (const DatabaseError&) {
        abandonReplacement(key);
        throw;
    }
}

// The steps after the new row exists, in one transaction.
CreatedDeclaration NewDeclarationStore::completeReplacement(const DeclarationContext& stored, int key,
                                                            OperationState operation,
                                                            const ReplacementHook& hook) const {
    const int oldKey = stored.key;
    Transaction transaction(database_);
    setOperation(key, operation, oldKey);
    MarcaDeclaracaoExistente(database_, oldKey, key);
    notify(hook, ReplacementStep::OldMarked);

    CreatedDeclaration created = loadCreated(key);
    copySheetData(oldKey, created, carryOverBetween(stored, created.context));
    notify(hook, ReplacementStep::SheetDataCopied);

    setOperation(key, OperationState::ReplacementPending, oldKey);
    notify(hook, ReplacementStep::ReplacementDone);

    DeclarationTables(database_).deleteDeclaration(oldKey);
    notify(hook, ReplacementStep::OldDeleted);

    setOperation(key, OperationState::Normal, 0);
    notify(hook, ReplacementStep::NewRowSettled);

    transaction.commit();
    notify(hook, ReplacementStep::Committed);
    return created;
}

// A replacement given up after its new row was stored: the row goes, as the start-up
// recovery would remove it, and the stored declaration loses any mark.
void NewDeclarationStore::abandonReplacement(int key) const {
    database_.tryExecute(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {key});
    DesmarcaDeclaracaoExistente(database_, key);
}

SheetCarryOver NewDeclarationStore::carryOverBetween(const DeclarationContext& stored,
                                                     const DeclarationContext& profile) {
    return NewDeclarationProfiles::carryOver(NewDeclarationProfiles::changeProfile(stored),
                                             NewDeclarationProfiles::changeProfile(profile));
}

QStringList NewDeclarationStore::registrationColumns() const {
    const QStringList columns = database_.columns(kDeclarationTable);
    const int first = int(columns.indexOf(kFirstRegistrationColumn));
    return first < 0 ? QStringList() : columns.mid(first);
}

QStringList NewDeclarationStore::sheet03Columns() const {
    QStringList columns = database_.columns(kSheet03Table);
    columns.removeAll(kKeyColumn);
    return columns;
}

int NewDeclarationStore::insertDeclarationRow(const DeclarationContext& p, OperationState operation) const {
    database_.execute(
        QStringLiteral(
            "INSERT INTO DECLARACAO (Nu_CNPJ, In_SituacaoDeclaracao, Da_AnoCalendario, In_Evento, Da_Evento,"
            " In_Retificadora, Nu_ReciboRetificadora, Da_PeriodoInicial, Da_PeriodoFinal, Nu_MesesPeriodo,"
            " In_MesesPeriodo, Nu_PriMesPeriodo, Nu_UltMesPeriodo, In_FormaTributacao, In_Enquadramento,"
            " In_ExclusaoSimples, Da_ExclusaoSimples, In_AtivosExterior, In_Refis, In_Paes,"
            " In_PercentuaisMajorados, In_IPI, In_ICMS, In_ConvenioEstado, Da_MesInicioConvenioEstado,"
            " In_LimiteConvenioEstado, In_ISS, In_ConvenioMunicipio, Da_MesInicioConvenioMunicipio,"
            " In_LimiteConvenioMunicipio, Va_LimiteME, Va_LimiteEPP, Va_LimiteConvenio, In_Operacao,"
            " In_Decla_Excluida) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {p.cnpj.trimmed(),
         p.situation.trimmed(),
         p.situation.trimmed(),
         p.event.trimmed(),
         p.eventDate.trimmed(),
         p.rectifying.trimmed(),
         p.rectifiedReceipt.trimmed(),
         p.periodStart.trimmed(),
         p.periodEnd.trimmed(),
         p.monthsInPeriod,
         p.monthFlags.trimmed(),
         int(p.firstMonth),
         int(p.lastMonth),
         p.taxationForm.trimmed(),
         p.sizeClassification.trimmed(),
         p.exclusion.trimmed(),
         p.exclusionDate.trimmed(),
         p.foreignAssets.trimmed(),
         p.refis.trimmed(),
         p.paes.trimmed(),
         p.majoratedPercentages.trimmed(),
         p.ipi.trimmed(),
         p.icms.trimmed(),
         p.stateAgreement.trimmed(),
         p.stateAgreementStartMonth.trimmed(),
         p.stateAgreementLimit.trimmed(),
         p.iss.trimmed(),
         p.municipalAgreement.trimmed(),
         p.municipalAgreementStartMonth.trimmed(),
         p.municipalAgreementLimit.trimmed(),
         money(p.meLimit),
         money(p.eppLimit),
         money(p.agreementLimit),
         int(operation),
         0});
    return database_.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void NewDeclarationStore::insertSheet03Row(int key) const {
    database_.execute(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"),
                      {key});
}

// Writes the columns of one declaration's row into another's; nothing when the source has no
// row in the table.
void NewDeclarationStore::copyColumns(const QString& table, const QStringList& columns, int fromKey,
                                      int toKey) const {
    if (columns.isEmpty())
        return;
    QSqlQuery source = database_.query(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?")
                                           .arg(columns.join(QLatin1Char(',')), table),
                                       {fromKey});
    if (!nextRow(source))
        return;
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) {
        assignments.append(columns.at(i) + QStringLiteral(" = ?"));
        values.append(source.value(i));
    }
    values.append(toKey);
    database_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?")
                          .arg(table, assignments.join(QStringLiteral(", "))),
                      values);
}

CreatedDeclaration NewDeclarationStore::loadCreated(int key) const {
    CreatedDeclaration created;
    created.context.loadByKey(database_, key);
    created.sheets = SheetListBuilder::build(created.context, dictionary_);
    return created;
}

void NewDeclarationStore::copySheetData(int sourceKey, const CreatedDeclaration& created,
                                        const SheetCarryOver& carryOver) const {
    const SheetRows rows(database_);
    rows.copyToNewKey(sourceKey, created.context, carryOver.carriedSheets(created.sheets));
    rows.createForNewDeclaration(created.context, carryOver.droppedSheets(created.sheets));
}

void NewDeclarationStore::setOperation(int key, OperationState operation, int partnerKey) const {
    database_.execute(
        QStringLiteral(
            "UPDATE DECLARACAO SET In_Operacao = ?, In_Decla_Excluida = ? WHERE In_Declaracao = ?"),
        {int(operation), partnerKey, key});
}

} // namespace vora
