#pragma once

#include "sheets/CreditSheet.h"

namespace vora {

// Sheet 08 "Compensações" (COMPENSACOES): debts settled by compensation, with how the request
// was formalised ("0" no process, "1" administrative, "2" judicial, "3" Tarvo), its number and,
// for a judicial process, the measure and the court.
class CompensationSheet : public CreditSheet {
public:
    static inline const QString CompensatedAmount = QStringLiteral("Va_Compensado_Debito");
    static inline const QString ProcessType = QStringLiteral("In_Tipo_Processo");
    static inline const QString Measure = QStringLiteral("In_Medida_Judicial");

    CompensationSheet(const Database& database, const ListSheetContext& context);

    QList<ListColumn> listColumns() const override;

    // The number and court areas by the formalisation type: mode 1 disables both (browsing);
    // mode 3, while a row is edited, sets them by the type (an empty type becomes "3") and
    // empties what the type does not use.
    void Habilita_Processo(int mode);

    // The row checks of "&Ok", in order.
    std::optional<RowMessage> Critica_Compensacao();

protected:
    void fillNewRow(ListRow& row) const override;
    void rowStarted() override;
    void browsingStarted() override { Habilita_Processo(1); }
    void fieldChanged(const QString& column) override;
    std::optional<RowMessage> checkRow() override { return Critica_Compensacao(); }
    std::optional<RowMessage> noticeOnWriting() const override;
    bool isFieldEnabledNow(const QString& column) const override;
    QString cellTextOf(const ListRow& row, const QString& column) const override;
    QList<ListChoice> choicesOf(const QString& column) const override;
    void applyFieldColours() override;
    QString kindCode(const ListRow& row) const override { return row.value(ProcessType); }
    ProcessKind processKindOfCode(const QString& code) const override {
        return compensationProcessKind(code);
    }

private:
    // The row's year and month come after the month and year held in its Tarvo number.
    bool isLaterThanTarvoMonth(const ListRow& row) const;

    QList<ListChoice> processTypes_;
    QList<ListChoice> measures_;
    QString referenceType_;
    bool numberEnabled_ = false;
    bool courtEnabled_ = false;
};

} // namespace vora
