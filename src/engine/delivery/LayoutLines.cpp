/*
 * Reads the layout lines of one sheet record. A single parameterised join of DIC_LINHAS with
 * DIC_FICHAS is run for the sheet code. Each result row becomes a LayoutLine by column position,
 * kept in the order the query returns it.
 */
#include "delivery/LayoutLines.h"

#include "store/Database.h"

#include <QSqlRecord>

namespace vora {

namespace {

// The select list's order is the index order lineFrom reads, so a column added or moved here must
// be matched there. Rows with layout order '00', and rows of presentations other than 0, 1 and 3,
// are left out.
const QString kLayoutQuery = QStringLiteral(
    "SELECT F.Nu_Ficha, F.Nu_Qtd_Colunas, F.Nu_Pri_Cpo_Tabela, F.Nu_Ult_Cpo_Tabela, F.No_Tabela, "
    "F.Nu_Pri_Cpo_Layout, F.Nu_Ult_Cpo_Layout, F.Nu_Tamanho_Registro, L.Nu_Ordem_Layout, "
    "L.Nu_Pos_Inicial, L.Nu_Pos_Final, L.Nu_Tamanho, L.In_Captacao_Col1, L.In_Valor_Col1, "
    "L.Co_FormatoCol1 "
    "FROM DIC_LINHAS L INNER JOIN DIC_FICHAS F ON L.Nu_Ficha = F.Nu_Ficha "
    "WHERE L.Nu_Ficha = ? AND L.In_Tipo_Apresentacao IN (0, 1, 3) AND L.Nu_Ordem_Layout <> '00' "
    "ORDER BY L.Nu_Linha_Corrida, L.Nu_Ordem_Layout");

LayoutLine lineFrom(const QSqlRecord& row) {
    LayoutLine line;
    line.sheet = row.value(0).toString();
    line.layoutColumns = row.value(1).toInt();
    line.firstTableField = row.value(2).toInt();
    line.lastTableField = row.value(3).toInt();
    line.table = row.value(4).toString();
    line.firstLayoutField = row.value(5).toInt();
    line.lastLayoutField = row.value(6).toInt();
    line.recordLength = row.value(7).toInt();
    line.layoutOrder = row.value(8).toInt();
    line.firstPosition = row.value(9).toInt();
    line.lastPosition = row.value(10).toInt();
    line.width = row.value(11).toInt();
    line.captation = row.value(12).toInt();
    line.signRule = row.value(13).toInt();
    line.format = row.value(14).toInt();
    return line;
}

} // namespace

// A sheet with no matching lines gives an empty list; the sheet code is bound to the query's
// single placeholder.
QList<LayoutLine> SQLDicFichasDicLinhas(const Database& database, const QString& sheetCode) {
    QSqlQuery query = database.query(kLayoutQuery, {sheetCode});
    QList<LayoutLine> lines;
    while (nextRow(query))
        lines.append(lineFrom(query.record()));
    return lines;
}

} // namespace vora
