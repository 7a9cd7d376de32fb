#include "sheets/ListTotals.h"

#include "store/Database.h"
#include "store/SheetTables.h"

#include <QStringList>

namespace vora {

namespace {

// Sums the given columns of every row of a declaration in one of our own tables.
std::optional<Amount> sumColumns(const Database& database, const QString& table, const QStringList& columns,
                                 int declarationKey, int* rowCount = nullptr) {
    QSqlQuery query = database.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(columns.join(u','), table),
        {declarationKey});
    std::optional<Amount> total = Amount();
    int rows = 0;
    while (nextRow(query)) {
        ++rows;
        for (int column = 0; column < columns.size() && total; ++column) {
            const std::optional<Amount> value = Amount::fromVariant(query.value(column));
            total = value ? total->plus(*value) : std::nullopt;
        }
    }
    if (rowCount)
        *rowCount = rows;
    return total;
}

} // namespace

std::optional<Amount> Soma_Debitos(const Database& database, int declarationKey, int kind) {
    if (kind == 1 || kind == 2)
        return sumColumns(database, SheetTables::tableOf(QStringLiteral("08")),
                          {QStringLiteral("Va_Compensado_Debito")}, declarationKey);
    if (kind == 4)
        return sumColumns(database, SheetTables::tableOf(QStringLiteral("09")),
                          {QStringLiteral("Va_Suspenso_Debito")}, declarationKey);
    return Amount();
}

std::optional<Amount> AtualizaTotaisSocio(const Database& database, int declarationKey) {
    return sumColumns(database, SheetTables::tableOf(QStringLiteral("06")),
                      {QStringLiteral("Va_Lucro"), QStringLiteral("Va_Rendimentos")}, declarationKey);
}

ForeignAssetTotals Totais_Bens(const Database& database, int declarationKey) {
    ForeignAssetTotals totals;
    const QString table = SheetTables::tableOf(QStringLiteral("05"));
    totals.startValues =
        sumColumns(database, table, {QStringLiteral("Va_AnoAnterior")}, declarationKey, &totals.rowCount);
    totals.endValues = sumColumns(database, table, {QStringLiteral("Va_AnoCalendario")}, declarationKey);
    if (totals.rowCount == 0) {
        totals.startValues.reset();
        totals.endValues.reset();
    }
    return totals;
}

QString formatListTotal(const std::optional<Amount>& total) {
    return total ? total->toString(2, true) : QString();
}

QString totalLabelText(const QString& caption, const std::optional<Amount>& total) {
    return caption + QStringLiteral(" :  ") + formatListTotal(total);
}

} // namespace vora
