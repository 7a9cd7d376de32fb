/*
 * Persists the outcome of an import file. Every call empties the record keys and writes the file's
 * issue rows. When the file is kept, it also inserts the declaration row and a representative row,
 * creates the sheet rows its sheet list calls for, and then writes each accepted record followed
 * by its key. Each public call opens one Transaction and reaches commit only after every write, so
 * an exception thrown by the store skips the commit. A record either updates the declaration's
 * existing row of its table, for its month when it has one, or appends a new row.
 */
#include "import/ImportedDeclarationStore.h"

#include "sheets/SheetListBuilder.h"
#include "store/Database.h"
#include "store/OperationState.h"
#include "store/SheetRows.h"

namespace vora {

namespace {

QVariant money(qint64 tenThousandths) {
    // Limits arrive in ten-thousandths; 12345678 is stored as 1234.5678.
    return double(tenThousandths) / 10000.0;
}

QString placeholders(qsizetype count) {
    // placeholders(3) gives "?,?,?".
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

} // namespace

ImportedDeclarationStore::ImportedDeclarationStore(const Database& database, const Dictionary& dictionary)
    : database_(database)
    , dictionary_(dictionary) {}

void ImportedDeclarationStore::writeIssues(const QList<ImportIssue>& issues) const {
    Transaction transaction(database_);
    replaceIssuesAndKeys(issues);
    transaction.commit();
}

CreatedDeclaration ImportedDeclarationStore::create(const ImportedDeclaration& declaration, int replacedKey,
                                                    const QList<ImportIssue>& issues) const {
    Transaction transaction(database_);
    replaceIssuesAndKeys(issues);
    // The new row's key ties together every row written after it.
    const int key = insertDeclarationRow(declaration.profile, replacedKey);
    database_.execute(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"),
                      {key});
    CreatedDeclaration created;
    // Loaded from the stored row so the sheet list is built from what was actually written.
    created.context.loadByKey(database_, key);
    created.sheets = SheetListBuilder::build(created.context, dictionary_);
    // writeRecord's UPDATEs change only rows that already exist, so the sheet rows are created
    // before any record is written.
    SheetRows(database_).createForNewDeclaration(created.context, created.sheets);
    // Records go in file order, each followed by its key row.
    for (const ImportedRecord& record : declaration.records) {
        writeRecord(key, record);
        database_.execute(QStringLiteral("INSERT INTO Chaves_TXT (In_Declaracao, CO_CHAVE) VALUES (?, ?)"),
                          {key, record.key});
    }
    // Again, with the registration data that the records brought.
    created.context.loadByKey(database_, key);
    transaction.commit();
    return created;
}

void ImportedDeclarationStore::replaceIssuesAndKeys(const QList<ImportIssue>& issues) const {
    // There is no WHERE clause, so this empties the keys of every declaration, not just this
    // file's.
    database_.execute(QStringLiteral("DELETE FROM Chaves_TXT"));
    writeImportIssues(database_, issues);
}

// The row of the declaration R01 describes. An original declaration keeps no receipt, as the
// program's own declarations do, whatever zeros the record holds.
int ImportedDeclarationStore::insertDeclarationRow(const DeclarationContext& p, int replacedKey) const {
    // Compared untrimmed, so only an exact "1" counts as rectifying and keeps the receipt.
    const bool rectifying = p.rectifying == "1";
    const QList<std::pair<const char*, QVariant>> columns{
        {"Nu_CNPJ", p.cnpj.trimmed()},
        {"In_SituacaoDeclaracao", p.situation.trimmed()},
        {"Da_AnoCalendario", p.situation.trimmed()},
        {"In_Retificadora", p.rectifying.trimmed()},
        {"Nu_ReciboRetificadora", rectifying ? p.rectifiedReceipt.trimmed() : QString()},
        {"In_Evento", p.event.trimmed()},
        {"Da_Evento", p.eventDate.trimmed()},
        {"Da_PeriodoInicial", p.periodStart.trimmed()},
        {"Da_PeriodoFinal", p.periodEnd.trimmed()},
        {"Nu_MesesPeriodo", p.monthsInPeriod},
        {"In_MesesPeriodo", p.monthFlags.trimmed()},
        {"Nu_PriMesPeriodo", int(p.firstMonth)},
        {"Nu_UltMesPeriodo", int(p.lastMonth)},
        {"In_FormaTributacao", p.taxationForm.trimmed()},
        {"In_Enquadramento", p.sizeClassification.trimmed()},
        {"In_ExclusaoSimples", p.exclusion.trimmed()},
        {"Da_ExclusaoSimples", p.exclusionDate.trimmed()},
        {"In_AtivosExterior", p.foreignAssets.trimmed()},
        {"In_Refis", p.refis.trimmed()},
        {"In_Paes", p.paes.trimmed()},
        {"In_PercentuaisMajorados", p.majoratedPercentages.trimmed()},
        {"In_IPI", p.ipi.trimmed()},
        {"In_ICMS", p.icms.trimmed()},
        {"In_ConvenioEstado", p.stateAgreement.trimmed()},
        {"Da_MesInicioConvenioEstado", p.stateAgreementStartMonth.trimmed()},
        {"In_LimiteConvenioEstado", p.stateAgreementLimit.trimmed()},
        {"In_ISS", p.iss.trimmed()},
        {"In_ConvenioMunicipio", p.municipalAgreement.trimmed()},
        {"Da_MesInicioConvenioMunicipio", p.municipalAgreementStartMonth.trimmed()},
        {"In_LimiteConvenioMunicipio", p.municipalAgreementLimit.trimmed()},
        {"Va_LimiteME", money(p.meLimit)},
        {"Va_LimiteEPP", money(p.eppLimit)},
        {"Va_LimiteConvenio", money(p.agreementLimit)},
        {"In_Importacao", QStringLiteral("1")},
        {"In_Operacao", int(OperationState::CreatedByRestoreOrImport)},
        {"In_Decla_Excluida", replacedKey},
    };
    QStringList names;
    QVariantList values;
    // Names and values are appended side by side, so each placeholder matches its own column.
    for (const auto& [name, value] : columns) {
        names.append(QLatin1String(name));
        values.append(value);
    }
    database_.execute(QStringLiteral("INSERT INTO DECLARACAO (%1) VALUES (%2)")
                          .arg(names.join(QLatin1Char(',')), placeholders(names.size())),
                      values);
    // The rowid of the row just inserted on this connection, returned as the declaration key.
    return database_.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

// A list sheet's record is a new row; any other fills the declaration's row of its table, the
// row of its month on a monthly sheet. Table and column names are the dictionary's and the
// schema's, never the file's.
void ImportedDeclarationStore::writeRecord(int key, const ImportedRecord& record) const {
    // A QVariantMap gives keys and values in the same key order, so each column lines up with its
    // value.
    const QStringList columns = record.values.keys();
    QVariantList values = record.values.values();
    if (record.appended) {
        // The key goes first to match In_Declaracao at the head of the column list, and
        // placeholders are counted after it; three columns give four placeholders.
        values.prepend(key);
        database_.execute(QStringLiteral("INSERT INTO %1 (In_Declaracao,%2) VALUES (%3)")
                              .arg(record.table, columns.join(QLatin1Char(',')), placeholders(values.size())),
                          values);
        return;
    }
    // An update with nothing to set would build invalid SQL, so it is skipped; an appended record
    // with no values still inserts a row holding only the key.
    if (columns.isEmpty())
        return;
    QStringList assignments;
    for (const QString& column : columns)
        assignments.append(column + QStringLiteral(" = ?"));
    // Bind order follows the SQL: the SET values, then the key, then the month.
    values.append(key);
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?")
                      .arg(record.table, assignments.join(QStringLiteral(", ")));
    if (record.month != 0) {
        // Only the column 1 row of the month is filled.
        sql += QStringLiteral(" AND In_Mes = ? AND In_Coluna = 1");
        values.append(record.month);
    }
    database_.execute(sql, values);
}

} // namespace vora
