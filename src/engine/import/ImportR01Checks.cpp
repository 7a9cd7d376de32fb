// The checks of record R01 as a whole.

#include "import/ImportChecks.h"
#include "import/ImportIssueRecorder.h"
#include "import/R01Record.h"
#include "shell/Session.h"
#include "store/Indicator.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

// "0000" as a date and "00" as a month stand for none given.
const QString kNoDate = QStringLiteral("0000");
const QString kNoMonth = QStringLiteral("00");

// Only exactly "0" is off, so a blank or any other character is not off.
bool isOff(const QString& indicator) {
    return indicator == QLatin1String("0");
}

// The receipt of the declaration a rectifying one replaces: twelve digits, not all zeros, both
// check digits right.
bool isValidReceipt(const QString& receipt) {
    // An all-zero receipt is refused before its check digits are tested, and both Confere_DV11
    // calls must pass.
    return receipt.size() == 12 && hasOnlyDigits(receipt) && receipt != QLatin1String("000000000000") &&
           Confere_DV11(receipt, 11, 9) && Confere_DV11(receipt, 12, 9);
}

bool isMonthGiven(const QString& month) {
    // A blank month and "00" both count as not given.
    return !month.trimmed().isEmpty() && month != kNoMonth;
}

// Whether the first of two valid ddmm dates of one year comes after the second.
bool isLater(const QString& first, const QString& second, const QString& year) {
    // The year is appended to both dates so that Compara_Datas compares full dates. "3112" against
    // "0101" in 2005 gives 1, meaning later.
    return Compara_Datas(first + year, second + year, 8, 0) == 1;
}

} // namespace

bool ImportChecks::Critica_R01(const ImportRecordPlace& place, const R01Record& r01) {
    // The checks do not stop at a failure. The result is true only when none of them added a row.
    const int rowsBefore = issues_.count();
    const QString cnpj = r01.field(R01Cnpj);
    const QString situation = r01.field(R01Situation);
    const QString rectifying = r01.field(R01Rectifying);
    const QString receipt = r01.field(R01RectifiedReceipt);
    const QString event = r01.field(R01Event);
    const QString eventDate = r01.field(R01EventDate);
    const QString start = r01.field(R01PeriodStart);
    const QString end = r01.field(R01PeriodEnd);
    const QString exclusion = r01.field(R01Exclusion);
    const QString exclusionDate = r01.field(R01ExclusionDate);
    // Period and exclusion dates are checked against this year, while the event date uses
    // years_.exercise.
    const QString year = r01.declarationYear(years_);

    if (r01.field(R01Sequence) != QLatin1String("00000"))
        reject(place, R01Sequence, "900240");
    // The CNPJ must be digits, pass Critica_CNPJ and have "0001" at positions 9 to 12.
    if (!hasOnlyDigits(cnpj) || !Critica_CNPJ(cnpj) || cnpj.mid(8, 4) != QLatin1String("0001"))
        reject(place, R01Cnpj, "900240");
    // When not rectifying, the receipt must be all zeros. When rectifying, it must pass
    // isValidReceipt.
    if (isOff(rectifying) && receipt != QLatin1String("000000000000"))
        reject(place, R01RectifiedReceipt, "900280");
    if (isExactlyOn(rectifying) && !isValidReceipt(receipt))
        reject(place, R01RectifiedReceipt, "900220");

    // The event indicator must agree with the situation indicator in both directions.
    if (isOff(situation) && !isOff(event))
        reject(place, R01Event, "900110");
    if (isExactlyOn(situation) && isOff(event))
        reject(place, R01Event, "900160");
    const bool eventDateValid = isValidDayMonth(eventDate, years_.exercise);
    if (isOff(situation) && eventDate != kNoDate)
        reject(place, R01EventDate, "900110");
    // A "0000" date is refused here even though it also fails isValidDayMonth, so one row is
    // written either way.
    if (isExactlyOn(situation) && (eventDate == kNoDate || !eventDateValid))
        reject(place, R01EventDate, "900100");

    const bool startValid = isValidDayMonth(start, year);
    const bool endValid = isValidDayMonth(end, year);
    if (!startValid)
        reject(place, R01PeriodStart, "900105");
    if (!endValid)
        reject(place, R01PeriodEnd, "900180");
    // The order is compared only when both dates are valid, so an invalid date gives a single row.
    if (startValid && endValid && isLater(start, end, year))
        reject(place, R01PeriodEnd, "900180");
    // Without an exclusion, the period end must equal the event date as text.
    if (isExactlyOn(situation) && !isExactlyOn(exclusion) && end != eventDate)
        reject(place, R01PeriodEnd, "900020");
    // With an exclusion, the period end may come before the event date but not after it.
    if (isExactlyOn(situation) && isExactlyOn(exclusion) && endValid && eventDateValid && isLater(end, eventDate, year))
        reject(place, R01PeriodEnd, "900030");
    // Without an event or exclusion, the period must end on "3112".
    if (isOff(situation) && end != QLatin1String("3112") && !isExactlyOn(exclusion))
        reject(place, R01PeriodEnd, "900080");
    if (isExactlyOn(exclusion) && !isValidDayMonth(exclusionDate, year))
        reject(place, R01ExclusionDate, "900295");
    // This row names the exclusion field, not its date.
    if (isOff(exclusion) && exclusionDate != kNoDate)
        reject(place, R01Exclusion, "900285");

    const QString stateAgreement = r01.field(R01StateAgreement);
    const QString stateMonth = r01.field(R01StateAgreementStartMonth);
    // A state agreement is refused when the ICMS indicator is off.
    if (!isOff(stateAgreement) && isOff(r01.field(R01Icms)))
        reject(place, R01StateAgreement, "900305");
    if (isMonthGiven(stateMonth) && isOff(stateAgreement))
        reject(place, R01StateAgreementStartMonth, "900335");
    // A blank month passes this check, since only "00" is refused.
    if (!isOff(stateAgreement) && stateMonth == kNoMonth)
        reject(place, R01StateAgreementStartMonth, "900240");
    if (isExactlyOn(r01.field(R01StateAgreementLimit)) && isOff(stateAgreement))
        reject(place, R01StateAgreementLimit, "900335");

    const QString municipalAgreement = r01.field(R01MunicipalAgreement);
    const QString municipalMonth = r01.field(R01MunicipalAgreementStartMonth);
    const QString municipalLimit = r01.field(R01MunicipalAgreementLimit);
    if (!isOff(municipalAgreement) && isOff(r01.field(R01Iss)))
        reject(place, R01MunicipalAgreement, "900315");
    if (isMonthGiven(municipalMonth) && isOff(municipalAgreement))
        reject(place, R01MunicipalAgreementStartMonth, "900325");
    if (!isOff(municipalAgreement) && municipalMonth == kNoMonth)
        reject(place, R01MunicipalAgreementStartMonth, "900240");
    if (isExactlyOn(municipalLimit) && isOff(municipalAgreement))
        reject(place, R01MunicipalAgreementLimit, "900325");
    // The municipal limit must be "0" or pass isExactlyOn. The state limit has no such check.
    if (!isExactlyOn(municipalLimit) && !isOff(municipalLimit))
        reject(place, R01MunicipalAgreementLimit, "900240");
    return issues_.count() == rowsBefore;
}

} // namespace vora
