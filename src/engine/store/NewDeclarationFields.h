#pragma once

#include <QString>

namespace vora {

// The fields of the new-declaration dialog as the user fills them. Dates are typed as day and
// month only (ddmm); the year comes from the chosen option, and the event date always falls
// in the exercise year.
struct NewDeclarationFields {
    QString cnpjEntry;                   // 10 characters: the 8-digit root and the 2 check digits
    bool specialSituation = false;       // option "2005" (exercise year); false is "2004"
    QString event = QStringLiteral("0"); // CB_SITUACAO code; "0" normal
    QString eventDate;                   // ddmm, only with "2005" and an event
    bool rectifying = false;
    QString receipt;                                  // receipt of the rectified declaration, 12 digits
    QString periodStart;                              // ddmm; blank counts as 0101 in the period computation
    QString sizeClassification = QStringLiteral("0"); // CB_ENQUADRAMENTO code; "0" not chosen
    bool exclusion = false;
    QString exclusionDate; // ddmm
    bool foreignAssets = false;
    bool refis = false;
    bool paes = false;
    bool ipi = false;
    bool majoratedPercentages = false;
    bool icms = false;
    bool stateAgreement = false;
    QString stateAgreementStartMonth = QStringLiteral("00");
    bool stateAgreementLimit = false;
    bool iss = false;
    bool municipalAgreement = false;
    QString municipalAgreementStartMonth = QStringLiteral("00");
    bool municipalAgreementLimit = false;

    bool operator==(const NewDeclarationFields&) const = default;

    // What choosing the option "2004" or "2005" leaves: the event and its date, the size
    // classification, the five profile check boxes, the period start, the exclusion and its
    // date, ICMS, ISS and both convênios cleared; CNPJ, type and receipt kept.
    void chooseYear(bool special);
};

} // namespace vora
