#include "sheets/PartnerSheet.h"

#include "sheets/ListTotals.h"
#include "shell/Masks.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

const QList<ListFieldDescription>& partnerFields() {
    static const QList<ListFieldDescription> fields{
        {PartnerSheet::Cpf, QStringLiteral("CPF"), ListFieldKind::Digits, QStringLiteral("CPO1"), 11,
         QStringLiteral(R"(999\.999\.999\-99)")},
        {PartnerSheet::Name, QStringLiteral("Nome"), ListFieldKind::Text, QStringLiteral("CPO1"), 60},
        {PartnerSheet::Percentage, QStringLiteral("Percentual s/ Capital Social"), ListFieldKind::Amount,
         QStringLiteral("CPO1"), PercentageFieldLength},
        {PartnerSheet::ExemptIncome, QStringLiteral("Rendimentos Isentos"), ListFieldKind::Amount,
         QStringLiteral("CPO1"), MoneyFieldLength},
        {PartnerSheet::TaxableIncome, QStringLiteral("Rendimentos Tributáveis"), ListFieldKind::Amount,
         QStringLiteral("CPO1"), MoneyFieldLength},
        {PartnerSheet::WithheldTax, QStringLiteral("Imposto de Renda Retido na Fonte"), ListFieldKind::Amount,
         QStringLiteral("CPO1"), MoneyFieldLength},
    };
    return fields;
}

constexpr int kCpfLength = 11;
constexpr int kShortestName = 3;

// A CPF, or a CNPJ of 14 characters, that fails its check. Any other length fails too: the
// field refuses it on leaving, so it must not be written by "&Ok" either.
bool failsCpfOrCnpjCheck(const QString& cpf) {
    const QString trimmed = trimBlanks(cpf);
    if (trimmed.size() == kCpfLength)
        return !Critica_CPF(trimmed);
    if (trimmed.size() == kCnpjLength)
        return !Critica_CNPJ(trimmed);
    return true;
}

// A name that reads as a number, such as "123" or "1.234,5".
bool isNumber(const QString& text) {
    bool hasDigit = false;
    for (QChar character : text) {
        if (character.isDigit())
            hasDigit = true;
    }
    return hasDigit && Amount::parse(text).has_value();
}

} // namespace

PartnerSheet::PartnerSheet(const Database& database, const ListSheetContext& context)
    : ListSheetEditor(database, context, QStringLiteral("06"), QStringLiteral("N"), QStringLiteral("Nu_CPF"),
                      partnerFields()) {}

QList<ListColumn> PartnerSheet::listColumns() const {
    return {{QStringLiteral("N"), QStringLiteral("Ordem")},
            {Cpf, QStringLiteral("CPF")},
            {Name, QStringLiteral("Nome")},
            {Percentage, QStringLiteral("Percentual s/ Capital Social")},
            {ExemptIncome, QStringLiteral("Rendimentos Isentos")},
            {TaxableIncome, QStringLiteral("Rendimentos Tributáveis")},
            {WithheldTax, QStringLiteral("Imposto de Renda Retido na Fonte")}};
}

QString PartnerSheet::totalText() const {
    return totalLabelText(QStringLiteral("Total Rendimentos"),
                          AtualizaTotaisSocio(database(), context().declarationKey));
}

std::optional<RowMessage> PartnerSheet::Critica_Socio() const {
    const ListRow& row = shownRow();
    const QString cpf = row.value(Cpf);
    if (trimBlanks(cpf).isEmpty())
        return RowMessage::error(QStringLiteral("000485"), Cpf);
    if (failsCpfOrCnpjCheck(cpf))
        return RowMessage::error(QStringLiteral("000490"), Cpf);
    const QString name = trimBlanks(row.value(Name));
    if (name.isEmpty())
        return RowMessage::error(QStringLiteral("000445"), Name);
    if (name.size() < kShortestName)
        return RowMessage::error(QStringLiteral("000455"), Name);
    if (isNumber(name))
        return RowMessage::error(QStringLiteral("000465"), Name);
    if (amountOf(row.value(Percentage)) > Amount::fromUnits(100 * Amount::UnitsPerOne))
        return RowMessage::error(QStringLiteral("001250"), Percentage);
    if (!Socio_Unico())
        return RowMessage::error(QStringLiteral("001530"), Cpf);
    return std::nullopt;
}

bool PartnerSheet::Socio_Unico() const {
    const ListRow& edited = shownRow();
    const QString cpf = trimBlanks(edited.value(Cpf));
    for (const ListRow& row : rows()) {
        if (row.value(Cpf) != cpf)
            continue;
        // The first row with the CPF decides: the row being changed itself is no duplicate.
        return mode() == ListEditMode::Alterar && row.sequence == edited.sequence;
    }
    return true;
}

std::optional<RowMessage> PartnerSheet::checkLeavingField(const QString& column) {
    if (column != Cpf || pending().value(Cpf).isEmpty())
        return std::nullopt;
    const QString cpf = pending().value(Cpf);
    std::optional<RowMessage> refusal;
    if (cpf.size() != kCpfLength || !Critica_CPF(cpf))
        refusal = RowMessage::error(QStringLiteral("000490"), Cpf);
    else if (!Socio_Unico())
        refusal = RowMessage::error(QStringLiteral("001530"), Cpf);
    if (refusal)
        pending().setValue(Cpf, valueOnEntering(Cpf));
    return refusal;
}

QString PartnerSheet::cellTextOf(const ListRow& row, const QString& column) const {
    if (column == Cpf)
        return maskCpf(row.value(Cpf));
    return ListSheetEditor::cellTextOf(row, column);
}

} // namespace vora
