#include "sheets/InitialDataSheet.h"

#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/CodeDescriptions.h"
#include "store/DeclarationContext.h"

namespace vora {

namespace {

const QString kYes = QStringLiteral("SIM");
const QString kNo = QStringLiteral("NÃO");
const QString kSet = QStringLiteral("1");
const QString kSpecialSituation = QStringLiteral("1");
const QString kNoReceipt = QStringLiteral("000000000000");
const QString kAgreementLimitLabel =
    QStringLiteral("O Limite de Empresa de Pequeno Porte estabelecido pelo Convênio "
                   "é diferente do Limite estabelecido para a União:   ");

// Lines whose presence depends on other lines.
enum Line {
    YearLine = 0,
    SituationLine = 1,
    RectifyingLine = 2,
    RefisLine = 3,
    PeriodLine = 4,
    HeadingLine = 5,
    CnpjLine = 6,
    EventDateLine = 7,
    ExclusionLine = 8,
    ForeignAssetsLine = 9,
    PaesLine = 10,
    IpiLine = 11,
    SizeLine = 12,
    MajoratedLine = 13,
    IcmsLine = 14,
    StateAgreementLine = 15,
    StateAgreementStartLine = 16,
    IssLine = 17,
    MunicipalAgreementLine = 18,
    MunicipalAgreementStartLine = 19,
    MunicipalLimitLine = 20,
    StateLimitLine = 21,
    ReceiptLine = 22,
    ExclusionDateLine = 23,
};

} // namespace

InitialDataSheet::InitialDataSheet(const Database& database, const DeclarationContext& context,
                                   const DeclarationYears& years)
    : database_(database)
    , context_(context)
    , years_(years) {}

int InitialDataSheet::lineOfColumn(const QString& column) {
    if (column == QLatin1String("Nu_CNPJ"))
        return CnpjLine;
    if (column == QLatin1String("Da_Evento"))
        return EventDateLine;
    if (column == QLatin1String("Da_PeriodoInicial") || column == QLatin1String("Da_PeriodoFinal"))
        return PeriodLine;
    return -1;
}

QList<SummaryText> InitialDataSheet::summary() {
    Carrega_aTexto();
    Atualiza_aTexto();
    return Carrega_Label();
}

void InitialDataSheet::Carrega_aTexto() {
    const DeclarationContext& c = context_;
    const CodeDescriptions codes(database_);
    const auto set = [this](int line, const QString& label, const QString& value) {
        texts_[line] = SummaryText{line, label, value};
    };
    set(YearLine, QStringLiteral("Ano-calendário:  "), yearOfDeclaration());
    set(SituationLine, QStringLiteral("Situação Especial:  "),
        codes.Busca_Descricao(QStringLiteral("CB_SITUACAO"), QStringLiteral("No_Situacao"),
                              QStringLiteral("In_Situacao"), c.event.trimmed()));
    set(RectifyingLine, QStringLiteral("Retificadora:  "), flag(c.rectifying.text()));
    set(RefisLine, QStringLiteral("Optante pelo Refis:  "), flag(c.refis.text()));
    set(PeriodLine, QStringLiteral("Período:  "),
        dateWithYear(c.periodStart.text()) + QStringLiteral("   a   ") + dateWithYear(c.periodEnd.text()));
    set(HeadingLine, QStringLiteral("Declaração Simplificada da Pessoa Jurídica - Simples "), QString());
    set(CnpjLine, QStringLiteral("CNPJ:  "), maskCnpj(c.cnpj.trimmed()));
    set(EventDateLine, QStringLiteral("Data do Evento:  "), maskDate(c.eventDate.trimmed()));
    set(ExclusionLine, QStringLiteral("Exclusão do Simples:  "), flag(c.exclusion.text()));
    set(ForeignAssetsLine, QStringLiteral("Ativos no Exterior:  "), flag(c.foreignAssets.text()));
    set(PaesLine, QStringLiteral("Optante pelo Paes:  "), flag(c.paes.text()));
    set(IpiLine, QStringLiteral("Contribuinte do IPI:  "), flag(c.ipi.text()));
    set(SizeLine, QStringLiteral("Condição de Enquadramento:  "),
        codes.Busca_Descricao(QStringLiteral("CB_ENQUADRAMENTO"), QStringLiteral("No_Enquadramento"),
                              QStringLiteral("In_Enquadramento"), c.sizeClassification.trimmed()));
    set(MajoratedLine,
        QStringLiteral(
            "A Pessoa Jurídica se dedica exclusivamente às seguintes atividades: Creche, Pré-escola, "
            "Estabelecimento de Ensino Fundamental, Centro de Formação de Condutores de Veículos "
            "Automotores de Transporte Terrestre de Passageiros e de Cargas, Agência Lotérica ou "
            "Agência Terceirizada de Correios:  "),
        flag(c.majoratedPercentages.text()));
    set(IcmsLine, QStringLiteral("Contribuinte do ICMS:  "), flag(c.icms.text()));
    set(StateAgreementLine, QStringLiteral("Convênio com Unidade Federada:  "),
        flag(c.stateAgreement.text()));
    set(StateAgreementStartLine, QStringLiteral("Convênio Vigente desde:  "),
        monthName(c.stateAgreementStartMonth.trimmed()));
    set(IssLine, QStringLiteral("Contribuinte do ISS:  "), flag(c.iss.text()));
    set(MunicipalAgreementLine, QStringLiteral("Convênio com Município ou Distrito Federal:  "),
        flag(c.municipalAgreement.text()));
    set(MunicipalAgreementStartLine, QStringLiteral("Convênio Vigente desde:  "),
        monthName(c.municipalAgreementStartMonth.trimmed()));
    set(MunicipalLimitLine, kAgreementLimitLabel, flag(c.municipalAgreementLimit.text()));
    set(StateLimitLine, kAgreementLimitLabel, flag(c.stateAgreementLimit.text()));
    set(ReceiptLine, QStringLiteral("Número do Recibo:  "), maskReceipt(c.rectifiedReceipt.trimmed()));
    set(ExclusionDateLine, QStringLiteral("Data  da Exclusão:  "), dateWithYear(c.exclusionDate.text()));
}

void InitialDataSheet::Atualiza_aTexto() {
    const DeclarationContext& c = context_;
    const bool special = c.situation.trimmed() == kSpecialSituation;
    const bool stateAgreement = texts_[IcmsLine].value == kYes && texts_[StateAgreementLine].value == kYes;
    const bool municipalAgreement =
        texts_[IssLine].value == kYes && texts_[MunicipalAgreementLine].value == kYes;
    if (!special) {
        clear(SituationLine);
        clear(EventDateLine);
    }
    if (texts_[IcmsLine].value != kYes)
        clear(StateAgreementLine);
    if (!stateAgreement) {
        clear(StateAgreementStartLine);
        clear(StateLimitLine);
    }
    if (texts_[IssLine].value != kYes)
        clear(MunicipalAgreementLine);
    if (!municipalAgreement) {
        clear(MunicipalAgreementStartLine);
        clear(MunicipalLimitLine);
    }
    // A convênio without its first month has no "since" line.
    if (c.stateAgreementStartMonth.isBlank())
        clear(StateAgreementStartLine);
    if (c.municipalAgreementStartMonth.isBlank())
        clear(MunicipalAgreementStartLine);
    const QString receipt = c.rectifiedReceipt.trimmed();
    if (receipt.isEmpty() || receipt == kNoReceipt)
        clear(ReceiptLine);
    if (texts_[ExclusionLine].value != kYes || c.exclusionDate.isBlank())
        clear(ExclusionDateLine);
}

QList<SummaryText> InitialDataSheet::Carrega_Label() const {
    QList<SummaryText> shown;
    for (const SummaryText& text : texts_) {
        if (!text.text().isEmpty())
            shown.append(text);
    }
    return shown;
}

QString InitialDataSheet::footer() {
    return QStringLiteral(
        "Para alterar dados desta ficha, selecionar a função Nova   do Menu Declaração     e "
        "informar o CNPJ, o ano-calendário, o período, o enquadramento e se a declaração é "
        "retificadora ou não.");
}

QStringList InitialDataSheet::footerEmphasis() {
    return {QStringLiteral("Nova"), QStringLiteral("Declaração")};
}

QString InitialDataSheet::yearOfDeclaration() const {
    return Ano_Declaracao(context_.situation.trimmed(), years_.calendar, years_.exercise);
}

QString InitialDataSheet::flag(const QString& indicator) const {
    return indicator == kSet ? kYes : kNo;
}

QString InitialDataSheet::dateWithYear(const QString& dayMonth) const {
    return maskDate(dayMonth.trimmed() + yearOfDeclaration());
}

QString InitialDataSheet::monthName(const QString& month) const {
    if (month.isEmpty())
        return {};
    return CodeDescriptions(database_).Busca_Descricao(QStringLiteral("CB_PAMES"), QStringLiteral("No_Nomes"),
                                                       QStringLiteral("In_Mes"), month);
}

void InitialDataSheet::clear(int line) {
    texts_[line] = SummaryText{line, QString(), QString()};
}

} // namespace vora
