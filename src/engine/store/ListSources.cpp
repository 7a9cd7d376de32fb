#include "store/ListSources.h"

#include "store/Database.h"
#include "store/StoreNames.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace vora {

namespace {

// Rows in the order a Brazilian reader expects of their names: accents and case set aside
// first ("Águas" before "Alambari"), where the database's byte order puts accented initials
// after "Z".
ListSources::Rows sortedByName(ListSources::Rows rows, const QString& column) {
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&](const QSqlRecord& left, const QSqlRecord& right) {
        return collator.compare(left.value(column).toString(), right.value(column).toString()) < 0;
    });
    return rows;
}

} // namespace

ListSources::ListSources(const Database& database)
    : database_(database) {}

ListSources::Rows ListSources::ufs() const {
    return rows(QStringLiteral("SELECT Co_Uf FROM CB_UF ORDER BY Co_Uf"));
}

ListSources::Rows ListSources::countries() const {
    return sortedByName(
        rows(QStringLiteral("SELECT * FROM CB_PAIS WHERE Co_Pais <> ?"), {QString::fromLatin1(HomeCountry)}),
        QStringLiteral("No_PAIS"));
}

ListSources::Rows ListSources::municipalities(const QString& uf) const {
    return sortedByName(rows(QStringLiteral("SELECT * FROM CB_MUNICIPIO WHERE Co_UF = ?"), {uf}),
                        QStringLiteral("No_Municipio"));
}

ListSources::Rows ListSources::months() const {
    return rows(QStringLiteral("SELECT * FROM CB_PAMES ORDER BY In_Ordem"));
}

ListSources::Rows ListSources::monthsOfPeriod(int firstMonth, int lastMonth) const {
    return rows(QStringLiteral("SELECT * FROM CB_PAMES WHERE CAST(In_Mes AS INTEGER) BETWEEN ? AND ? "
                               "OR In_Mes = ? ORDER BY In_Ordem"),
                {firstMonth, lastMonth, QStringLiteral("00")});
}

ListSources::Rows ListSources::processTypes() const {
    return rows(QStringLiteral("SELECT * FROM CB_TIPO_PROCESSO ORDER BY In_Ordem"));
}

ListSources::Rows ListSources::declarationRows(const QString& table, int declarationKey) const {
    const QString checkedTable = StoreNames::table(database_, table);
    const QString keyColumn = StoreNames::column(database_, checkedTable, QStringLiteral("In_Declaracao"));
    return rows(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(checkedTable, keyColumn),
                {declarationKey});
}

ListSources::Rows ListSources::codeTable(const QString& table, bool withTypeZero) const {
    const QString checkedTable = StoreNames::table(database_, table);
    if (withTypeZero)
        return rows(QStringLiteral("SELECT * FROM %1").arg(checkedTable));
    const QString typeColumn = StoreNames::column(database_, checkedTable, QStringLiteral("In_Tipo"));
    return rows(QStringLiteral("SELECT * FROM %1 WHERE %2 <> ?").arg(checkedTable, typeColumn),
                {QStringLiteral("0")});
}

ListSources::Rows ListSources::rows(const QString& sql, const QVariantList& values) const {
    QSqlQuery query = database_.query(sql, values);
    Rows result;
    while (nextRow(query))
        result.append(query.record());
    return result;
}

} // namespace vora
