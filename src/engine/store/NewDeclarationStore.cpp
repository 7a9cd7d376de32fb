#include "store/NewDeclarationStore.h"

#include "sheets/RegistrationSheet.h"
#include "sheets/RepresentativeSheet.h"
#include "sheets/SheetListBuilder.h"
#include "store/Database.h"
#include "store/DeclarationTables.h"
#include "store/SheetRows.h"

namespace vora {

namespace {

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
    const int key = insertDeclarationRow(profile, OperationState::BeingCreated, 0);
    insertSheet03Row(key);
    if (registrationSourceKey != 0)
        copyRegistrationData(registrationSourceKey, key);
    CreatedDeclaration created = loadCreated(key);
    SheetRows(database_).createForNewDeclaration(created.context, created.sheets);
    transaction.commit();
    return created;
}

CreatedDeclaration NewDeclarationStore::createFromStored(const DeclarationContext& profile, int sourceKey,
                                                         const SheetCarryOver& carryOver) const {
    Transaction transaction(database_);
    const int key = insertDeclarationRow(profile, OperationState::BeingCreated, 0);
    insertSheet03Row(key);
    copyRegistrationData(sourceKey, key);
    CreatedDeclaration created = loadCreated(key);
    copySheetData(sourceKey, created, carryOver);
    transaction.commit();
    return created;
}

CreatedDeclaration NewDeclarationStore::replace(const DeclarationContext& profile, int oldKey,
                                                OperationState operation, const ReplacementHook& hook) const {
    Transaction transaction(database_);
    DeclarationContext stored;
    if (!stored.loadByKey(database_, oldKey))
        stored.key = oldKey;

    const int key = insertDeclarationRow(profile, operation, 0);
    insertSheet03Row(key);
    copyRegistrationData(oldKey, key);
    notify(hook, ReplacementStep::NewRowCreated);

    setOperation(key, operation, oldKey);
    MarcaDeclaracaoExistente(database_, oldKey, key);
    notify(hook, ReplacementStep::OldMarked);

    CreatedDeclaration created = loadCreated(key);
    copySheetData(oldKey, created, carryOverBetween(stored, created.context));
    notify(hook, ReplacementStep::SheetDataCopied);

    transaction.commit();
    return created;
}

void NewDeclarationStore::complete(int key, const ReplacementHook& hook) const {
    Transaction transaction(database_);
    const int replacedKey = database_
                                .scalar(QStringLiteral("SELECT In_Decla_Excluida FROM DECLARACAO"
                                                       " WHERE In_Declaracao = ?"),
                                        {key})
                                .toInt();
    if (replacedKey != 0) {
        setOperation(key, OperationState::ReplacementPending, replacedKey);
        notify(hook, ReplacementStep::ReplacementDone);
        DeclarationTables(database_).deleteDeclaration(replacedKey);
        notify(hook, ReplacementStep::OldDeleted);
    }
    setOperation(key, OperationState::Normal, 0);
    if (replacedKey != 0)
        notify(hook, ReplacementStep::NewRowSettled);
    transaction.commit();
    if (replacedKey != 0)
        notify(hook, ReplacementStep::Committed);
}

void NewDeclarationStore::abandon(int key) const {
    Transaction transaction(database_);
    DesmarcaDeclaracaoExistente(database_, key);
    DeclarationTables(database_).deleteDeclaration(key);
    transaction.commit();
}

SheetCarryOver NewDeclarationStore::carryOverBetween(const DeclarationContext& stored,
                                                     const DeclarationContext& profile) {
    return NewDeclarationProfiles::carryOver(NewDeclarationProfiles::changeProfile(stored),
                                             NewDeclarationProfiles::changeProfile(profile));
}

int NewDeclarationStore::insertDeclarationRow(const DeclarationContext& p, OperationState operation,
                                              int partnerKey) const {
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
         partnerKey});
    return database_.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

void NewDeclarationStore::insertSheet03Row(int key) const {
    database_.execute(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"),
                      {key});
}

void NewDeclarationStore::copyRegistrationData(int fromKey, int toKey) const {
    copyColumns(RegistrationSheet::Table, columnsOf(RegistrationSheet::fields()), fromKey, toKey);
    copyColumns(RepresentativeSheet::Table, columnsOf(RepresentativeSheet::fields()), fromKey, toKey);
}

// Writes the columns of one declaration's row into another's; nothing when the source has no
// row in the table.
void NewDeclarationStore::copyColumns(const QString& table, const QStringList& columns, int fromKey,
                                      int toKey) const {
    QSqlQuery source = database_.query(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?")
                                           .arg(columns.join(QLatin1Char(',')), table),
                                       {fromKey});
    if (!nextRow(source))
        return;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i)
        values.append(source.value(i));
    DeclarationTables(database_).updateRow(table, columns, values, toKey);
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
