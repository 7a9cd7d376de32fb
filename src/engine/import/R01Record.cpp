/*
 * Reads record R01 of an import file by the layout lines of sheet 01 and turns its fields into a
 * DeclarationContext. Each field is found by its layout order and cut from the text at its 1-based
 * position. declaration() fills the profile field by field and then lets
 * NewDeclarationRules::computePeriod derive the period values from it.
 */
#include "import/R01Record.h"

#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/NewDeclarationRules.h"

namespace vora {

R01Record::R01Record(const QString& text, const QList<LayoutLine>& layout)
    : text_(text)
    , layout_(layout) {}

QString R01Record::field(int order) const {
    // The search is linear and the first line with the order wins; an order the layout lacks gives
    // an empty string.
    for (const LayoutLine& line : layout_) {
        if (line.layoutOrder == order)
            return text_.mid(line.firstPosition - 1, line.width);
    }
    return QString();
}

QString R01Record::declarationYear(const DeclarationYears& years) const {
    return Ano_Declaracao(field(R01Situation), years.calendar, years.exercise);
}

DeclarationContext R01Record::declaration(const DeclarationYears& years) const {
    DeclarationContext profile;
    profile.cnpj = field(R01Cnpj);
    profile.situation = field(R01Situation);
    profile.rectifying = field(R01Rectifying);
    profile.rectifiedReceipt = field(R01RectifiedReceipt);
    profile.event = field(R01Event);
    // Any event other than "0" stores the record's date characters with the exercise year appended
    // after them.
    profile.eventDate =
        profile.event == "0" ? QStringLiteral("00000000") : field(R01EventDate) + years.exercise;
    profile.periodStart = field(R01PeriodStart);
    profile.periodEnd = field(R01PeriodEnd);
    profile.taxationForm = "1";
    profile.sizeClassification = field(R01SizeClassification);
    profile.exclusion = field(R01Exclusion);
    profile.exclusionDate = field(R01ExclusionDate);
    profile.foreignAssets = field(R01ForeignAssets);
    profile.refis = field(R01Refis);
    profile.paes = field(R01Paes);
    profile.majoratedPercentages = field(R01MajoratedPercentages);
    profile.ipi = field(R01Ipi);
    profile.icms = field(R01Icms);
    profile.stateAgreement = field(R01StateAgreement);
    profile.stateAgreementStartMonth = field(R01StateAgreementStartMonth);
    profile.stateAgreementLimit = field(R01StateAgreementLimit);
    profile.iss = field(R01Iss);
    profile.municipalAgreement = field(R01MunicipalAgreement);
    profile.municipalAgreementStartMonth = field(R01MunicipalAgreementStartMonth);
    profile.municipalAgreementLimit = field(R01MunicipalAgreementLimit);
    // Runs after every field above is set, since it works from the filled profile.
    NewDeclarationRules::computePeriod(profile);
    return profile;
}

} // namespace vora
