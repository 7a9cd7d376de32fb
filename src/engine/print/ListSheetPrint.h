#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

namespace vora {

class Database;
class DeclarationPages;
struct DeclarationContext;

// The list sheets: one block per row of the sheet's table, in the order given, with the totals
// after the last row; a sheet without rows prints its blank form. A long list continues on new
// pages, each with the page header.
//
// "05" foreign assets (rows by Nu_Ordem), "06" partners, "08" compensations and "09" suspended
// enforceability (rows by N). The descriptions of codes come from the code tables; the dates of
// the asset values from the declaration's period and year. A code that is not a list sheet
// prints nothing.
void printListSheet(DeclarationPages& pages, const QString& sheetCode, const QList<QSqlRecord>& rows,
                    const DeclarationContext& declaration, const Database& database);

// Whether a sheet code is one of the list sheets above.
bool isListSheet(const QString& sheetCode);

// The process number of a compensation or suspension by its length: "Número do Processo: " with
// NNNNN.NNNNNN/NN-NN for 15 characters or NNNNN.NNNNNN/NNNN-NN for 17; empty for any other.
QString maskedProcessNumber(const QString& number);

} // namespace vora
