#pragma once

#include <QString>

namespace vora {

// Which table stores each sheet, said once for every reader and writer: sheets 01 and 02 in
// DECLARACAO, 03 in REPRESENTANTE_RESPONSAVEL, 04A and 04B in APURACAO_SIMPLES_04A and _04B,
// 05 in PJ_BENS_EXTERIOR, 06 in DIRIGENTES_SOCIOS_TITULAR, 07 in DADOS_SIMPLES, 08 in
// COMPENSACOES, 09 in EXIGIBILIDADE_SUSPENSA and 10 in PJ_INFORMACOES_REFIS.
class SheetTables {
public:
    // The table of a sheet code; empty for a code that names no sheet.
    static QString tableOf(const QString& sheetCode);
    // Where the row identifier (In_Seq_REG) stands in a list sheet's table: first in
    // PJ_BENS_EXTERIOR, second in the others; -1 for a sheet that is not a list sheet.
    static int rowIdentifierPosition(const QString& sheetCode);
};

} // namespace vora
