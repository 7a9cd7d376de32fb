/*
 * Counts and empties the import error list in ERRO_PENDENCIA; the count reads both totals in one
 * query, one COUNT for kind "2" and one for kind "4".
 */
#include "import/ImportErrors.h"

#include "store/Database.h"

namespace vora {

ImportErrorTotals countImportErrors(const Database& database) {
    QSqlQuery query = database.query(
        QStringLiteral(
            "SELECT COUNT(CASE WHEN In_Mensagem = ? THEN 1 END), COUNT(CASE WHEN In_Mensagem = ? THEN 1 END) "
            "FROM ERRO_PENDENCIA"),
        {QStringLiteral("2"), QStringLiteral("4")});
    ImportErrorTotals totals;
    // If the query yields no row, both totals stay at zero.
    if (nextRow(query)) {
        totals.errors = query.value(0).toInt();
        totals.warnings = query.value(1).toInt();
    }
    return totals;
}

void clearImportErrors(const Database& database) {
    database.execute(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
}

} // namespace vora
