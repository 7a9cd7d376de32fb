#include "calc/SheetTable.h"

#include "store/Database.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vora {

namespace {

const QString kDeclaration = QStringLiteral("In_Declaracao");
const QString kSheet = QStringLiteral("In_Ficha");
const QString kQuarter = QStringLiteral("In_Trimestre");
const QString kMonth = QStringLiteral("In_Mes");
const QString kGroup = QStringLiteral("In_Coluna");

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isKnownKey(const QString& column) {
    for (const QString* key : {&kDeclaration, &kSheet, &kQuarter, &kMonth, &kGroup})
        if (same(column, *key))
            return true;
    return false;
}

bool isLineColumn(const QString& column) {
    return column.startsWith(QLatin1String("Linha_"), Qt::CaseInsensitive);
}

QString placeholders(qsizetype count) {
    QString marks;
    for (qsizetype i = 0; i < count; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return marks;
}

} // namespace

SheetTable::SheetTable(const Database& database, const QString& table)
    : name_(table) {
    const QSqlRecord record = database.connection().record(table);
    bool inKeys = true;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const QString column = field.name();
        columns_.append(column);
        textColumns_.append(field.metaType().id() == QMetaType::QString);
        if (isLineColumn(column))
            inKeys = false;
        if (inKeys && isKnownKey(column))
            keyColumns_.append(column);
    }
}

bool SheetTable::hasColumn(const QString& column) const {
    return !columnNamed(column).isEmpty();
}

QString SheetTable::columnNamed(const QString& column) const {
    for (const QString& name : columns_)
        if (same(name, column))
            return name;
    return QString();
}

QString SheetTable::periodKeyColumn(bool monthly) const {
    const QString& wanted = monthly ? kMonth : kQuarter;
    for (const QString& column : keyColumns_)
        if (same(column, wanted))
            return column;
    return QString();
}

bool SheetTable::isTextColumn(const QString& column) const {
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (same(columns_.at(i), column))
            return textColumns_.at(i);
    return false;
}

QString SheetTable::lineColumn(int item) {
    return QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
}

SheetTable::Filter SheetTable::sheetFilter(int declaration, const QString& sheetCode) const {
    Filter filter;
    QStringList conditions;
    for (const QString& column : columns_) {
        if (same(column, kDeclaration)) {
            conditions.append(column + QStringLiteral(" = ?"));
            filter.values.append(declaration);
            filter.byDeclaration = true;
        } else if (same(column, kSheet)) {
            conditions.append(column + QStringLiteral(" = ?"));
            filter.values.append(sheetCode);
        } else {
            break;
        }
    }
    if (!conditions.isEmpty())
        filter.where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return filter;
}

QString SheetTable::orderBy() const {
    QStringList order;
    for (const QString& column : keyColumns_)
        if (same(column, kQuarter) || same(column, kMonth) || same(column, kGroup))
            order.append(column);
    return order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

QSqlQuery SheetTable::selectRows(const Database& database, int declaration, const QString& sheetCode) const {
    const Filter filter = sheetFilter(declaration, sheetCode);
    return database.query(QStringLiteral("SELECT * FROM ") + name_ + filter.where + orderBy(), filter.values);
}

void SheetTable::deleteRows(const Database& database, int declaration, const QString& sheetCode) const {
    const Filter filter = sheetFilter(declaration, sheetCode);
    const QString statement = QStringLiteral("DELETE FROM ") + name_ + filter.where;
    // A table whose rows are not led by the declaration key would lose every declaration's rows.
    if (!filter.byDeclaration)
        throw DatabaseError(statement, QSqlError(QStringLiteral("Sheet table without the declaration key"),
                                                 name_, QSqlError::StatementError));
    database.execute(statement, filter.values);
}

void SheetTable::insertRow(const Database& database, const RowKey& key, const QStringList& columns,
                           const QVariantList& values) const {
    QStringList names;
    QVariantList bound;
    for (const QString& column : keyColumns_) {
        names.append(column);
        if (same(column, kDeclaration))
            bound.append(key.declaration);
        else if (same(column, kSheet))
            bound.append(key.sheetCode);
        else if (same(column, kQuarter))
            bound.append(key.quarter);
        else if (same(column, kMonth))
            bound.append(key.month);
        else
            bound.append(key.group);
    }
    names += columns;
    bound += values;
    database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(name_, names.join(QStringLiteral(", ")), placeholders(names.size())),
                     bound);
}

QVariant SheetTable::storedValue(const Database& database, const RowKey& key, int period,
                                 const QString& column) const {
    QStringList conditions;
    QVariantList values;
    for (const QString& keyColumn : keyColumns_) {
        conditions.append(keyColumn + QStringLiteral(" = ?"));
        if (same(keyColumn, kDeclaration))
            values.append(key.declaration);
        else if (same(keyColumn, kSheet))
            values.append(key.sheetCode);
        else if (same(keyColumn, kQuarter) || same(keyColumn, kMonth))
            values.append(period);
        else
            values.append(key.group);
    }
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + name_;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery query = database.query(sql, values);
    return nextRow(query) ? query.value(0) : QVariant();
}

} // namespace vora
