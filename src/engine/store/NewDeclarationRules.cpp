#include "store/NewDeclarationRules.h"

#include "shell/Session.h"
#include "store/DeclarationContext.h"
#include "store/Indicator.h"
#include "store/NewDeclarationFields.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

const QString kHeadOffice = QStringLiteral("0001");
const QString kFirstDay = QStringLiteral("0101");
const QString kLastDay = QStringLiteral("3112");
const QString kNoDate = QStringLiteral("0000");
const QString kNoMonth = QStringLiteral("00");
constexpr qint64 kTenThousandths = 10000; // one unit of money
constexpr qint64 kMeLimitPerMonth = 10000;
constexpr qint64 kEppLimitPerMonth = 100000;
constexpr qint64 kAgreementLimitPerMonth = 60000;

bool isDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// A day and month typed in full and not zero.
bool isSet(const QString& dayMonth) {
    return dayMonth.size() == 4 && dayMonth != kNoDate;
}

bool isValidDayMonth(const QString& dayMonth, const QString& year) {
    return dayMonth.size() == 4 && isDigits(dayMonth) && Critica_Data(dayMonth + year);
}

// Whether the first day and month falls before the second in the same year.
bool isEarlier(const QString& first, const QString& second, const QString& year) {
    return Compara_Datas(first + year, second + year, 8, 0) == 2;
}

bool isLater(const QString& first, const QString& second, const QString& year) {
    return Compara_Datas(first + year, second + year, 8, 0) == 1;
}

bool hasEvent(const NewDeclarationFields& fields) {
    return fields.specialSituation && !fields.event.trimmed().isEmpty() &&
           fields.event.trimmed() != QLatin1String("0");
}

bool eventDateIsSet(const NewDeclarationFields& fields) {
    return hasEvent(fields) && isSet(fields.eventDate);
}

bool exclusionDateIsSet(const NewDeclarationFields& fields) {
    return fields.exclusion && isSet(fields.exclusionDate);
}

int monthOf(const QString& dayMonth) {
    return dayMonth.mid(2, 2).toInt();
}

} // namespace

QString NewDeclarationRules::headOfficeCnpj(const QString& cnpjEntry) {
    return cnpjEntry.left(8) + kHeadOffice + cnpjEntry.mid(8, 2);
}

NewDeclarationRules::CnpjTyping NewDeclarationRules::typeCnpj(const QString& digits) {
    constexpr int kEntryDigits = 10;
    constexpr int kRootDigits = 8;
    constexpr int kWholeDigits = 14;
    if (!(digits.isEmpty() || isDigits(digits)) || digits.size() > kWholeDigits)
        return {QString(), NewDeclarationMessage::error(QStringLiteral("000010"))};
    if (digits.size() <= kEntryDigits)
        return {digits, {}};
    if (!kHeadOffice.startsWith(digits.mid(kRootDigits, kHeadOffice.size())))
        return {QString(), NewDeclarationMessage::error(QStringLiteral("000015"))};
    return {digits.left(kRootDigits) + digits.mid(kRootDigits + kHeadOffice.size()), {}};
}

NewDeclarationMessage NewDeclarationRules::checkCnpjEntry(const QString& cnpjEntry) {
    if (cnpjEntry.isEmpty())
        return {};
    if (cnpjEntry.size() == 10 && Critica_CNPJ(headOfficeCnpj(cnpjEntry)))
        return {};
    return NewDeclarationMessage::error(QStringLiteral("000010"));
}

QString NewDeclarationRules::declarationYear(bool specialSituation, const DeclarationYears& years) {
    return specialSituation ? years.exercise : years.calendar;
}

QString NewDeclarationRules::periodEnd(const NewDeclarationFields& fields) {
    if (exclusionDateIsSet(fields))
        return fields.exclusionDate;
    if (eventDateIsSet(fields))
        return fields.eventDate;
    return kLastDay;
}

QString NewDeclarationRules::effectivePeriodStart(const NewDeclarationFields& fields) {
    return fields.periodStart.trimmed().isEmpty() ? kFirstDay : fields.periodStart;
}

NewDeclarationMessage NewDeclarationRules::checkPeriodStart(const NewDeclarationFields& fields,
                                                   const DeclarationYears& years) {
    const QString start = fields.periodStart;
    if (start.trimmed().isEmpty())
        return {};
    const QString year = declarationYear(fields.specialSituation, years);
    if (!isValidDayMonth(start, year))
        return NewDeclarationMessage::error(QStringLiteral("000040"));
    if (isLater(start, periodEnd(fields), year))
        return NewDeclarationMessage::error(QStringLiteral("000030"));
    if ((eventDateIsSet(fields) && isEarlier(fields.eventDate, start, year)) ||
        (exclusionDateIsSet(fields) && isEarlier(fields.exclusionDate, start, year)))
        return NewDeclarationMessage::error(QStringLiteral("000090"));
    return {};
}

NewDeclarationMessage NewDeclarationRules::periodStartNotice(const NewDeclarationFields& fields) {
    if (fields.periodStart.trimmed().isEmpty() || fields.periodStart == kFirstDay)
        return {};
    return NewDeclarationMessage::information(QStringLiteral("000060"));
}

NewDeclarationMessage NewDeclarationRules::checkEventDate(const NewDeclarationFields& fields,
                                                 const DeclarationYears& years) {
    if (!hasEvent(fields) || fields.eventDate.trimmed().isEmpty())
        return {};
    const QString year = years.exercise;
    if (!isValidDayMonth(fields.eventDate, year))
        return NewDeclarationMessage::error(QStringLiteral("000020"));
    if (isEarlier(fields.eventDate, effectivePeriodStart(fields), year))
        return NewDeclarationMessage::error(QStringLiteral("001560"));
    if (exclusionDateIsSet(fields) && isEarlier(fields.eventDate, fields.exclusionDate, year))
        return NewDeclarationMessage::error(QStringLiteral("001570"));
    return {};
}

NewDeclarationMessage NewDeclarationRules::exclusionTickedNotice(bool specialSituation) {
    return NewDeclarationMessage::information(specialSituation ? QStringLiteral("000090") : QStringLiteral("000080"));
}

NewDeclarationMessage NewDeclarationRules::checkExclusionDate(const NewDeclarationFields& fields,
                                                     const DeclarationYears& years) {
    if (!fields.exclusion || fields.exclusionDate.trimmed().isEmpty())
        return {};
    const QString year = declarationYear(fields.specialSituation, years);
    if (!isValidDayMonth(fields.exclusionDate, year))
        return NewDeclarationMessage::error(QStringLiteral("000040"));
    if (isEarlier(fields.exclusionDate, effectivePeriodStart(fields), year))
        return NewDeclarationMessage::error(QStringLiteral("001550"));
    if (eventDateIsSet(fields) && isLater(fields.exclusionDate, fields.eventDate, year))
        return NewDeclarationMessage::error(QStringLiteral("001540"));
    return {};
}

NewDeclarationMessage NewDeclarationRules::foreignAssetsNotice() {
    return NewDeclarationMessage::information(QStringLiteral("000100"));
}

NewDeclarationMessage NewDeclarationRules::checkReceipt(const QString& receipt) {
    if (receipt.isEmpty())
        return {};
    if (receipt.size() == 12 && isDigits(receipt) && receipt != QLatin1String("000000000000") &&
        Confere_DV11(receipt, 11, 9) && Confere_DV11(receipt, 12, 9))
        return {};
    return NewDeclarationMessage::error(QStringLiteral("000191"));
}

NewDeclarationMessage NewDeclarationRules::firstRefusal(const NewDeclarationFields& fields,
                                               const DeclarationYears& years) {
    for (const NewDeclarationMessage& message : {checkCnpjEntry(fields.cnpjEntry), checkEventDate(fields, years),
                                        fields.rectifying ? checkReceipt(fields.receipt) : NewDeclarationMessage(),
                                        checkPeriodStart(fields, years), checkExclusionDate(fields, years)}) {
        if (!message.isEmpty())
            return message;
    }
    return {};
}

bool NewDeclarationRules::canConfirm(const NewDeclarationFields& fields, const DeclarationYears& years) {
    if (fields.cnpjEntry.size() != 10 || !Critica_CNPJ(headOfficeCnpj(fields.cnpjEntry)))
        return false;
    if (fields.specialSituation && !eventDateIsSet(fields))
        return false;
    const QString year = declarationYear(fields.specialSituation, years);
    if (!isValidDayMonth(fields.periodStart, year) || isLater(fields.periodStart, periodEnd(fields), year))
        return false;
    if (fields.exclusion && !isSet(fields.exclusionDate))
        return false;
    const QString size = fields.sizeClassification.trimmed();
    if (size.isEmpty() || size == QLatin1String("0"))
        return false;
    if (fields.icms && fields.stateAgreement && fields.stateAgreementStartMonth == kNoMonth)
        return false;
    if (fields.iss && fields.municipalAgreement && fields.municipalAgreementStartMonth == kNoMonth)
        return false;
    return !fields.rectifying || !fields.receipt.isEmpty();
}

int NewDeclarationRules::limitMonths(const QString& periodStart) {
    const QString start = periodStart.trimmed().isEmpty() ? kFirstDay : periodStart;
    const int firstMonth = start.left(2) == QLatin1String("01") ? monthOf(start) : monthOf(start) + 1;
    const int months = 12 - firstMonth + 1;
    return months > 0 ? months : 1;
}

void NewDeclarationRules::computePeriod(DeclarationContext& profile) {
    if (profile.periodStart.isBlank())
        profile.periodStart = kFirstDay;
    if (profile.periodEnd.isBlank())
        profile.periodEnd = kLastDay;
    const int startMonth = profile.periodStartMonth();
    const int endMonth = profile.periodEndMonth();
    QString flags;
    for (int month = 1; month <= 12; ++month)
        flags.append(indicator(month >= startMonth && month <= endMonth));
    profile.monthFlags = flags;
    profile.monthsInPeriod = int(flags.count(QLatin1Char('1')));
    profile.firstMonth = qint16(flags.indexOf(QLatin1Char('1')) + 1);
    profile.lastMonth = qint16(flags.lastIndexOf(QLatin1Char('1')) + 1);
    const qint64 months = limitMonths(profile.periodStart.text());
    profile.meLimit = months * kMeLimitPerMonth * kTenThousandths;
    profile.eppLimit = months * kEppLimitPerMonth * kTenThousandths;
    profile.agreementLimit = months * kAgreementLimitPerMonth * kTenThousandths;
}

DeclarationContext NewDeclarationRules::buildProfile(const NewDeclarationFields& fields,
                                                     const DeclarationYears& years) {
    DeclarationContext profile;
    profile.cnpj = headOfficeCnpj(fields.cnpjEntry);
    profile.situation = indicator(fields.specialSituation);
    if (hasEvent(fields)) {
        profile.event = fields.event.trimmed();
        profile.eventDate = fields.eventDate + years.exercise;
    } else {
        profile.event = "0";
        profile.eventDate = "00000000";
    }
    profile.rectifying = indicator(fields.rectifying);
    profile.rectifiedReceipt = fields.rectifying ? fields.receipt : QString();
    profile.periodStart = effectivePeriodStart(fields);
    profile.periodEnd = periodEnd(fields);
    profile.taxationForm = "1";
    profile.sizeClassification = fields.sizeClassification.trimmed();
    profile.exclusion = indicator(fields.exclusion);
    profile.exclusionDate = exclusionDateIsSet(fields) ? fields.exclusionDate : kNoDate;
    profile.foreignAssets = indicator(fields.foreignAssets);
    profile.refis = indicator(fields.refis);
    profile.paes = indicator(fields.paes);
    profile.majoratedPercentages = indicator(fields.majoratedPercentages);
    profile.ipi = indicator(fields.ipi);

    const bool stateAgreement = fields.icms && fields.stateAgreement;
    profile.icms = indicator(fields.icms);
    profile.stateAgreement = indicator(stateAgreement);
    profile.stateAgreementStartMonth = stateAgreement ? fields.stateAgreementStartMonth : kNoMonth;
    profile.stateAgreementLimit = indicator(stateAgreement && fields.stateAgreementLimit);

    const bool municipalAgreement = fields.iss && fields.municipalAgreement;
    profile.iss = indicator(fields.iss);
    profile.municipalAgreement = indicator(municipalAgreement);
    profile.municipalAgreementStartMonth =
        municipalAgreement ? fields.municipalAgreementStartMonth : kNoMonth;
    profile.municipalAgreementLimit = indicator(municipalAgreement && fields.municipalAgreementLimit);

    computePeriod(profile);
    return profile;
}

} // namespace vora
