#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

namespace vora {

class Database;

// The rows that fill the lists and drop-downs of the sheets (Fonte_Lista), read whole.
class ListSources {
public:
    using Rows = QList<QSqlRecord>;

    // The home country, left out of the country list.
    static constexpr const char* HomeCountry = "105";

    explicit ListSources(const Database& database);

    // Co_Uf of CB_UF ordered by Co_Uf.
    Rows ufs() const;
    // CB_PAIS without the home country, ordered by No_PAIS as Portuguese sorts names.
    Rows countries() const;
    // CB_MUNICIPIO of one UF, ordered by No_Municipio as Portuguese sorts names.
    Rows municipalities(const QString& uf) const;
    // CB_PAMES ordered by In_Ordem.
    Rows months() const;
    // CB_PAMES restricted to the months from the first to the last month of a period, plus the
    // general entry "00", ordered by In_Ordem.
    Rows monthsOfPeriod(int firstMonth, int lastMonth) const;
    // CB_TIPO_PROCESSO ordered by In_Ordem.
    Rows processTypes() const;
    // The rows of a per-declaration table that belong to a declaration.
    Rows declarationRows(const QString& table, int declarationKey) const;
    // A code table whole, or without its entries whose in_Tipo is "0".
    Rows codeTable(const QString& table, bool withTypeZero = true) const;

private:
    Rows rows(const QString& sql, const QVariantList& values = {}) const;

    const Database& database_;
};

} // namespace vora
