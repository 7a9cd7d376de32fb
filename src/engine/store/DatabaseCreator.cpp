#include "store/DatabaseCreator.h"

#include "store/CsvTable.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>

namespace vora {

namespace {

const QString kSchemaResource = QStringLiteral(":/data/schema/vora2005.sql");
const QString kReferenceFolder = QStringLiteral(":/data/reference");

QByteArray readResource(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("missing resource " + name).toStdString());
    return file.readAll();
}

// The schema file holds one statement per ";" at a line end; "--" starts a comment line.
QStringList schemaStatements() {
    const QString text = QString::fromUtf8(readResource(kSchemaResource));
    QStringList statements;
    QString current;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            statements.append(current.trimmed());
            current.clear();
        }
    }
    return statements;
}

void loadReferenceTable(const Database& database, const QString& table, const CsvTable& csv) {
    QStringList marks;
    for (qsizetype i = 0; i < csv.header.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, csv.header.join(u','), marks.join(u','));
    QSqlQuery insert(database.connection());
    if (!insert.prepare(sql))
        throw DatabaseError(sql, insert.lastError());
    for (const QStringList& row : csv.rows) {
        if (row.size() != csv.header.size())
            throw std::runtime_error(QStringLiteral("%1: row with %2 fields, %3 expected: %4")
                                         .arg(table)
                                         .arg(row.size())
                                         .arg(csv.header.size())
                                         .arg(row.join(u','))
                                         .toStdString());
        for (const QString& value : row)
            insert.addBindValue(value.isEmpty() ? QVariant() : QVariant(value));
        if (!insert.exec())
            throw DatabaseError(sql, insert.lastError());
    }
}

// The file the store then builds the database in (an empty file is an empty database), made
// readable by its owner only from the start: it holds partners' CPFs and incomes, and the
// store gives its journal the same permissions.
void createPrivateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error(("could not create " + path + ": " + file.errorString()).toStdString());
}

QStringList tablesInCreationOrder(const Database& database) {
    QStringList tables;
    QSqlQuery query =
        database.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (nextRow(query))
        tables.append(query.value(0).toString());
    return tables;
}

} // namespace

void DatabaseCreator::populate(const Database& database) {
    Transaction transaction(database);
    for (const QString& statement : schemaStatements())
        database.execute(statement);
    // Tables fill in the order the schema creates them, so a table is filled before those
    // that refer to it.
    QStringList files = QDir(kReferenceFolder).entryList({QStringLiteral("*.csv")}, QDir::Files);
    for (const QString& table : tablesInCreationOrder(database)) {
        const QString file = table + QStringLiteral(".csv");
        if (files.removeAll(file) > 0)
            loadReferenceTable(database, table,
                               CsvTable::parse(readResource(kReferenceFolder + u'/' + file)));
    }
    if (!files.isEmpty())
        throw std::runtime_error(("reference files for unknown tables: " + files.join(u' ')).toStdString());
    transaction.commit();
}

void DatabaseCreator::build(const QString& path) {
    const QString partial = path + QStringLiteral(".novo");
    QFile::remove(partial);
    try {
        createPrivateFile(partial);
        {
            Database database;
            if (!database.open(partial))
                throw DatabaseError(QStringLiteral("open"), database.lastError());
            populate(database);
        }
        if (!QFile::rename(partial, path))
            throw std::runtime_error(("could not rename " + partial + " to " + path).toStdString());
    } catch (...) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw;
    }
}

QString DatabaseCreator::create(const QString& path) {
    try {
        build(path);
        return QString();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace vora
