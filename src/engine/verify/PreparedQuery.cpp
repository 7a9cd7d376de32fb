/*
 * Wraps one SQL statement, which run prepares on the first call and keeps in query_ for later
 * calls. rows, firstValue and execute all go through run and finish the query afterwards, so it
 * can be executed again with new bindings.
 */
#include "verify/PreparedQuery.h"

#include "store/Database.h"

namespace vora {

PreparedQuery::PreparedQuery(const Database& database, QString sql)
    : database_(database)
    , sql_(std::move(sql)) {}

QSqlQuery& PreparedQuery::run(const QVariantList& values) {
    // Because the statement is prepared here, a bad statement throws on its first run, not at
    // construction.
    if (!query_) {
        QSqlQuery query(database_.connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql_))
            throw DatabaseError(sql_, query.lastError());
        query_ = std::move(query);
    }
    QSqlQuery& query = *query_;
    // Binds by position: the value at index i fills the i-th placeholder.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(sql_, query.lastError());
    return query;
}

QList<QSqlRecord> PreparedQuery::rows(const QVariantList& values) {
    QSqlQuery& query = run(values);
    QList<QSqlRecord> result;
    while (nextRow(query))
        result.append(query.record());
    // Releases the result set so the next exec starts fresh.
    query.finish();
    return result;
}

std::optional<QVariant> PreparedQuery::firstValue(const QVariantList& values) {
    QSqlQuery& query = run(values);
    std::optional<QVariant> value;
    if (nextRow(query))
        value = query.value(0);
    query.finish();
    return value;
}

void PreparedQuery::execute(const QVariantList& values) {
    run(values).finish();
}

} // namespace vora
