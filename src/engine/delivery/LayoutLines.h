#pragma once

#include <QList>
#include <QString>

namespace vora {

class Database;

// One layout line of a sheet record: a DIC_LINHAS row with the DIC_FICHAS values of its sheet.
// The delivery writer and the importer read the same lines, so a file the one writes is the
// file the other reads.
struct LayoutLine {
    // The sheet's values.
    QString sheet;            // Nu_Ficha
    int layoutColumns = 0;    // Nu_Qtd_Colunas
    int firstTableField = 0;  // Nu_Pri_Cpo_Tabela: table column of the first field
    int lastTableField = 0;   // Nu_Ult_Cpo_Tabela
    QString table;            // No_Tabela
    int firstLayoutField = 0; // Nu_Pri_Cpo_Layout: layout order of the first field after the key
    int lastLayoutField = 0;  // Nu_Ult_Cpo_Layout
    int recordLength = 0;     // Nu_Tamanho_Registro: with checksum and line end
    // The line's values.
    int layoutOrder = 0;   // Nu_Ordem_Layout
    int firstPosition = 0; // Nu_Pos_Inicial
    int lastPosition = 0;  // Nu_Pos_Final
    int width = 0;         // Nu_Tamanho
    int captation = 0;     // In_Captacao_Col1
    int signRule = 0;      // In_Valor_Col1
    int format = 0;        // Co_FormatoCol1: how the field is written

    bool operator==(const LayoutLine&) const = default;
};

// The layout lines of a sheet: its lines of presentation 0, 1 or 3 whose layout order is not
// "00", by running line and then layout order. A read cut short throws DatabaseError.
QList<LayoutLine> SQLDicFichasDicLinhas(const Database& database, const QString& sheetCode);

} // namespace vora
