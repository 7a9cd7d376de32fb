#include "sheets/CompensationSheet.h"

#include "verify/FieldChecks.h"

namespace vora {

namespace {

const QString kNoProcess = QStringLiteral("0");
const QString kAdministrative = QStringLiteral("1");
const QString kJudicial = QStringLiteral("2");
const QString kTarvo = QStringLiteral("3");

QList<ListFieldDescription> compensationFields() {
    const QString main = QStringLiteral("CPO1");
    const QString number = QStringLiteral("CPO2");
    const QString court = QStringLiteral("CPO3");
    return {
        {CreditSheet::Month, QStringLiteral("Mês"), ListFieldKind::Choice, main, 0},
        {CompensationSheet::CompensatedAmount, QStringLiteral("Valor Compensado do Débito"),
         ListFieldKind::Amount, main, MoneyFieldLength},
        {CompensationSheet::ProcessType, QStringLiteral("Formalização do Pedido"), ListFieldKind::Choice,
         main, 0},
        {CreditSheet::Number, QStringLiteral("Número da Tarvo ou Processo"), ListFieldKind::ProcessNumber,
         number, 0},
        {CompensationSheet::Measure, QStringLiteral("Medida Judicial"), ListFieldKind::Choice, court, 0},
        {CreditSheet::CourtDivision, QStringLiteral("Vara"), ListFieldKind::Text, court, 3},
        {CreditSheet::Municipality, QStringLiteral("Município"), ListFieldKind::Text, court, 50},
        {CreditSheet::Uf, QStringLiteral("UF"), ListFieldKind::Text, court, 2},
    };
}

} // namespace

CompensationSheet::CompensationSheet(const Database& database, const ListSheetContext& context)
    : CreditSheet(database, context, QStringLiteral("08"), CompensatedAmount,
                  QStringLiteral("Total Compensado"), 1, compensationFields())
    , processTypes_(
          readChoices(QStringLiteral("SELECT In_Tipo, No_Tipo FROM CB_TIPO_PROCESSO ORDER BY In_Ordem")))
    , measures_(readChoices(
          QStringLiteral("SELECT In_Medida, No_Medida FROM CB_MEDIDA_JUDICIAL ORDER BY In_Medida"))) {
    Habilita_Processo(1);
}

QList<ListColumn> CompensationSheet::listColumns() const {
    return {{QStringLiteral("N"), QStringLiteral("Ordem")},
            {Month, QStringLiteral("Mês")},
            {CompensatedAmount, QStringLiteral("Valor Compensado do Débito")},
            {ProcessType, QStringLiteral("Formalização do Pedido")},
            {Number, QStringLiteral("Número do Processo/Tarvo")},
            {Measure, QStringLiteral("Medida Judicial")},
            {CourtDivision, QStringLiteral("Vara")},
            {Municipality, QStringLiteral("Município")},
            {Uf, QStringLiteral("UF")}};
}

void CompensationSheet::Habilita_Processo(int mode) {
    if (mode == 1 || !isEditing()) {
        numberEnabled_ = false;
        courtEnabled_ = false;
        return;
    }
    if (mode != 3)
        return;
    ListRow& row = pending();
    if (row.value(ProcessType).isEmpty())
        row.setValue(ProcessType, kTarvo);
    const QString type = row.value(ProcessType);
    const auto emptyCourt = [&row] {
        for (const QString& column : {Measure, CourtDivision, Municipality, Uf})
            row.setValue(column, QString());
    };
    if (type == kAdministrative || type == kTarvo) {
        numberEnabled_ = true;
        courtEnabled_ = false;
        emptyCourt();
        if (type != referenceType_) {
            row.setValue(Number, QString());
            referenceType_ = type;
        }
    } else if (type == kJudicial) {
        numberEnabled_ = true;
        courtEnabled_ = true;
        if (type != rowAtStart().value(ProcessType))
            row.setValue(Number, QString());
    } else {
        numberEnabled_ = false;
        courtEnabled_ = false;
        emptyCourt();
        row.setValue(Number, QString());
    }
}

std::optional<RowMessage> CompensationSheet::Critica_Compensacao() {
    const ListRow& row = pending();
    if (!showsMonth(row))
        return RowMessage::error(QStringLiteral("001300"), Month);
    if (amountOf(row.value(CompensatedAmount)).isZero())
        return RowMessage::error(QStringLiteral("001310"), CompensatedAmount);
    const QString type = row.value(ProcessType);
    const bool numberEmpty = trimBlanks(row.value(Number)).isEmpty();
    if (type == kAdministrative) {
        if (numberEmpty)
            return RowMessage::error(QStringLiteral("001350"), Number);
        return Critica_Numero_Processo();
    }
    if (type == kJudicial) {
        if (numberEmpty)
            return RowMessage::error(QStringLiteral("001370"), Number);
        if (std::optional<RowMessage> refusal = Critica_Numero_Processo())
            return refusal;
        if (row.value(Measure).isEmpty() || row.value(Measure) == kNoProcess)
            return RowMessage::error(QStringLiteral("001380"), Measure);
        return checkCourtFields(row);
    }
    if (type == kTarvo) {
        if (numberEmpty)
            return RowMessage::error(QStringLiteral("001330"), Number);
        if (std::optional<RowMessage> refusal = Critica_Numero_Processo())
            return refusal;
        // Its own code: 001410 is the grid's question before a minus sign.
        if (isLaterThanTarvoMonth(row))
            return RowMessage::error(QStringLiteral("001415"), Number);
        return std::nullopt;
    }
    return RowMessage::error(QStringLiteral("001320"), ProcessType);
}

void CompensationSheet::fillNewRow(ListRow& row) const {
    row.setValue(Month, QStringLiteral("00"));
    row.setValue(ProcessType, kTarvo);
}

void CompensationSheet::rowStarted() {
    CreditSheet::rowStarted();
    referenceType_ = mode() == ListEditMode::Incluir ? kTarvo : pending().value(ProcessType);
    Habilita_Processo(3);
}

void CompensationSheet::fieldChanged(const QString& column) {
    if (column != ProcessType)
        return;
    Habilita_Processo(3);
    if (numberEnabled_)
        pending().setValue(Number,
                           Mascara_Processo_Edicao(pending().value(Number), processKindOf(pending())));
}

std::optional<RowMessage> CompensationSheet::noticeOnWriting() const {
    const QString type = pending().value(ProcessType);
    if (type == kAdministrative || type == kJudicial)
        return RowMessage::information(QStringLiteral("001420"));
    return std::nullopt;
}

bool CompensationSheet::isFieldEnabledNow(const QString& column) const {
    if (column == Number)
        return numberEnabled_;
    if (column == Measure || column == CourtDivision || column == Municipality || column == Uf)
        return courtEnabled_;
    return true;
}

QString CompensationSheet::cellTextOf(const ListRow& row, const QString& column) const {
    if (column == ProcessType)
        return choiceText(processTypes_, row.value(ProcessType));
    if (column == Measure)
        return choiceText(measures_, row.value(Measure));
    return CreditSheet::cellTextOf(row, column);
}

QList<ListChoice> CompensationSheet::choicesOf(const QString& column) const {
    if (column == ProcessType)
        return processTypes_;
    if (column == Measure)
        return measures_;
    return CreditSheet::choicesOf(column);
}

void CompensationSheet::applyFieldColours() {
    Cor_Campos(15, ColourChoice::ByMode);
    if (!isEditing())
        return;
    const QString type = pending().value(ProcessType);
    if (type == kJudicial)
        Cor_Campos(3, ColourChoice::White); // number and court white
    else if (type == kAdministrative || type == kTarvo)
        Cor_Campos(11, ColourChoice::White); // number white, court grey
    else
        Cor_Campos(3, ColourChoice::Grey); // number and court grey
}

bool CompensationSheet::isLaterThanTarvoMonth(const ListRow& row) const {
    const QString number = trimBlanks(row.value(Number));
    const int rowMonth = (context().year + row.value(Month).rightJustified(2, QLatin1Char('0'))).toInt();
    const int numberMonth = (QStringLiteral("20") + number.mid(14, 2) + number.mid(12, 2)).toInt();
    return rowMonth > numberMonth;
}

} // namespace vora
