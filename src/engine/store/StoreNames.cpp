#include "store/StoreNames.h"

#include "store/Database.h"

namespace vora {

namespace {

[[noreturn]] void refuse(const QString& what) {
    throw DatabaseError(what, QSqlError(QStringLiteral("Unknown name"), what, QSqlError::StatementError));
}

} // namespace

QString StoreNames::table(const Database& database, const QString& name) {
    const QString wanted = name.trimmed();
    if (!wanted.isEmpty()) {
        // Read as a row, so that a read the store refuses throws rather than finds no table.
        const QVariant spelled = database.scalar(
            QStringLiteral(
                "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"),
            {wanted});
        if (spelled.isValid())
            return spelled.toString();
    }
    refuse(QStringLiteral("table ") + name);
}

QString StoreNames::column(const Database& database, const QString& table, const QString& name) {
    const QString wanted = name.trimmed();
    if (!wanted.isEmpty())
        for (const QString& column : database.columns(StoreNames::table(database, table)))
            if (column.compare(wanted, Qt::CaseInsensitive) == 0)
                return column;
    refuse(QStringLiteral("column ") + table + QLatin1Char('.') + name);
}

} // namespace vora
