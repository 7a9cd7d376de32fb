#pragma once

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>

namespace vora {

class Database;

// A statement prepared once on first use and run again and again with new values, for the
// statements a verification runs per row or per declaration. Every value is bound as a
// parameter. A failure of the store throws DatabaseError; a read is finished only when the
// store says so, so a read cut short is never taken for fewer rows.
class PreparedQuery {
public:
    PreparedQuery(const Database& database, QString sql);

    // Runs the statement and gives every row it returned.
    QList<QSqlRecord> rows(const QVariantList& values = {});
    // The first column of the first row; nothing when there is no row.
    std::optional<QVariant> firstValue(const QVariantList& values = {});
    // Runs a statement that returns no rows.
    void execute(const QVariantList& values = {});

private:
    QSqlQuery& run(const QVariantList& values);

    const Database& database_;
    QString sql_;
    std::optional<QSqlQuery> query_;
};

} // namespace vora
