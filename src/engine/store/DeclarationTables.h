#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace vora {

class Database;

// The per-declaration tables: their lists, the count of listable declarations, the update of
// one declaration's row and the deletes of one declaration's rows from one table. Every
// statement runs in the caller's transaction; store failures throw DatabaseError.
class DeclarationTables {
public:
    // The eleven tables from DECLARACAO to TRANSPORTE that backup and restore walk, in order.
    static const QStringList& perDeclarationTables();
    // The table of a sheet position of the verification, 4 to 11; empty outside that range.
    static QString verificationTable(int position);
    static constexpr int FirstVerificationPosition = 4;
    static constexpr int LastVerificationPosition = 11;

    explicit DeclarationTables(const Database& database);

    // Declarations that are in no operation and no replacement (In_Operacao and
    // In_Decla_Excluida both 0).
    int countListable() const;

    // Writes values into columns of the declaration's row of a table (one value per column, in
    // order); returns the number of rows changed, 0 when the declaration has no row there.
    int updateRow(const QString& table, const QStringList& columns, const QVariantList& values,
                  int declarationKey) const;

    // Each deletes the declaration's rows of its table.
    void deleteMonthlyComputation(int declarationKey) const; // APURACAO_SIMPLES_04A and _04B
    void deleteForeignAssets(int declarationKey) const;
    void deletePartnersAndDirectors(int declarationKey) const;
    void deleteCompensations(int declarationKey) const;
    void deleteSuspendedDebts(int declarationKey) const;
    void deleteRefisInformation(int declarationKey) const;
    // Deletes the DECLARACAO row; the store removes its rows in every other per-declaration
    // table but Chaves_TXT with it.
    void deleteDeclaration(int declarationKey) const;

private:
    void deleteSheetRows(const QString& sheetCode, int declarationKey) const;
    void deleteFrom(const QString& table, int declarationKey) const;

    const Database& database_;
};

} // namespace vora
