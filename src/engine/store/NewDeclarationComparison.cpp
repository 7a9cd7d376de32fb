#include "store/NewDeclarationComparison.h"

#include "shell/Masks.h"
#include "shell/MessageService.h"
#include "shell/Session.h"
#include "store/CodeDescriptions.h"
#include "store/DeclarationContext.h"
#include "store/Indicator.h"

namespace vora {

namespace {

const QString kSubIndent = QStringLiteral("     ");
const QString kSubSubIndent = QStringLiteral("          ");
const QString kDetailIndent = QStringLiteral("       ");

QString yesNo(const QString& indicator) {
    return isOn(indicator) ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

QString typeName(const DeclarationContext& declaration) {
    return isOn(declaration.rectifying.text()) ? QStringLiteral("Retificadora") : QStringLiteral("Original");
}

QString yearOf(const DeclarationContext& declaration, const DeclarationYears& years) {
    return Ano_Declaracao(declaration.situation.trimmed(), years.calendar, years.exercise);
}

// A ddmm date of the declaration's year as dd/mm/yyyy.
QString fullDate(const QString& dayMonth, const QString& year) {
    return maskDate(dayMonth.trimmed() + year);
}

QString monthName(const CodeDescriptions& codes, const QString& month) {
    return codes.Busca_Descricao(QStringLiteral("CB_PAMES"), QStringLiteral("No_Nomes"),
                                 QStringLiteral("In_Mes"), month.trimmed());
}

void appendAgreement(QStringList& lines, const CodeDescriptions& codes, const QString& taxCaption,
                     const QString& tax, const QString& agreementCaption, const QString& agreement,
                     const QString& startMonth, const QString& limit) {
    lines.append(taxCaption + yesNo(tax));
    if (!isOn(tax))
        return;
    lines.append(kSubIndent + agreementCaption + yesNo(agreement));
    if (!isOn(agreement))
        return;
    lines.append(kSubSubIndent + QStringLiteral("Convênio Vigente desde: ") + monthName(codes, startMonth));
    if (isOn(limit))
        lines.append(
            kSubSubIndent +
            QStringLiteral("Limite de Empresa de Pequeno Porte do Convênio diferente do Limite da União"));
}

} // namespace

QString NewDeclarationComparison::topCodeOf(int result) {
    switch (result) {
    case 2:
    case 4:
        return QStringLiteral("020180");
    case 3:
    case 5:
    case 7:
    case 9:
        return QStringLiteral("020190");
    default:
        return {};
    }
}

QString NewDeclarationComparison::bottomCodeOf(int result) {
    switch (result) {
    case 2:
    case 4:
        return QStringLiteral("020185");
    case 3:
    case 5:
        return QStringLiteral("020200");
    case 7:
    case 9:
        return QStringLiteral("020195");
    default:
        return {};
    }
}

QString NewDeclarationComparison::middleButtonOf(int result) {
    if (result >= 2 && result <= 5)
        return QStringLiteral("&Incluir");
    if (result == 7 || result == 9)
        return QStringLiteral("A&lterar");
    return {};
}

NewDeclarationComparison NewDeclarationComparison::build(int result, const DeclarationContext& newProfile,
                                                         const DeclarationContext& existing,
                                                         const DeclarationYears& years,
                                                         const MessageService& messages,
                                                         const CodeDescriptions& codes) {
    NewDeclarationComparison comparison;
    comparison.result = result;
    comparison.topCode = topCodeOf(result);
    comparison.bottomCode = bottomCodeOf(result);
    comparison.topText = MessageService::fillPlaceholders(messages.Texto_Mensagem(comparison.topCode), {});
    comparison.bottomText =
        MessageService::fillPlaceholders(messages.Texto_Mensagem(comparison.bottomCode), {});
    comparison.cnpjLine = QStringLiteral("CNPJ: ") + yearOf(newProfile, years) + QStringLiteral(" - ") +
                          maskCnpj(newProfile.cnpj.trimmed());
    comparison.middleButton = middleButtonOf(result);
    comparison.newHeading = typeName(newProfile);
    comparison.existingHeading = typeName(existing);
    comparison.newLines = characteristics(newProfile, years, codes);
    comparison.existingLines = characteristics(existing, years, codes);
    return comparison;
}

QStringList NewDeclarationComparison::characteristics(const DeclarationContext& d,
                                                      const DeclarationYears& years,
                                                      const CodeDescriptions& codes) {
    const QString year = yearOf(d, years);
    QStringList lines;
    lines.append(QStringLiteral("Retificadora: ") + yesNo(d.rectifying.text()));
    if (isOn(d.rectifying.text()))
        lines.append(QStringLiteral("Nº Recibo Retificada: ") + maskReceipt(d.rectifiedReceipt.trimmed()));
    lines.append(QStringLiteral("Exclusão do Simples: ") + yesNo(d.exclusion.text()));
    if (isOn(d.exclusion.text()))
        lines.append(kDetailIndent + QStringLiteral("Data de Exclusao do Simples: ") +
                     fullDate(d.exclusionDate.text(), year));
    if (d.situation.trimmed() == QLatin1String("1")) {
        lines.append(QStringLiteral("Evento: ") + Nome_Evento(d.event.trimmed().toInt()));
        lines.append(kDetailIndent + QStringLiteral("Data do Evento: ") + maskDate(d.eventDate.trimmed()));
    }
    lines.append(QStringLiteral("Período:  ") + fullDate(d.periodStart.text(), year) + QStringLiteral(" a ") +
                 fullDate(d.periodEnd.text(), year));
    lines.append(codes.Busca_Descricao(QStringLiteral("CB_FORMA_TRIBUTACAO"), QStringLiteral("No_Tributacao"),
                                       QStringLiteral("In_Tributacao"), d.taxationForm.trimmed()));
    lines.append(codes.Busca_Descricao(QStringLiteral("CB_ENQUADRAMENTO"), QStringLiteral("No_Enquadramento"),
                                       QStringLiteral("In_Enquadramento"), d.sizeClassification.trimmed()));
    lines.append(QStringLiteral("Ativos no Exterior: ") + yesNo(d.foreignAssets.text()));
    lines.append(QStringLiteral("Optante pelo Refis: ") + yesNo(d.refis.text()));
    lines.append(QStringLiteral("Optante pelo Paes: ") + yesNo(d.paes.text()));
    lines.append(QStringLiteral("Contribuinte do IPI: ") + yesNo(d.ipi.text()));
    lines.append(QStringLiteral("Dedica-se exclusivamente às atividades de percentuais majorados: ") +
                 yesNo(d.majoratedPercentages.text()));
    appendAgreement(lines, codes, QStringLiteral("Contribuinte do ICMS: "), d.icms.text(),
                    QStringLiteral("Convênio com Unidade Federada: "), d.stateAgreement.text(),
                    d.stateAgreementStartMonth.text(), d.stateAgreementLimit.text());
    appendAgreement(lines, codes, QStringLiteral("Contribuinte do ISS: "), d.iss.text(),
                    QStringLiteral("Convênio com Município ou Distrito Federal: "),
                    d.municipalAgreement.text(), d.municipalAgreementStartMonth.text(),
                    d.municipalAgreementLimit.text());
    return lines;
}

} // namespace vora
