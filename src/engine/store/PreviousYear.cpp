#include "store/PreviousYear.h"

#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DeclarationContext.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace vora {

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("vora-previous-year-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Runs a reading on a read-only connection to the file and closes it afterwards. Any failure
// to open or read gives false.
bool readReadOnly(const QString& path, const std::function<bool(QSqlDatabase&)>& read) {
    if (!QFileInfo(path).isFile())
        return false;
    const QString name = nextConnectionName();
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            found = read(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

// The key of the CNPJ's declaration to take: a special-situation one before a normal one,
// a rectifying one before an original; 0 when there is none.
int chosenKey(QSqlDatabase& db, const QString& cnpj) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ?"
                                      " ORDER BY In_SituacaoDeclaracao DESC, In_Retificadora DESC")))
        return 0;
    query.addBindValue(cnpj);
    if (!query.exec() || !nextRow(query))
        return 0;
    return query.value(0).toInt();
}

QList<QSqlRecord> readRows(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QList<QSqlRecord> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return rows;
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return rows;
    while (nextRow(query))
        rows.append(query.record());
    return rows;
}

// The value as text; a null or missing value gives an empty text, which the store keeps as
// such rather than as a null.
QString textOf(const QSqlRecord& row, const QString& column) {
    const QVariant value = row.value(column);
    return value.isNull() ? QStringLiteral("") : value.toString();
}

void updateAsText(const Database& database, const QString& table, const QStringList& columns,
                  const QSqlRecord& row, int key) {
    QStringList assignments;
    QVariantList values;
    for (const QString& column : columns) {
        assignments.append(column + QStringLiteral(" = ?"));
        values.append(textOf(row, column));
    }
    values.append(key);
    database.execute(QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?")
                         .arg(table, assignments.join(QStringLiteral(", "))),
                     values);
}

} // namespace

const QString PreviousYear::kFolderName = QStringLiteral("VORA2004");
const QString PreviousYear::kDatabaseFileName = QStringLiteral("VORA2004.db");

QString PreviousYear::defaultFolder(const DataFolder& dataFolder) {
    return QDir::cleanPath(QDir(dataFolder.path()).filePath(QStringLiteral("../") + kFolderName));
}

PreviousYear::PreviousYear(const QString& folder)
    : folder_(folder) {}

QString PreviousYear::folderText() const {
    QString text = QDir::toNativeSeparators(QDir::cleanPath(folder_));
    while (text.size() > 1 && (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))))
        text.chop(1);
    return text;
}

QString PreviousYear::databasePath() const {
    return QDir(folder_).filePath(kDatabaseFileName);
}

QString PreviousYear::searchRegistrationData(const QString& cnpj) {
    registration_.clear();
    readReadOnly(databasePath(), [&](QSqlDatabase& db) {
        const int key = chosenKey(db, cnpj);
        const QList<QSqlRecord> rows =
            readRows(db,
                     QStringLiteral("SELECT DECLARACAO.*, REPRESENTANTE_RESPONSAVEL.* FROM DECLARACAO"
                                    " INNER JOIN REPRESENTANTE_RESPONSAVEL"
                                    " ON DECLARACAO.In_Declaracao = REPRESENTANTE_RESPONSAVEL.In_Declaracao"
                                    " WHERE DECLARACAO.Nu_CNPJ = ? AND DECLARACAO.In_Declaracao = ?"),
                     {cnpj, key});
        if (!rows.isEmpty())
            registration_ = rows.first();
        return !rows.isEmpty();
    });
    return holdsRegistrationData() ? folderText() : QString();
}

QString PreviousYear::searchForeignAssets(const QString& cnpj) {
    assets_.clear();
    readReadOnly(databasePath(), [&](QSqlDatabase& db) {
        const int key = chosenKey(db, cnpj);
        assets_ = readRows(db,
                           QStringLiteral("SELECT PJ_BENS_EXTERIOR.* FROM DECLARACAO"
                                          " INNER JOIN PJ_BENS_EXTERIOR"
                                          " ON DECLARACAO.In_Declaracao = PJ_BENS_EXTERIOR.In_Declaracao"
                                          " WHERE DECLARACAO.Nu_CNPJ = ? AND DECLARACAO.In_Declaracao = ?"
                                          " ORDER BY PJ_BENS_EXTERIOR.In_Seq_REG"),
                           {cnpj, key});
        return !assets_.isEmpty();
    });
    return assets_.isEmpty() ? QString() : folderText();
}

void PreviousYear::takeOverRegistrationData(const Database& database, int newKey,
                                            DeclarationContext& context) {
    if (registration_.isEmpty())
        return;
    {
        Transaction transaction(database);
        updateAsText(database, QStringLiteral("DECLARACAO"), registrationColumns(), registration_, newKey);
        updateAsText(database, QStringLiteral("REPRESENTANTE_RESPONSAVEL"), sheet03Columns(), registration_,
                     newKey);
        transaction.commit();
    }
    context.companyName = textOf(registration_, QStringLiteral("No_Nome_Empresarial"));
    context.legalNatureCode = textOf(registration_, QStringLiteral("Co_Natureza_Juridica"));
    context.activityCode = textOf(registration_, QStringLiteral("Co_Atividade_Economica"));
    context.addressUf = textOf(registration_, QStringLiteral("Co_UF_Logradouro")).toUpper();
    registration_.clear();
}

int PreviousYear::copyForeignAssets(const Database& database, int newKey) {
    const QStringList columns = database.columns(QStringLiteral("PJ_BENS_EXTERIOR"));
    if (assets_.isEmpty() || columns.size() < 2)
        return 0;
    const QStringList copied = columns.mid(2);
    QStringList marks(copied.size() + 1, QStringLiteral("?"));
    const QString insert = QStringLiteral("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, %1) VALUES (%2)")
                               .arg(copied.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    Transaction transaction(database);
    for (const QSqlRecord& asset : assets_) {
        QVariantList values{newKey};
        for (int position = 2; position < columns.size(); ++position)
            values.append(position < asset.count() ? asset.value(position) : QVariant());
        database.execute(insert, values);
    }
    transaction.commit();
    return int(assets_.size());
}

void PreviousYear::close(const QString& folderText) {
    if (folderText.isEmpty() || folderText != this->folderText())
        return;
    registration_.clear();
    assets_.clear();
}

const QStringList& PreviousYear::registrationColumns() {
    static const QStringList columns{QStringLiteral("No_Nome_Empresarial"),
                                     QStringLiteral("Co_Natureza_Juridica"),
                                     QStringLiteral("Co_Atividade_Economica"),
                                     QStringLiteral("No_Logradouro"),
                                     QStringLiteral("Nu_Numero"),
                                     QStringLiteral("No_Complemento"),
                                     QStringLiteral("No_Bairro"),
                                     QStringLiteral("Co_UF_Logradouro"),
                                     QStringLiteral("Co_Municipio"),
                                     QStringLiteral("Nu_CEP_UF_Logradouro"),
                                     QStringLiteral("Nu_DDD_Logradouro"),
                                     QStringLiteral("Nu_Telefone"),
                                     QStringLiteral("Nu_DDD_Fax"),
                                     QStringLiteral("Nu_Fax"),
                                     QStringLiteral("Nu_Caixa_Postal"),
                                     QStringLiteral("Co_UF_Caixa_Postal"),
                                     QStringLiteral("Nu_CEP_Caixa_Postal"),
                                     QStringLiteral("No_Email")};
    return columns;
}

const QStringList& PreviousYear::sheet03Columns() {
    static const QStringList columns{QStringLiteral("No_Representante"),
                                     QStringLiteral("Nu_CPF_Representante"),
                                     QStringLiteral("Nu_DDD_Telefone_Representante"),
                                     QStringLiteral("Nu_Telefone_Representante"),
                                     QStringLiteral("Nu_Ramal_Representante"),
                                     QStringLiteral("Nu_DDD_Fax_Representante"),
                                     QStringLiteral("Nu_Fax_Representante"),
                                     QStringLiteral("No_Email_Representante"),
                                     QStringLiteral("No_Responsavel"),
                                     QStringLiteral("Nu_CPF_Responsavel"),
                                     QStringLiteral("Nu_CRC_Responsavel"),
                                     QStringLiteral("Co_UF_CRC_Responsavel"),
                                     QStringLiteral("Nu_DDD_Telefone_Responsavel"),
                                     QStringLiteral("Nu_Telefone_Responsavel"),
                                     QStringLiteral("Nu_Ramal_Responsavel"),
                                     QStringLiteral("Nu_DDD_Fax_Responsavel"),
                                     QStringLiteral("Nu_Fax_Responsavel"),
                                     QStringLiteral("No_Email_Responsavel")};
    return columns;
}

} // namespace vora
