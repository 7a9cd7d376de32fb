#pragma once

#include "shell/Prompter.h"

#include <QString>

namespace vora {

struct DeclarationContext;
struct DeclarationYears;
struct NewDeclarationFields;

// A message the new-declaration dialog shows about a field: its code and how it is shown.
// An empty code means the value was accepted and nothing is shown.
struct NewDeclarationMessage {
    QString code;
    MessageStyle style;

    bool isEmpty() const { return code.isEmpty(); }
    bool operator==(const NewDeclarationMessage& other) const {
        return code == other.code && style.code() == other.style.code();
    }

    static NewDeclarationMessage error(const QString& code) { return {code, {Buttons::Ok, Icon::Critical}}; }
    static NewDeclarationMessage information(const QString& code) { return {code, {Buttons::Ok, Icon::Information}}; }
};

// The rules of the new-declaration dialog: the check of each field with the message it shows,
// the enabling of Ok, and the period, month flags and limits of the profile. The window and
// the command line call the same functions, so both show the same messages.
class NewDeclarationRules {
public:
    // The head-office CNPJ of a typed root and check digits: root + "0001" + check digits.
    static QString headOfficeCnpj(const QString& cnpjEntry);
    // The CNPJ field's entry for the digits typed or pasted into it, in order: up to 10 digits
    // are the root and the check digits as they are; 11 to 14 are a whole CNPJ, whose entry is
    // its root and check digits, and whose branch (digits 9 to 12) must be, or begin to be, the
    // head office's 0001. Refused: another branch ("000015": the declaration is the head
    // office's), more than 14 digits or anything but digits ("000010").
    struct CnpjTyping {
        QString entry;        // the root and the check digits typed so far
        NewDeclarationMessage refusal; // empty when the digits were taken
    };
    static CnpjTyping typeCnpj(const QString& digits);
    // Nothing when empty; "000010" unless 10 characters that make a valid head-office CNPJ.
    static NewDeclarationMessage checkCnpjEntry(const QString& cnpjEntry);

    // The year of the declaration: the calendar year for "2004", the exercise year for "2005".
    static QString declarationYear(bool specialSituation, const DeclarationYears& years);
    // The period end (ddmm): the exclusion date when the exclusion ends the period, otherwise
    // the event date with "2005", otherwise 3112.
    static QString periodEnd(const NewDeclarationFields& fields);
    // The period start counted when the field is blank: 0101.
    static QString effectivePeriodStart(const NewDeclarationFields& fields);

    // Period start, on change and on leaving: nothing when blank; "000040" not a day and month
    // of the year; "000030" later than the period end; "000090" (error) when the event date
    // or the exclusion date falls before it.
    static NewDeclarationMessage checkPeriodStart(const NewDeclarationFields& fields, const DeclarationYears& years);
    // On leaving the period start with an accepted value other than 0101: "000060".
    static NewDeclarationMessage periodStartNotice(const NewDeclarationFields& fields);
    // Event date ("2005" with an event), on change and on leaving: nothing when blank; "000020"
    // not a date of the exercise year; "001560" before the period start; "001570" before the
    // exclusion date.
    static NewDeclarationMessage checkEventDate(const NewDeclarationFields& fields, const DeclarationYears& years);
    // Ticking the exclusion: "000080" with "2004", "000090" with "2005" (information).
    static NewDeclarationMessage exclusionTickedNotice(bool specialSituation);
    // Exclusion date (exclusion ticked), on change and on leaving: nothing when blank;
    // "000040" not a day and month of the year; "001550" before the period start; with
    // "2005", "001540" after the event date.
    static NewDeclarationMessage checkExclusionDate(const NewDeclarationFields& fields, const DeclarationYears& years);
    // Ticking "Ativos no Exterior": "000100".
    static NewDeclarationMessage foreignAssetsNotice();
    // Receipt of the rectified declaration: nothing when empty; "000191" unless 12 digits,
    // not all zeros, with both modulus-11 check digits right.
    static NewDeclarationMessage checkReceipt(const QString& receipt);

    // The first refusal of the field checks in the dialog's field order (CNPJ, event date,
    // receipt, period start, exclusion date); empty when every typed value is accepted.
    static NewDeclarationMessage firstRefusal(const NewDeclarationFields& fields, const DeclarationYears& years);
    // Whether Ok is enabled.
    static bool canConfirm(const NewDeclarationFields& fields, const DeclarationYears& years);

    // Months counted for the limits: from the start month when the start day is 01, otherwise
    // from the next month, to December; at least 1.
    static int limitMonths(const QString& periodStart);
    // Sets the period fields of a profile from its start (0101 when blank) and end: the month
    // flags, the months in period, the first and last months, and the ME, EPP and convênio
    // limits (n x 10000, n x 100000, n x 60000).
    static void computePeriod(DeclarationContext& profile);
    // The new-declaration profile of the fields as Ok builds it: head-office CNPJ, situation,
    // event and date ("0" and 00000000 with "2004"), taxation form "1", exclusion date 0000
    // when not ticked, convênios cleared when their tax is not ticked, and the period computed.
    static DeclarationContext buildProfile(const NewDeclarationFields& fields, const DeclarationYears& years);
};

} // namespace vora
