#pragma once

#include "sheets/SheetList.h"

#include <QString>

namespace vora {

struct DeclarationContext;

// Which data of a stored declaration stay valid in a declaration made from it with another
// profile. A sheet not carried over starts as in a new declaration.
struct SheetCarryOver {
    bool simplesAndDebts = true; // sheets 04A, 04B, 08 and 09
    bool foreignAssets = true;   // sheet 05
    bool refis = true;           // sheet 10

    bool operator==(const SheetCarryOver&) const = default;

    bool carries(const QString& sheetCode) const;
    // The entries of a sheet list that are carried over, or those that are not.
    SheetList carriedSheets(const SheetList& sheets) const;
    SheetList droppedSheets(const SheetList& sheets) const;
};

// The profiles that compare a new declaration with a stored one, built the same way from the
// new-declaration profile and from a stored row loaded into a declaration context.
class NewDeclarationProfiles {
public:
    // 35 characters: event, event date, exclusion, period start and end, Refis, foreign assets,
    // form of taxation, size classification, Paes, IPI, majorated percentages, ICMS, state
    // convênio with its start month and limit, ISS, municipal convênio with its month and limit.
    static QString comparisonProfile(const DeclarationContext& declaration);
    // 40 characters: form of taxation, size classification, rectifying, Refis, foreign assets,
    // event, event date, exclusion and its date, period start and end, Paes, IPI, majorated
    // percentages, ICMS, state convênio with month and limit, ISS, municipal convênio with
    // month and limit.
    static QString changeProfile(const DeclarationContext& declaration);
    // What a declaration of the new change profile keeps of one of the old: a difference in
    // the taxation, the size, the event date, the exclusion or its date, the period start, IPI,
    // majorated percentages or the convênio fields drops sheets 04A, 04B, 08 and 09; in the
    // foreign assets, sheet 05; in Refis, sheet 10. Rectifying, event, period end and Paes
    // do not matter.
    static SheetCarryOver carryOver(const QString& oldChangeProfile, const QString& newChangeProfile);
};

} // namespace vora
