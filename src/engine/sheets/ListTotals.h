#pragma once

#include "calc/Amount.h"

#include <QString>
#include <optional>

namespace vora {

class Database;

// The totals shown under the lists of the list sheets, summed exactly over the stored rows of
// one declaration. No result when a sum leaves the range of an amount.

// Sheets 08 and 09: the sum of Va_Compensado_Debito (kinds 1 and 2, COMPENSACOES) or of
// Va_Suspenso_Debito (kind 4, EXIGIBILIDADE_SUSPENSA); 0 for any other kind.
std::optional<Amount> Soma_Debitos(const Database& database, int declarationKey, int kind);

// Sheet 06: the sum over the rows of Va_Lucro + Va_Rendimentos.
std::optional<Amount> AtualizaTotaisSocio(const Database& database, int declarationKey);

// Sheet 05: the sums of the start and end values; both empty when the sheet has no row.
struct ForeignAssetTotals {
    int rowCount = 0;
    std::optional<Amount> startValues; // Va_AnoAnterior
    std::optional<Amount> endValues;   // Va_AnoCalendario
};
ForeignAssetTotals Totais_Bens(const Database& database, int declarationKey);

// "###,###,###,##0.#0"; empty when there is no result.
QString formatListTotal(const std::optional<Amount>& total);

// The label under a list: the caption, " :  " and the formatted total.
QString totalLabelText(const QString& caption, const std::optional<Amount>& total);

} // namespace vora
