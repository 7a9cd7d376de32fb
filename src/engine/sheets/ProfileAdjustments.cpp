#include "sheets/ProfileAdjustments.h"

#include "sheets/LineDefinition.h"
#include "sheets/SheetProfile.h"
#include "shell/Masks.h"

namespace vora {

namespace {

bool isSmallCompany(const SheetProfile& profile) {
    return profile.sizeClassification.trimmed() == u"2";
}

bool hasNoAgreement(const SheetProfile& profile) {
    return profile.stateAgreement.trimmed() == u"0" && profile.municipalAgreement.trimmed() == u"0";
}

bool isWithin(int item, int first, int last) {
    return item >= first && item <= last;
}

} // namespace

void ProfileAdjustments::apply(const QString& sheetCode, const SheetProfile& profile, LineDefinition& line) {
    if (isBlanked(sheetCode, profile, line.item))
        blank(line);
    const QString caption = replacedCaption(sheetCode, profile, line.runningLine);
    if (!caption.isEmpty())
        line.caption = caption;
}

bool ProfileAdjustments::isBlanked(const QString& sheetCode, const SheetProfile& profile, int item) {
    if (sheetCode == u"04A") {
        return (isSmallCompany(profile) && isWithin(item, 7, 9)) ||
               (hasNoAgreement(profile) && isWithin(item, 10, 12));
    }
    if (sheetCode == u"04B") {
        return (isSmallCompany(profile) && isWithin(item, 5, 12)) ||
               (hasNoAgreement(profile) && isWithin(item, 13, 20));
    }
    if (sheetCode == u"07")
        return profile.foreignAssets.trimmed() == u"0" && item == 9;
    return false;
}

QString ProfileAdjustments::replacedCaption(const QString& sheetCode, const SheetProfile& profile,
                                            int runningLine) {
    const QString amount = formatLimit(profile.agreementLimit);
    if (sheetCode == u"04A") {
        if (runningLine == 22)
            return QStringLiteral("RECEITA BRUTA ACUMULADA ATÉ R$ ") + amount;
        if (runningLine == 25)
            return QStringLiteral("12.Simples Devido Até o Valor de Receita Bruta de R$ ") + amount;
    } else if (sheetCode == u"04B") {
        if (runningLine == 25)
            return QStringLiteral("RECEITA BRUTA ACUMULADA ATÉ R$ ") + amount;
        if (runningLine == 26)
            return QStringLiteral("13.RECEITA BRUTA NO MÊS - EPP ( até R$ ") + amount + QStringLiteral(" )");
        if (runningLine == 33)
            return QStringLiteral("20.TOTAL DO SIMPLES DEVIDO COMO EPP ( até R$ ") + amount +
                   QStringLiteral(" )");
    }
    return {};
}

void ProfileAdjustments::blank(LineDefinition& line) {
    line.symbol = QStringLiteral(" ");
    LineValueGroup& group = line.groups[0];
    group.captation = BlankLine;
    group.signRule = 0;
    group.displayMask = QStringLiteral("0");
    group.inputMask = QStringLiteral("0");
    group.compactFormat.clear();
    group.formatLength = 0;
    group.decimals = 0;
    group.formula.clear();
    group.transport.clear();
}

QString ProfileAdjustments::formatLimit(qint64 tenThousandths) {
    // Half a cent goes away from zero.
    const qint64 half = tenThousandths < 0 ? -50 : 50;
    return formatAmount((tenThousandths + half) / 100);
}

} // namespace vora
