#pragma once

#include <QString>
#include <optional>

namespace vora {

class Database;
struct DeclarationContext;

// What the list sheets need of the open declaration: its key, its CNPJ (Tarvo numbers are
// bound to it), its year (calendar year for situation "0", exercise year otherwise), its
// period and whether it has assets abroad.
struct ListSheetContext {
    int declarationKey = 0;
    QString cnpj;        // Nu_CNPJ
    QString year;        // the declaration's year, four digits
    QString periodStart; // Da_PeriodoInicial, ddmm
    QString periodEnd;   // Da_PeriodoFinal, ddmm
    bool foreignAssets = false;

    // Month (1 to 12) of the period's first and last day; 1 and 12 when the date is blank.
    int periodStartMonth() const;
    int periodEndMonth() const;

    static ListSheetContext fromDeclaration(const DeclarationContext& declaration,
                                            const QString& calendarYear, const QString& exerciseYear);
    // Reads the declaration's row and the years of HEADER; nothing when the key has no row.
    static std::optional<ListSheetContext> load(const Database& database, int declarationKey);
};

} // namespace vora
