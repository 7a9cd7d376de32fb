#pragma once

#include "sheets/AssetTypeTree.h"
#include "sheets/ListSheetEditor.h"
#include "sheets/ListTotals.h"

namespace vora {

// Sheet 05 "Ativos no Exterior" (PJ_BENS_EXTERIOR): the assets the company held abroad, with
// their type, country, description and values at the start and end of the period, numbered
// by ascending end value. Exists only for declarations with assets abroad.
class ForeignAssetSheet : public ListSheetEditor {
public:
    static inline const QString TypeCode = QStringLiteral("Co_Tipo_Bem");
    static inline const QString TypeName = QStringLiteral("No_Tipo_Bem"); // derived
    static inline const QString Country = QStringLiteral("Co_Pais");
    static inline const QString CountryName = QStringLiteral("No_PAIS"); // derived
    static inline const QString Description = QStringLiteral("No_Descricao");
    static inline const QString StartValue = QStringLiteral("Va_AnoAnterior");
    static inline const QString EndValue = QStringLiteral("Va_AnoCalendario");

    ForeignAssetSheet(const Database& database, const ListSheetContext& context);

    QList<ListColumn> listColumns() const override;
    // The totals stand at the foot of the columns (footerText); there is no label.
    QString totalText() const override { return {}; }
    // The foot of a list column: "  TOTAL" under the description and the sums under the two
    // values; all empty when the sheet has no row.
    QString footerText(const QString& column) const;
    ForeignAssetTotals Totais_Bens() const;

    // "Valor em " + date + " (R$)": the start is 31/12 of the year before when the period
    // starts on 1 January, else the period's first day; the end is the period's last day.
    QString startValueCaption() const;
    QString endValueCaption() const;

    // The asset-type tree for the "..." button.
    QList<AssetTypeNode> Monta_Arvore_TipoBem() const;
    // A type chosen in the tree goes to the code field and its name beside it; false for a
    // class node or while browsing.
    bool chooseAssetType(const AssetTypeNode& node);
    std::optional<AssetTypeChoice> Busca_Tipo_Bem(const QString& code) const;
    // The whole name of the type shown beside the code (tooltip of the name).
    QString typeNameToolTip() const;

    // The row checks of "&Ok", in order.
    std::optional<RowMessage> Critica_Bem() const;

protected:
    void rowStarted() override;
    std::optional<RowMessage> checkLeavingField(const QString& column) override;
    std::optional<RowMessage> checkRow() override { return Critica_Bem(); }
    void completeRowForWriting(ListRow& row) const override;
    QString browsedFieldText(const ListRow& row, const QString& column) const override;
    QString cellTextOf(const ListRow& row, const QString& column) const override;
    QList<ListChoice> choicesOf(const QString& column) const override;

private:
    void showAssetType(const std::optional<AssetTypeChoice>& type);

    QList<ListChoice> countries_;
    QString lastFoundCode_;
    QString typeFullName_;
};

} // namespace vora
