#pragma once

#include <QList>
#include <QString>

namespace vora {

class Database;

// One row of the import error list (ERRO_PENDENCIA as the import fills it).
struct ImportIssue {
    static const QString kHeaderRecord; // "VO2005RA": No_Pasta of an error of the header

    int line = 0;        // CO_SEQUENCIA: the file's line, written as five digits
    QString recordType;  // No_Pasta: the record type, or kHeaderRecord
    QString sheetNumber; // Nu_Ficha: the last two characters of the record type
    QString sheetName;   // No_Ficha: the sheet's title, or the header's or trailer's name
    int field = 0;       // Co_Linha: the field's layout order; 0 for the whole record
    QString fieldName;   // No_Campo: the field's description and "Campo NN"
    QString code;        // Nu_Mensagem
    QString kind;        // In_Mensagem as the message table gives it; "1" when it gives none
    QString text;        // No_Mensagem

    bool isError() const { return kind == QLatin1String("2") || kind == QLatin1String("3"); }
    // "ERRO" for kinds 2 and 3, "AVISO" for 1, 4 and 5.
    QString kindCaption() const;
};

// Empties ERRO_PENDENCIA and writes the issues, in the caller's transaction.
void writeImportIssues(const Database& database, const QList<ImportIssue>& issues);
// The import error list as it shows: by line, field and text. A read cut short throws
// DatabaseError.
QList<ImportIssue> readImportIssues(const Database& database);

} // namespace vora
