#include "store/ReferenceTables.h"

#include "store/Database.h"

namespace vora {

namespace {

bool isReferenceTable(const QString& table) {
    return table == QLatin1String("HEADER") || table.startsWith(QLatin1String("CB_")) ||
           table.startsWith(QLatin1String("DIC_"));
}

} // namespace

QList<TableCount> referenceTableCounts(const Database& database) {
    QStringList tables;
    QSqlQuery names =
        database.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (nextRow(names)) {
        const QString table = names.value(0).toString();
        if (isReferenceTable(table))
            tables.append(table);
    }
    QList<TableCount> counts;
    for (const QString& table : tables) {
        // The name comes from the store's own catalogue, never from outside.
        counts.append({table, database.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong()});
    }
    return counts;
}

} // namespace vora
