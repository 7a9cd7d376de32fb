#pragma once

#include "sheets/CreditSheet.h"

namespace vora {

// Sheet 09 "Exigibilidade Suspensa" (EXIGIBILIDADE_SUSPENSA): debts whose enforceability is
// suspended, with the motive, whether there is a deposit ("Com Depósito"), the process number
// and the court. Motive "5" (administrative deposit) takes an administrative number and no court.
class SuspensionSheet : public CreditSheet {
public:
    static inline const QString SuspendedAmount = QStringLiteral("Va_Suspenso_Debito");
    static inline const QString Motive = QStringLiteral("In_Motivo_Suspensao");
    static inline const QString WithDeposit = QStringLiteral("In_Tipo_Suspensao");

    SuspensionSheet(const Database& database, const ListSheetContext& context);

    QList<ListColumn> listColumns() const override;

    // The number and court fields by the motive: the number is enabled, the court for every
    // motive but "5", "0" and none; a motive other than the stored one (when changing) or the
    // one chosen before (when adding) empties number and court.
    void AcertaMotivoSuspensao();

    // The row checks of "&Ok", in order.
    std::optional<RowMessage> Critica_Suspensao();

protected:
    void fillNewRow(ListRow& row) const override;
    void rowStarted() override;
    void browsingStarted() override;
    void fieldChanged(const QString& column) override;
    std::optional<RowMessage> checkRow() override { return Critica_Suspensao(); }
    ListFocus focusOnStart() const override;
    bool isFieldEnabledNow(const QString& column) const override;
    QString cellTextOf(const ListRow& row, const QString& column) const override;
    QList<ListChoice> choicesOf(const QString& column) const override;
    void applyFieldColours() override;
    QString kindCode(const ListRow& row) const override { return row.value(Motive); }
    ProcessKind processKindOfCode(const QString& code) const override { return suspensionProcessKind(code); }

private:
    // "Com Depósito" by the motive: checked and locked for "2" and "5", unchecked and locked for
    // "0", free otherwise (and unchecked while a row is added).
    void setDepositByMotive();

    QList<ListChoice> motives_;
    QString lastMotive_;
    bool depositEnabled_ = false;
    bool numberEnabled_ = false;
    bool courtEnabled_ = false;
};

} // namespace vora
