#pragma once

#include "sheets/ListSheetEditor.h"

namespace vora {

// Sheet 06 "Identificação e Rendimentos dos Sócios" (DIRIGENTES_SOCIOS_TITULAR): the
// company's partners, directors and owner, one row per CPF, numbered in CPF order.
class PartnerSheet : public ListSheetEditor {
public:
    static inline const QString Cpf = QStringLiteral("Nu_CPF");
    static inline const QString Name = QStringLiteral("No_PF");
    static inline const QString Percentage = QStringLiteral("Va_Percentual_Total");
    static inline const QString ExemptIncome = QStringLiteral("Va_Lucro");
    static inline const QString TaxableIncome = QStringLiteral("Va_Rendimentos");
    static inline const QString WithheldTax = QStringLiteral("Va_IR_Retido_Fonte");

    PartnerSheet(const Database& database, const ListSheetContext& context);

    QList<ListColumn> listColumns() const override;
    // "Total Rendimentos :  " and the sum of the exempt and taxable incomes.
    QString totalText() const override;

    // The row checks of "&Ok", in order.
    std::optional<RowMessage> Critica_Socio() const;
    // True when no other row has the CPF of the detail area.
    bool Socio_Unico() const;
    // Rewrites the order numbers in CPF order.
    void Renumera_Socios() { renumber(); }

protected:
    std::optional<RowMessage> checkLeavingField(const QString& column) override;
    std::optional<RowMessage> checkRow() override { return Critica_Socio(); }
    QString cellTextOf(const ListRow& row, const QString& column) const override;
};

} // namespace vora
