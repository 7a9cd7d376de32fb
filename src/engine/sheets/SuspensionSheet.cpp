#include "sheets/SuspensionSheet.h"

#include "verify/FieldChecks.h"

namespace vora {

namespace {

const QString kAdministrativeDeposit = QStringLiteral("5");
const QString kJudicialDeposit = QStringLiteral("2");
const QString kNoMotive = QStringLiteral("0");

QList<ListFieldDescription> suspensionFields() {
    const QString main = QStringLiteral("CPO1");
    const QString number = QStringLiteral("CPO2");
    const QString court = QStringLiteral("CPO4");
    return {
        {CreditSheet::Month, QStringLiteral("Mês"), ListFieldKind::Choice, main, 0},
        {SuspensionSheet::SuspendedAmount, QStringLiteral("Valor Suspenso do Débito"), ListFieldKind::Amount,
         main, MoneyFieldLength},
        {SuspensionSheet::Motive, QStringLiteral("Motivo da Suspensão"), ListFieldKind::Choice, main, 0},
        {SuspensionSheet::WithDeposit, QStringLiteral("Com Depósito"), ListFieldKind::Flag, main, 0},
        {CreditSheet::Number, QStringLiteral("Número do Processo"), ListFieldKind::ProcessNumber, number, 0},
        {CreditSheet::CourtDivision, QStringLiteral("Vara"), ListFieldKind::Text, court, 3},
        {CreditSheet::Municipality, QStringLiteral("Município"), ListFieldKind::Text, court, 50},
        {CreditSheet::Uf, QStringLiteral("UF"), ListFieldKind::Text, court, 2},
    };
}

bool takesCourt(const QString& motive) {
    return !motive.isEmpty() && motive != kAdministrativeDeposit && motive != kNoMotive;
}

} // namespace

SuspensionSheet::SuspensionSheet(const Database& database, const ListSheetContext& context)
    : CreditSheet(database, context, QStringLiteral("09"), SuspendedAmount, QStringLiteral("Total Suspenso"),
                  4, suspensionFields())
    , motives_(
          readChoices(QStringLiteral("SELECT In_Tipo, No_Tipo FROM CB_MOTIVO_SUSPENSAO ORDER BY In_Tipo"))) {}

QList<ListColumn> SuspensionSheet::listColumns() const {
    return {{QStringLiteral("N"), QStringLiteral("Ordem")},
            {Month, QStringLiteral("Mês")},
            {SuspendedAmount, QStringLiteral("Valor Suspenso do Débito")},
            {Motive, QStringLiteral("Motivo da Suspensão")},
            {WithDeposit, QStringLiteral("Com Depósito")},
            {Number, QStringLiteral("Número do Processo")},
            {CourtDivision, QStringLiteral("Vara")},
            {Municipality, QStringLiteral("Município")},
            {Uf, QStringLiteral("UF")}};
}

void SuspensionSheet::AcertaMotivoSuspensao() {
    if (!isEditing())
        return;
    const QString motive = pending().value(Motive);
    numberEnabled_ = true;
    courtEnabled_ = takesCourt(motive);
    const bool motiveChanged =
        mode() == ListEditMode::Alterar ? motive != rowAtStart().value(Motive) : motive != lastMotive_;
    if (motiveChanged)
        emptyNumberAndCourt();
}

std::optional<RowMessage> SuspensionSheet::Critica_Suspensao() {
    const ListRow& row = pending();
    if (!showsMonth(row))
        return RowMessage::error(QStringLiteral("001300"), Month);
    if (amountOf(row.value(SuspendedAmount)).isZero())
        return RowMessage::error(QStringLiteral("001510"), SuspendedAmount);
    const QString motive = row.value(Motive);
    if (motive.isEmpty())
        return RowMessage::error(QStringLiteral("001450"), Motive);
    const bool numberEmpty = trimBlanks(row.value(Number)).isEmpty();
    if (motive == kAdministrativeDeposit && numberEmpty)
        return RowMessage::error(QStringLiteral("001460"), Number);
    if (numberEmpty)
        return RowMessage::error(QStringLiteral("001370"), Number);
    if (std::optional<RowMessage> refusal = Critica_Numero_Processo())
        return refusal;
    if (motive != kAdministrativeDeposit)
        return checkCourtFields(row);
    return std::nullopt;
}

void SuspensionSheet::fillNewRow(ListRow& row) const {
    row.setValue(WithDeposit, QStringLiteral("0"));
}

void SuspensionSheet::rowStarted() {
    CreditSheet::rowStarted();
    lastMotive_.clear();
    setDepositByMotive();
    AcertaMotivoSuspensao();
    lastMotive_ = pending().value(Motive);
}

void SuspensionSheet::browsingStarted() {
    lastMotive_.clear();
    depositEnabled_ = false;
    numberEnabled_ = false;
    courtEnabled_ = false;
}

void SuspensionSheet::fieldChanged(const QString& column) {
    if (column != Motive)
        return;
    setDepositByMotive();
    AcertaMotivoSuspensao();
    lastMotive_ = pending().value(Motive);
}

ListFocus SuspensionSheet::focusOnStart() const {
    return ListFocus::onField(mode() == ListEditMode::Alterar ? SuspendedAmount : Month);
}

bool SuspensionSheet::isFieldEnabledNow(const QString& column) const {
    if (column == WithDeposit)
        return depositEnabled_;
    if (column == Number)
        return numberEnabled_;
    if (column == CourtDivision || column == Municipality || column == Uf)
        return courtEnabled_;
    return true;
}

QString SuspensionSheet::cellTextOf(const ListRow& row, const QString& column) const {
    if (column == Motive)
        return choiceText(motives_, row.value(Motive));
    if (column == WithDeposit)
        return row.value(WithDeposit) == QLatin1String("1") ? QStringLiteral("Sim") : QStringLiteral("Não");
    return CreditSheet::cellTextOf(row, column);
}

QList<ListChoice> SuspensionSheet::choicesOf(const QString& column) const {
    if (column == Motive)
        return motives_;
    return CreditSheet::choicesOf(column);
}

void SuspensionSheet::applyFieldColours() {
    Cor_Campos(15, ColourChoice::ByMode);
    if (!isEditing())
        return;
    if (courtEnabled_)
        Cor_Campos(5, ColourChoice::White); // number and court white
    else
        Cor_Campos(6, ColourChoice::White); // number white, court grey
}

void SuspensionSheet::setDepositByMotive() {
    const QString motive = pending().value(Motive);
    if (motive == kJudicialDeposit || motive == kAdministrativeDeposit) {
        pending().setValue(WithDeposit, QStringLiteral("1"));
        depositEnabled_ = false;
    } else if (motive == kNoMotive) {
        pending().setValue(WithDeposit, QStringLiteral("0"));
        depositEnabled_ = false;
    } else {
        depositEnabled_ = true;
        if (mode() == ListEditMode::Incluir)
            pending().setValue(WithDeposit, QStringLiteral("0"));
    }
}

} // namespace vora
