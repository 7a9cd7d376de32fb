#pragma once

#include <QString>
#include <QtGlobal>

namespace vora {

struct LineDefinition;
struct SheetProfile;

// The changes a declaration's profile makes to the lines of sheets "04A", "04B" and "07":
// lines that do not apply to the declaration are blanked, and the captions that name the
// convênio limit show the declaration's amount.
class ProfileAdjustments {
public:
    // Adjusts one line of a sheet as it is loaded.
    static void apply(const QString& sheetCode, const SheetProfile& profile, LineDefinition& line);

    // Whether the profile blanks the line of an item in a sheet.
    static bool isBlanked(const QString& sheetCode, const SheetProfile& profile, int item);
    // The caption a running line of a sheet takes for the profile; empty when it keeps its own.
    static QString replacedCaption(const QString& sheetCode, const SheetProfile& profile, int runningLine);

    // Makes a line neither typed, computed nor stored: blank symbol, kind 6, sign rule 0,
    // masks "0", no compact format, formula or transport reference. The caption stays.
    static void blank(LineDefinition& line);

    // An amount in ten-thousandths rounded to cents and written "###,##0.00" with "."
    // grouping and "," decimals.
    static QString formatLimit(qint64 tenThousandths);
};

} // namespace vora
