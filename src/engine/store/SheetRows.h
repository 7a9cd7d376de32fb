#pragma once

#include "sheets/SheetList.h"

#include <QStringList>
#include <QVariantList>

namespace vora {

class Database;
struct DeclarationContext;

// The rows that hold the grid and list sheets of a declaration: the empty rows of a new
// declaration, and the copy of a stored declaration's sheet data to a new key. Both run
// inside the caller's transaction and let the store's errors through, except a row that a
// unique key refuses, which is skipped.
class SheetRows {
public:
    // Which of the monthly indicators a month row gets.
    struct MonthIndicators {
        bool ipi = false;
        bool icms = false;
        bool iss = false;
        bool operator==(const MonthIndicators&) const = default;
    };

    explicit SheetRows(const Database& database);

    // Creates the empty sheet rows of the declaration whose context (key, period and profile)
    // is given: one DADOS_SIMPLES row (key, 4, 1) for the quarterly and annual sheets, and a
    // column-1 row for every month of the period in the table of each monthly sheet.
    void createForNewDeclaration(const DeclarationContext& declaration, const SheetList& sheets) const;

    // Copies the sheet data of a stored declaration to the new declaration whose context is
    // given: monthly sheets month by month within the new period (missing months get empty
    // rows), list sheets row by row under new row identifiers, and the rows of sheet 07.
    void copyToNewKey(int oldKey, const DeclarationContext& newDeclaration, const SheetList& sheets) const;

    // Grid columns of a monthly sheet from its stored Nu_Max_Colunas.
    static int gridColumnCount(int maxColumns);
    // The indicators of a month row under the declaration's profile and convênio rule.
    static MonthIndicators monthIndicators(const DeclarationContext& profile, int month);
    // First month under a convênio when ICMS and ISS both apply: the state start month when
    // the state convênio is on and the municipal one is off or starts no earlier; otherwise
    // the municipal start month.
    static int FirstAgreementMonth(const QString& stateIndicator, const QString& stateStartMonth,
                                   const QString& municipalIndicator, const QString& municipalStartMonth);

private:
    void insertQuarterlyRow(int declarationKey) const;
    void insertEmptyMonthRow(const DeclarationContext& declaration, const SheetListEntry& sheet, int month,
                             int column) const;
    void copyMonthlySheet(int oldKey, const DeclarationContext& newDeclaration,
                          const SheetListEntry& sheet) const;
    void copyListRows(int oldKey, int newKey, const QString& table, int rowIdentifierPosition) const;
    void copyQuarterlyRows(int oldKey, int newKey) const;
    int copyRows(const QString& table, const QStringList& conditionColumns,
                 const QVariantList& conditionValues, int newKey, int skippedPosition = -1) const;
    QStringList keyColumns(const QString& table) const;

    const Database& database_;
};

} // namespace vora
