#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vora {

class Database;

// One row of ERRO_PENDENCIA: an issue the last verification (or import) found.
struct PendingIssue {
    QString code;              // Nu_Mensagem, six digits
    QString kind;              // In_Mensagem as stored: "2"/"3" error, "4"/"5" warning
    QString text;              // No_Mensagem, "#1" and "#2" already replaced
    QString sheet;             // No_Ficha, at most 3 characters ("01", "04A", ...)
    QString sheetDescription;  // No_Descricao
    QString folder;            // No_Pasta
    int line = 0;              // Co_Linha; 0 when none
    std::optional<int> column; // Co_Coluna: column or month; none when empty
    QString label;             // CO_SEQUENCIA: "Linha 05 - Março"; empty when none
    QString establishment;     // CO_ESTABELECIMENTO
    QString field;             // Co_Chave: the column of the issue's field; empty when none

    bool isError() const { return kind == QLatin1String("2") || kind == QLatin1String("3"); }
    bool isWarning() const { return kind == QLatin1String("4") || kind == QLatin1String("5"); }
    // "ERRO" / "AVISO" as the list shows the kind; any other kind as stored.
    QString kindCaption() const;
};

struct PendingIssueTotals {
    int errors = 0;   // Total_Erros
    int warnings = 0; // Total_Avisos
};

// The issues of the table that are listed (errors and warnings), in the order of the list and
// the report: by sheet, column, line and message code. A read cut short throws DatabaseError.
QList<PendingIssue> readPendingIssues(const Database& database);

// Errors and warnings now in the table.
PendingIssueTotals countPendingIssues(const Database& database);

} // namespace vora
