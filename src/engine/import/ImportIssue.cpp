/*
 * Stores and reads the import error list in ERRO_PENDENCIA and gives each row's kind a caption.
 * writeImportIssues replaces the whole table. readImportIssues reads it back in printing order.
 */
#include "import/ImportIssue.h"

#include "store/Database.h"

namespace vora {

const QString ImportIssue::kHeaderRecord = QStringLiteral("VO2005RA");

QString ImportIssue::kindCaption() const {
    if (isError())
        return QStringLiteral("ERRO");
    // A kind outside 1 to 5 is shown as the raw kind text.
    if (kind == QLatin1String("1") || kind == QLatin1String("4") || kind == QLatin1String("5"))
        return QStringLiteral("AVISO");
    return kind;
}

void writeImportIssues(const Database& database, const QList<ImportIssue>& issues) {
    // Every older row is deleted before the inserts, so the table holds only these issues.
    database.execute(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
    const QString insert = QStringLiteral(
        "INSERT INTO ERRO_PENDENCIA (CO_SEQUENCIA, No_Pasta, Nu_Ficha, No_Ficha, Co_Linha, No_Campo, "
        "Nu_Mensagem, In_Mensagem, No_Mensagem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ImportIssue& issue : issues) {
        // The line is zero-padded to five digits, 42 becoming "00042", so sorting the text matches
        // sorting the numbers.
        database.execute(insert, {QStringLiteral("%1").arg(issue.line, 5, 10, QLatin1Char('0')),
                                  issue.recordType, issue.sheetNumber, issue.sheetName, issue.field,
                                  issue.fieldName, issue.code, issue.kind, issue.text});
    }
}

QList<ImportIssue> readImportIssues(const Database& database) {
    QSqlQuery rows = database.query(QStringLiteral(
        "SELECT CO_SEQUENCIA, No_Pasta, Nu_Ficha, No_Ficha, Co_Linha, No_Campo, Nu_Mensagem, In_Mensagem, "
        "No_Mensagem FROM ERRO_PENDENCIA ORDER BY CO_SEQUENCIA, Co_Chave, Co_Linha, No_Descricao, rowid"));
    QList<ImportIssue> issues;
    while (nextRow(rows)) {
        ImportIssue issue;
        // toInt reads "00042" back as 42.
        issue.line = rows.value(0).toInt();
        issue.recordType = rows.value(1).toString();
        issue.sheetNumber = rows.value(2).toString();
        issue.sheetName = rows.value(3).toString();
        issue.field = rows.value(4).toInt();
        issue.fieldName = rows.value(5).toString();
        issue.code = rows.value(6).toString();
        issue.kind = rows.value(7).toString();
        issue.text = rows.value(8).toString();
        issues.append(issue);
    }
    return issues;
}

} // namespace vora
