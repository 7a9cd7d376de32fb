/*
 * Reads ERRO_PENDENCIA, both for the list and for the totals. readPendingIssues maps each row of
 * kinds 2 to 5 through issueOf, by the column positions of ListedIssues. countPendingIssues counts
 * both kind groups in a single statement.
 */
#include "verify/PendingIssues.h"

#include "store/Database.h"

namespace vora {
namespace {

// The list's statement: errors and warnings, by sheet, column, line and code.
const QString ListedIssues = QStringLiteral(
    "SELECT Nu_Mensagem, In_Mensagem, No_Mensagem, No_Ficha, No_Descricao, No_Pasta, Co_Linha, "
    "Co_Coluna, CO_SEQUENCIA, CO_ESTABELECIMENTO, Co_Chave FROM ERRO_PENDENCIA "
    "WHERE (In_Mensagem BETWEEN '2' AND '5') "
    "ORDER BY No_Ficha, CAST(Co_Coluna AS INTEGER), CAST(Co_Linha AS INTEGER), Nu_Mensagem");

// Indexes follow the select list of ListedIssues, so a column added or moved there means shifting
// these.
PendingIssue issueOf(const QSqlQuery& query) {
    PendingIssue issue;
    issue.code = query.value(0).toString();
    issue.kind = query.value(1).toString();
    issue.text = query.value(2).toString();
    issue.sheet = query.value(3).toString();
    issue.sheetDescription = query.value(4).toString();
    issue.folder = query.value(5).toString();
    issue.line = query.value(6).toInt();
    // A null or empty Co_Coluna leaves column unset, which keeps "no column" apart from a stored
    // 0.
    if (!query.value(7).isNull() && !query.value(7).toString().isEmpty())
        issue.column = query.value(7).toInt();
    issue.label = query.value(8).toString();
    issue.establishment = query.value(9).toString();
    issue.field = query.value(10).toString().trimmed();
    return issue;
}

} // namespace

// Only "2" and "4" get captions; "3" and "5" come back as stored.
QString PendingIssue::kindCaption() const {
    if (kind == QLatin1String("2"))
        return QStringLiteral("ERRO");
    if (kind == QLatin1String("4"))
        return QStringLiteral("AVISO");
    return kind;
}

QList<PendingIssue> readPendingIssues(const Database& database) {
    QSqlQuery query = database.query(ListedIssues);
    QList<PendingIssue> issues;
    while (nextRow(query))
        issues.append(issueOf(query));
    return issues;
}

PendingIssueTotals countPendingIssues(const Database& database) {
    QSqlQuery query = database.query(QStringLiteral(
        "SELECT SUM(In_Mensagem IN ('2', '3')), SUM(In_Mensagem IN ('4', '5')) FROM ERRO_PENDENCIA"));
    PendingIssueTotals totals;
    if (nextRow(query)) {
        totals.errors = query.value(0).toInt();
        totals.warnings = query.value(1).toInt();
    }
    return totals;
}

} // namespace vora
