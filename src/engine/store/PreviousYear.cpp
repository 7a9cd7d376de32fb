#include "store/PreviousYear.h"

#include "calc/Amount.h"
#include "sheets/AssetTypeTree.h"
#include "sheets/RegistrationSheet.h"
#include "sheets/RepresentativeSheet.h"
#include "store/CodeDescriptions.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DeclarationContext.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace vora {

namespace {

const QString kAssetTable = QStringLiteral("PJ_BENS_EXTERIOR");

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("vora-previous-year-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Whether a file holds the tables read from it; a file that is not a database has none.
bool hasTheTablesRead(const QSqlDatabase& db) {
    const QStringList tables = db.tables();
    for (const char* table : {"DECLARACAO", "REPRESENTANTE_RESPONSAVEL", "PJ_BENS_EXTERIOR"})
        if (!tables.contains(QLatin1String(table), Qt::CaseInsensitive))
            return false;
    return true;
}

// A read-only connection to the previous year's file, closed when it goes. It counts as open
// only when the file is a database with the tables read from it.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path)
        : name_(nextConnectionName()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        open_ = QFileInfo(path).isFile() && db.open() && hasTheTablesRead(db);
    }
    ~ReadOnlyConnection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;

    bool isOpen() const { return open_; }

    // The rows of a statement; a statement or read the store refuses throws DatabaseError.
    QList<QSqlRecord> rows(const QString& sql, const QVariantList& values) const {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw DatabaseError(sql, query.lastError());
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw DatabaseError(sql, query.lastError());
        QList<QSqlRecord> rows;
        while (nextRow(query))
            rows.append(query.record());
        return rows;
    }

private:
    QString name_;
    bool open_ = false;
};

// The key of the CNPJ's declaration to take: a special-situation one before a normal one,
// a rectifying one before an original; 0 when there is none.
int chosenKey(const ReadOnlyConnection& connection, const QString& cnpj) {
    const QList<QSqlRecord> rows =
        connection.rows(QStringLiteral("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ?"
                                       " ORDER BY In_SituacaoDeclaracao DESC, In_Retificadora DESC LIMIT 1"),
                        {cnpj});
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

// The value as text; a null or missing value gives an empty text.
QString textOf(const QSqlRecord& row, const QString& column) {
    const QVariant value = row.value(column);
    return value.isNull() ? QString() : value.toString();
}

// Types the held values into a sheet's fields in the window's order, as the user would: a
// value the field does not take, or that its check refuses, leaves the field as it was.
template <typename Sheet> void typeInto(Sheet& sheet, const QSqlRecord& held) {
    for (const SheetEntryField& field : Sheet::fields()) {
        const std::optional<QString> typed = field.acceptTyped(textOf(held, field.column));
        if (typed && !typed->isEmpty())
            sheet.enterValue(field.column, *typed);
    }
}

// The declared widths of a table's text columns ("VARCHAR(40)" gives 40), by column name.
QHash<QString, int> textWidths(const Database& database, const QString& table) {
    static const QRegularExpression width(QStringLiteral("^\\s*(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> widths;
    QSqlQuery columns =
        database.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (nextRow(columns)) {
        const QRegularExpressionMatch match = width.match(columns.value(1).toString());
        if (match.hasMatch())
            widths.insert(columns.value(0).toString().toLower(), match.captured(1).toInt());
    }
    return widths;
}

bool isAmountColumn(const QString& column) {
    return column.startsWith(QLatin1String("Va_"), Qt::CaseInsensitive);
}

bool isCountryKnown(const Database& database, const QString& code) {
    return !code.isEmpty() && !CodeDescriptions(database).country(code).isEmpty();
}

// The values of a held asset row for the columns after the first two, by position, without
// those this year's table would not take. A code its code table lacks goes with its name.
QVariantList assetValues(const Database& database, const QStringList& columns,
                         const QHash<QString, int>& widths, const QSqlRecord& asset) {
    QHash<QString, QVariant> values;
    for (int position = 2; position < columns.size(); ++position) {
        const QString column = columns.at(position).toLower();
        QVariant value = position < asset.count() ? asset.value(position) : QVariant();
        const int width = widths.value(column, -1);
        if (width >= 0 && !value.isNull() && value.toString().size() > width)
            value = QVariant();
        if (isAmountColumn(column) && !value.isNull() && !Amount::fromVariant(value))
            value = QVariant();
        values.insert(column, value);
    }
    const auto dropCode = [&values](const char* code, const char* name) {
        values.insert(QString::fromLatin1(code), QVariant());
        values.insert(QString::fromLatin1(name), QVariant());
    };
    if (!AssetTypeTree::Busca_Tipo_Bem(database,
                                       values.value(QStringLiteral("co_tipo_bem")).toString().trimmed()))
        dropCode("co_tipo_bem", "no_tipo_bem");
    if (!isCountryKnown(database, values.value(QStringLiteral("co_pais")).toString().trimmed()))
        dropCode("co_pais", "no_pais");

    QVariantList ordered;
    for (int position = 2; position < columns.size(); ++position)
        ordered.append(values.value(columns.at(position).toLower()));
    return ordered;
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
    const ReadOnlyConnection connection(databasePath());
    if (!connection.isOpen())
        return QString();
    const QList<QSqlRecord> rows = connection.rows(
        QStringLiteral("SELECT DECLARACAO.*, REPRESENTANTE_RESPONSAVEL.* FROM DECLARACAO"
                       " INNER JOIN REPRESENTANTE_RESPONSAVEL"
                       " ON DECLARACAO.In_Declaracao = REPRESENTANTE_RESPONSAVEL.In_Declaracao"
                       " WHERE DECLARACAO.Nu_CNPJ = ? AND DECLARACAO.In_Declaracao = ?"),
        {cnpj, chosenKey(connection, cnpj)});
    if (!rows.isEmpty())
        registration_ = rows.first();
    return holdsRegistrationData() ? folderText() : QString();
}

QString PreviousYear::searchForeignAssets(const QString& cnpj) {
    assets_.clear();
    const ReadOnlyConnection connection(databasePath());
    if (!connection.isOpen())
        return QString();
    assets_ = connection.rows(QStringLiteral("SELECT PJ_BENS_EXTERIOR.* FROM DECLARACAO"
                                             " INNER JOIN PJ_BENS_EXTERIOR"
                                             " ON DECLARACAO.In_Declaracao = PJ_BENS_EXTERIOR.In_Declaracao"
                                             " WHERE DECLARACAO.Nu_CNPJ = ? AND DECLARACAO.In_Declaracao = ?"
                                             " ORDER BY PJ_BENS_EXTERIOR.In_Seq_REG"),
                              {cnpj, chosenKey(connection, cnpj)});
    return assets_.isEmpty() ? QString() : folderText();
}

void PreviousYear::takeOverRegistrationData(const Database& database, DeclarationContext& context) {
    if (registration_.isEmpty())
        return;
    const DeclarationContext before = context;
    try {
        Transaction transaction(database);
        RegistrationSheet registration(database, context);
        if (registration.load()) {
            typeInto(registration, registration_);
            registration.save();
        }
        RepresentativeSheet representative(database, context.key);
        representative.load();
        typeInto(representative, registration_);
        representative.save();
        transaction.commit();
    } catch (const DatabaseError&) {
        context = before;
        throw;
    }
    registration_.clear();
}

int PreviousYear::copyForeignAssets(const Database& database, int newKey) {
    const QStringList columns = database.columns(kAssetTable);
    if (assets_.isEmpty() || columns.size() < 2)
        return 0;
    const QStringList copied = columns.mid(2);
    const QStringList marks(copied.size() + 1, QStringLiteral("?"));
    const QString insert = QStringLiteral("INSERT INTO %1 (In_Declaracao, %2) VALUES (%3)")
                               .arg(kAssetTable, copied.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const QHash<QString, int> widths = textWidths(database, kAssetTable);
    Transaction transaction(database);
    for (const QSqlRecord& asset : std::as_const(assets_))
        database.execute(insert, QVariantList{newKey} + assetValues(database, columns, widths, asset));
    transaction.commit();
    return int(assets_.size());
}

void PreviousYear::close(const QString& folderText) {
    if (folderText.isEmpty() || folderText != this->folderText())
        return;
    registration_.clear();
    assets_.clear();
}

} // namespace vora
