#include "shell/DatabaseMaintenance.h"

#include "store/Database.h"

namespace vora {

namespace {

MaintenanceFailure failureFrom(const QSqlError& error) {
    return {error.nativeErrorCode(), error.databaseText().isEmpty() ? error.text() : error.databaseText()};
}

// quick_check reads every page but skips the slower index cross-checks.
QList<MaintenanceFailure> integrityFailures(const Database& database) {
    QList<MaintenanceFailure> failures;
    QSqlQuery check = database.query(QStringLiteral("PRAGMA quick_check"));
    while (nextRow(check)) {
        const QString line = check.value(0).toString();
        if (line != QLatin1String("ok"))
            failures.append({QStringLiteral("11"), line}); // SQLITE_CORRUPT
    }
    return failures;
}

bool worthCompacting(const Database& database) {
    const qint64 pages = database.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 freePages = database.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    const qint64 pageSize = database.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    return pages > 0 && freePages * pageSize >= DatabaseMaintenance::kMinimumFreeBytes &&
           double(freePages) / double(pages) >= DatabaseMaintenance::kCompactionFreeShare;
}

} // namespace

QList<MaintenanceFailure> DatabaseMaintenance::checkAndCompact(const QString& path) {
    Database database;
    if (!database.open(path))
        return {failureFrom(database.lastError())};
    try {
        QList<MaintenanceFailure> failures = integrityFailures(database);
        if (failures.isEmpty() && worthCompacting(database))
            database.execute(QStringLiteral("VACUUM")); // atomic: a crash leaves the old file
        return failures;
    } catch (const DatabaseError& error) {
        return {failureFrom(error.sqlError())};
    }
}

QString DatabaseMaintenance::failureMessage(const MaintenanceFailure& failure) {
    return QStringLiteral("Não foi possível reparar o Banco de Dados!\rErro numero: %1\r%2")
        .arg(failure.number, failure.description);
}

} // namespace vora
