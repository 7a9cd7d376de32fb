#include "store/NewDeclarationProfiles.h"

#include "store/DeclarationContext.h"

#include <array>
#include <utility>

namespace vora {

namespace {

// Positions of the change profile, from 1, as (first, last).
using Span = std::pair<int, int>;
constexpr std::array<Span, 15> kSimplesAndDebtsSpans{{{1, 2},
                                                      {7, 14},
                                                      {15, 15},
                                                      {16, 19},
                                                      {20, 23},
                                                      {29, 29},
                                                      {30, 30},
                                                      {31, 31},
                                                      {32, 32},
                                                      {33, 34},
                                                      {35, 35},
                                                      {36, 36},
                                                      {37, 37},
                                                      {38, 39},
                                                      {40, 40}}};
constexpr Span kRefisSpan{4, 4};
constexpr Span kForeignAssetsSpan{5, 5};

bool differs(const QString& first, const QString& second, const Span& span) {
    const int length = span.second - span.first + 1;
    return first.mid(span.first - 1, length) != second.mid(span.first - 1, length);
}

template <std::size_t N>
bool differsInAny(const QString& first, const QString& second, const std::array<Span, N>& spans) {
    for (const Span& span : spans)
        if (differs(first, second, span))
            return true;
    return false;
}

} // namespace

bool SheetCarryOver::carries(const QString& sheetCode) const {
    const QString code = sheetCode.trimmed();
    if (code == QLatin1String("04A") || code == QLatin1String("04B") || code == QLatin1String("08") ||
        code == QLatin1String("09"))
        return simplesAndDebts;
    if (code == QLatin1String("05"))
        return foreignAssets;
    if (code == QLatin1String("10"))
        return refis;
    return true;
}

SheetList SheetCarryOver::carriedSheets(const SheetList& sheets) const {
    SheetList carried;
    for (const SheetListEntry& entry : sheets)
        if (carries(entry.code))
            carried.append(entry);
    return carried;
}

SheetList SheetCarryOver::droppedSheets(const SheetList& sheets) const {
    SheetList dropped;
    for (const SheetListEntry& entry : sheets)
        if (!carries(entry.code))
            dropped.append(entry);
    return dropped;
}

QString NewDeclarationProfiles::comparisonProfile(const DeclarationContext& d) {
    return d.event.text() + d.eventDate.text() + d.exclusion.text() + d.periodStart.text() +
           d.periodEnd.text() + d.refis.text() + d.foreignAssets.text() + d.taxationForm.text() +
           d.sizeClassification.text() + d.paes.text() + d.ipi.text() + d.majoratedPercentages.text() +
           d.icms.text() + d.stateAgreement.text() + d.stateAgreementStartMonth.text() +
           d.stateAgreementLimit.text() + d.iss.text() + d.municipalAgreement.text() +
           d.municipalAgreementStartMonth.text() + d.municipalAgreementLimit.text();
}

QString NewDeclarationProfiles::changeProfile(const DeclarationContext& d) {
    return d.taxationForm.text() + d.sizeClassification.text() + d.rectifying.text() + d.refis.text() +
           d.foreignAssets.text() + d.event.text() + d.eventDate.text() + d.exclusion.text() +
           d.exclusionDate.text() + d.periodStart.text() + d.periodEnd.text() + d.paes.text() + d.ipi.text() +
           d.majoratedPercentages.text() + d.icms.text() + d.stateAgreement.text() +
           d.stateAgreementStartMonth.text() + d.stateAgreementLimit.text() + d.iss.text() +
           d.municipalAgreement.text() + d.municipalAgreementStartMonth.text() +
           d.municipalAgreementLimit.text();
}

SheetCarryOver NewDeclarationProfiles::carryOver(const QString& oldChangeProfile,
                                                 const QString& newChangeProfile) {
    SheetCarryOver carryOver;
    carryOver.simplesAndDebts = !differsInAny(oldChangeProfile, newChangeProfile, kSimplesAndDebtsSpans);
    carryOver.foreignAssets = !differs(oldChangeProfile, newChangeProfile, kForeignAssetsSpan);
    carryOver.refis = !differs(oldChangeProfile, newChangeProfile, kRefisSpan);
    return carryOver;
}

} // namespace vora
