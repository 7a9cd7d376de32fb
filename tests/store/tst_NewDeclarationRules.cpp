/*
 * Drives the rules of the new-declaration form in NewDeclarationRules: CNPJ entry and typing, date
 * checks, receipt checks, notices, the Ok condition and the DeclarationContext built from the
 * fields. Every date rule takes NewDeclarationFields plus the fixed years 2004 and 2005. The
 * helpers copy a field set and change one thing, so calls nest, as in
 * excludedOn(startingOn(mergerOn(...))). The specialSituation flag selects 2005 with an event;
 * without it the fields describe 2004 and the event fields are ignored. Refusals are compared by
 * message code and must carry the critical icon, while notices are information messages.
 */
#include "NewDeclarationFixture.h"
#include "TestMain.h"
#include "store/DeclarationContext.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationRules.h"

#include <QTest>

using namespace vora;
using Rules = NewDeclarationRules;

namespace {

// The two years of the declaration choice. The tests show 2004 accepting 29/02 as a leap day, 2005
// rejecting it, and a 2005 event date taking 2005 as its year.
const DeclarationYears Years{"2004", "2005"};

// Fields that enable Ok: a 2004 original declaration of a micro company for the whole year.
NewDeclarationFields completeFields() {
    NewDeclarationFields fields;
    fields.cnpjEntry = test::cnpjEntry("11222333");
    fields.periodStart = "0101";
    fields.sizeClassification = "1";
    return fields;
}

// Fields of a 2005 declaration with a merger ("Fusão") on the given day.
NewDeclarationFields mergerOn(const QString& eventDate) {
    NewDeclarationFields fields = completeFields();
    fields.specialSituation = true;
    fields.event = "2";
    fields.eventDate = eventDate;
    return fields;
}

// Takes the fields by value and returns the changed copy, so the builders can wrap one another
// without touching the caller's set.
NewDeclarationFields excludedOn(NewDeclarationFields fields, const QString& exclusionDate) {
    fields.exclusion = true;
    fields.exclusionDate = exclusionDate;
    return fields;
}

NewDeclarationFields startingOn(NewDeclarationFields fields, const QString& start) {
    fields.periodStart = start;
    return fields;
}

} // namespace

class TestNewDeclarationRules : public QObject {
    Q_OBJECT

private slots:
    // The ten-character entry is the eight-digit root followed by the two check digits. The
    // head-office CNPJ puts branch 0001 between them: 11222333 and 81 become 11222333000181.
    void cnpjEntryIsTheHeadOfficeOfTheTypedRoot() {
        QCOMPARE(Rules::headOfficeCnpj("1122233381"), QString("11222333000181"));
    }

    void cnpjEntryCheck_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");
        const QString valid = test::cnpjEntry("11222333");
        QString wrongDigit = valid;
        // Raises the last check digit by one, wrapping 9 to 0, so the entry is wrong whatever
        // digit test::cnpjEntry produced.
        wrongDigit[9] = wrongDigit[9] == '9' ? '0' : QChar(wrongDigit[9].unicode() + 1);
        // An empty entry yields no code, because only non-empty entries are judged.
        QTest::newRow("empty is not tested") << ""
                                             << "";
        QTest::newRow("valid head office") << valid << "";
        QTest::newRow("wrong check digit") << wrongDigit << "000010";
        QTest::newRow("incomplete") << valid.left(9) << "000010";
        // The full 14-digit head office is refused here even though typeCnpj accepts it below,
        // because checkCnpjEntry expects the collapsed ten-character form.
        QTest::newRow("full CNPJ typed") << test::headOffice("11222333") << "000010";
    }
    // A non-empty code must also come with the critical icon.
    void cnpjEntryCheck() {
        QFETCH(QString, entry);
        QFETCH(QString, code);
        const NewDeclarationMessage message = Rules::checkCnpjEntry(entry);
        QCOMPARE(message.code, code);
        if (!code.isEmpty())
            QCOMPARE(message.style.icon, Icon::Critical);
    }

    // Digits typed or pasted into the CNPJ field, in order, and the entry they make.
    void cnpjTyping_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");
        // Typing collapses a head-office CNPJ: 14 digits 11222333000181 become 1122233381. While
        // branch 0001 is being typed, only the root 11222333 is kept; at 13 digits the first check
        // digit is appended, giving 112223338. A branch other than 0001 empties the entry with
        // 000015, while more than 14 digits or a non-digit gives 000010.
        QTest::newRow("root and check digits") << "1122233381"
                                               << "1122233381"
                                               << "";
        QTest::newRow("a root being typed") << "11222"
                                            << "11222"
                                            << "";
        QTest::newRow("the whole head office") << "11222333000181"
                                               << "1122233381"
                                               << "";
        QTest::newRow("the head office's branch being typed") << "112223330001"
                                                              << "11222333"
                                                              << "";
        QTest::newRow("its first check digit") << "1122233300018"
                                               << "112223338"
                                               << "";
        QTest::newRow("another branch") << "11222333000281"
                                        << ""
                                        << "000015";
        // Nine digits are read as the root plus a first check digit rather than the start of a
        // branch, so they stay as typed.
        QTest::newRow("nine digits: a check digit, no branch yet") << "112223331"
                                                                   << "112223331"
                                                                   << "";
        // The branch digits 010 already differ from 0001, so the refusal comes before the branch
        // is complete.
        QTest::newRow("another branch's eleventh digit") << "11222333010"
                                                         << ""
                                                         << "000015";
        QTest::newRow("fifteen digits") << "112223330001810"
                                        << ""
                                        << "000010";
        QTest::newRow("not digits") << "11.222"
                                    << ""
                                    << "000010";
    }
    void cnpjTyping() {
        QFETCH(QString, digits);
        const Rules::CnpjTyping typed = Rules::typeCnpj(digits);
        // QTEST fetches the named column itself and compares it with the computed value.
        QTEST(typed.entry, "entry");
        QTEST(typed.refusal.code, "code");
    }

    // Each row runs one of three checks, named in the field column, on a field set. The code
    // column holds the expected refusal, or an empty string for none.
    void fieldChecks_data() {
        QTest::addColumn<NewDeclarationFields>("fields");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("code");

        const NewDeclarationFields year2004 = completeFields();
        QTest::newRow("start 01/01") << year2004 << "start"
                                     << "";
        // A blank start is not checked, so no refusal comes from it.
        QTest::newRow("start blank is not tested") << startingOn(year2004, "") << "start"
                                                   << "";
        QTest::newRow("start 29/02 of leap 2004") << startingOn(year2004, "2902") << "start"
                                                  << "";
        QTest::newRow("start 30/02") << startingOn(year2004, "3002") << "start"
                                     << "000040";
        // A half-typed date such as 15 gets the same code as an impossible day.
        QTest::newRow("start half typed") << startingOn(year2004, "15") << "start"
                                          << "000040";
        // mergerOn sets specialSituation, so the year is 2005 and 29/02 does not exist.
        QTest::newRow("start 29/02 of 2005") << startingOn(mergerOn("3006"), "2902") << "start"
                                             << "000040";
        // A start of 01/06 after an exclusion on 31/05, or of 01/07 after a merger on 30/06, gets
        // 000030. Starting on the event day itself is allowed.
        QTest::newRow("start after the exclusion")
            << startingOn(excludedOn(year2004, "3105"), "0106") << "start"
            << "000030";
        QTest::newRow("start after the event") << startingOn(mergerOn("3006"), "0107") << "start"
                                               << "000030";
        QTest::newRow("start on the event day") << startingOn(mergerOn("3006"), "3006") << "start"
                                                << "";

        QTest::newRow("event 30/06") << mergerOn("3006") << "event"
                                     << "";
        QTest::newRow("event 31/06") << mergerOn("3106") << "event"
                                     << "000020";
        QTest::newRow("event 29/02 of 2005") << mergerOn("2902") << "event"
                                             << "000020";
        // These are the same fields as the start-after-event row, but the event check reports the
        // conflict with its own code, 001560.
        QTest::newRow("event before the start") << startingOn(mergerOn("3006"), "0107") << "event"
                                                << "001560";
        // An exclusion on 31/07, after a merger on 30/06, is refused from the event side with
        // 001570. The exclusion side has its own code, 001540, further down.
        QTest::newRow("event before the exclusion") << excludedOn(mergerOn("3006"), "3107") << "event"
                                                    << "001570";
        // Without specialSituation, neither the event code nor the impossible date 3199 is
        // checked.
        QTest::newRow("event ignored with 2004") <<
            [] {
                NewDeclarationFields fields = completeFields();
                fields.event = "2";
                fields.eventDate = "3199";
                return fields;
            }() << "event"
                                                 << "";

        QTest::newRow("exclusion 31/05") << excludedOn(year2004, "3105") << "exclusion"
                                         << "";
        QTest::newRow("exclusion 31/04") << excludedOn(year2004, "3104") << "exclusion"
                                         << "000040";
        QTest::newRow("exclusion before the start")
            << excludedOn(startingOn(year2004, "0106"), "3105") << "exclusion"
            << "001550";
        // An exclusion before the event is accepted; only one after it is refused.
        QTest::newRow("exclusion before the event") << excludedOn(mergerOn("3006"), "3105") << "exclusion"
                                                    << "";
        QTest::newRow("exclusion after the event") << excludedOn(mergerOn("3006"), "1507") << "exclusion"
                                                   << "001540";
        // In 2004 there is no event, so a late exclusion date stands.
        QTest::newRow("exclusion late in 2004 has no event to pass")
            << excludedOn(year2004, "1507") << "exclusion"
            << "";
        // The date is checked only when exclusion is ticked, so 9999 passes.
        QTest::newRow("exclusion date of an unticked exclusion") <<
            [] {
                NewDeclarationFields fields = completeFields();
                fields.exclusionDate = "9999";
                return fields;
            }() << "exclusion"
                                                                 << "";
    }
    void fieldChecks() {
        QFETCH(NewDeclarationFields, fields);
        QFETCH(QString, field);
        QFETCH(QString, code);
        // Any field name other than start and event runs the exclusion check.
        const NewDeclarationMessage message = field == "start"   ? Rules::checkPeriodStart(fields, Years)
                                              : field == "event" ? Rules::checkEventDate(fields, Years)
                                                                 : Rules::checkExclusionDate(fields, Years);
        QCOMPARE(message.code, code);
        if (!code.isEmpty())
            QCOMPARE(message.style.icon, Icon::Critical);
    }

    // Starts with four bad fields: event 31/06 (000020), start 30/02 and exclusion 31/04 (000040
    // each), and an all-zero receipt (000191). The event code wins, and a bad CNPJ entry then
    // overrides it, so the CNPJ is checked before the event. Once the event is fixed to 30/06, the
    // receipt code comes before the start date's code.
    void firstRefusalFollowsTheFieldOrder() {
        NewDeclarationFields fields = excludedOn(startingOn(mergerOn("3106"), "3002"), "3104");
        fields.rectifying = true;
        fields.receipt = "000000000000";
        QCOMPARE(Rules::firstRefusal(fields, Years).code, QString("000020"));
        fields.cnpjEntry = "123";
        QCOMPARE(Rules::firstRefusal(fields, Years).code, QString("000010"));
        fields = excludedOn(startingOn(mergerOn("3006"), "3002"), "3104");
        fields.rectifying = true;
        fields.receipt = "000000000000";
        QCOMPARE(Rules::firstRefusal(fields, Years).code, QString("000191"));
        fields.receipt.clear();
        // With the receipt cleared, 000040 comes from the start date. After the start is fixed,
        // the same code comes from the exclusion date 31/04.
        QCOMPARE(Rules::firstRefusal(fields, Years).code, QString("000040"));
        fields.periodStart = "0101";
        QCOMPARE(Rules::firstRefusal(fields, Years).code, QString("000040"));
        fields.exclusionDate = "3105";
        // No refusal remains even though rectifying is ticked with no receipt. canConfirm, not
        // firstRefusal, is what rejects that case.
        QVERIFY(Rules::firstRefusal(fields, Years).isEmpty());
    }

    void receiptCheck_data() {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("code");
        const QString valid = test::receipt("1234567890");
        QString wrongDigit = valid;
        // Changes the character at index 10 by one, wrapping 9 to 0. The eleven-digit row shows
        // that the valid receipt is twelve characters long.
        wrongDigit[10] = wrongDigit[10] == '9' ? '0' : QChar(wrongDigit[10].unicode() + 1);
        QTest::newRow("valid") << valid << "";
        QTest::newRow("empty") << ""
                               << "";
        // All zeros is refused even though its check digits agree.
        QTest::newRow("all zeros although its digits are right") << "000000000000"
                                                                 << "000191";
        QTest::newRow("wrong first check digit") << wrongDigit << "000191";
        QTest::newRow("eleven digits") << valid.left(11) << "000191";
        QTest::newRow("a letter") << "12345678A0" + valid.right(2) << "000191";
    }
    void receiptCheck() {
        QFETCH(QString, receipt);
        QFETCH(QString, code);
        QCOMPARE(Rules::checkReceipt(receipt).code, code);
    }

    // A start other than 01/01, such as 15/03, gives information 000060, while 01/01 gives no
    // notice. The exclusion notice code depends only on the ticked state passed in.
    void noticesAreInformation() {
        QCOMPARE(Rules::periodStartNotice(startingOn(completeFields(), "1503")),
                 NewDeclarationMessage::information("000060"));
        QVERIFY(Rules::periodStartNotice(completeFields()).isEmpty());
        QCOMPARE(Rules::exclusionTickedNotice(false), NewDeclarationMessage::information("000080"));
        QCOMPARE(Rules::exclusionTickedNotice(true), NewDeclarationMessage::information("000090"));
        QCOMPARE(Rules::foreignAssetsNotice(), NewDeclarationMessage::information("000100"));
    }

    // Each row changes one thing in completeFields. In the lambdas, the comma operator chains
    // several assignments in one statement, and f.icms = f.stateAgreement = true sets both flags.
    void okEnabling_data() {
        QTest::addColumn<NewDeclarationFields>("fields");
        QTest::addColumn<bool>("enabled");

        const auto with = [](auto change) {
            NewDeclarationFields fields = completeFields();
            change(fields);
            return fields;
        };
        QTest::newRow("complete") << completeFields() << true;
        QTest::newRow("no CNPJ") << with([](auto& f) { f.cnpjEntry.clear(); }) << false;
        // Choosing 2005 needs an event and a real date. 00/00 counts as no date, as it also does
        // for the exclusion.
        QTest::newRow("2005 without event") << with([](auto& f) { f.specialSituation = true; }) << false;
        QTest::newRow("2005 with event and no date")
            << with([](auto& f) { f.specialSituation = true, f.event = "1"; }) << false;
        QTest::newRow("2005 with event on 00/00")
            << with([](auto& f) { f.specialSituation = true, f.event = "1", f.eventDate = "0000"; }) << false;
        QTest::newRow("2005 with event and date") << mergerOn("3006") << true;
        QTest::newRow("start not typed") << with([](auto& f) { f.periodStart.clear(); }) << false;
        QTest::newRow("start invalid") << with([](auto& f) { f.periodStart = "3102"; }) << false;
        QTest::newRow("start after the end") << startingOn(mergerOn("3006"), "0107") << false;
        QTest::newRow("exclusion without date") << with([](auto& f) { f.exclusion = true; }) << false;
        QTest::newRow("exclusion on 00/00") << excludedOn(completeFields(), "0000") << false;
        QTest::newRow("exclusion with date") << excludedOn(completeFields(), "3105") << true;
        // canConfirm also requires data the field checks leave alone: a typed start, a size
        // classification other than 0, a start month for each ticked convênio, and a receipt when
        // rectifying.
        QTest::newRow("no size classification") << with([](auto& f) { f.sizeClassification = "0"; }) << false;
        QTest::newRow("state convênio without month")
            << with([](auto& f) { f.icms = f.stateAgreement = true; }) << false;
        QTest::newRow("state convênio with month")
            << with([](auto& f) { f.icms = f.stateAgreement = true, f.stateAgreementStartMonth = "05"; })
            << true;
        QTest::newRow("municipal convênio without month")
            << with([](auto& f) { f.iss = f.municipalAgreement = true; }) << false;
        QTest::newRow("rectifying without receipt") << with([](auto& f) { f.rectifying = true; }) << false;
        QTest::newRow("rectifying with receipt")
            << with([](auto& f) { f.rectifying = true, f.receipt = test::receipt("1234567890"); }) << true;
    }
    void okEnabling() {
        QFETCH(NewDeclarationFields, fields);
        QFETCH(bool, enabled);
        QCOMPARE(Rules::canConfirm(fields, Years), enabled);
    }

    // The flags string holds one character per month, 1 for each month the period touches. The
    // limit month count works differently: a start on the first of a month counts that month
    // (01/03 gives 10), while a later day drops it (15/03 gives 9), though 02/12 still counts 1.
    // An earlier end from an exclusion or an event shortens the flags but leaves limitMonths at
    // 12.
    void periodAndLimits_data() {
        QTest::addColumn<NewDeclarationFields>("fields");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("firstMonth");
        QTest::addColumn<int>("lastMonth");
        QTest::addColumn<int>("limitMonths");

        QTest::newRow("whole year") << completeFields() << "0101"
                                    << "3112"
                                    << "111111111111" << 1 << 12 << 12;
        QTest::newRow("blank start counts from 01/01") << startingOn(completeFields(), "") << "0101"
                                                       << "3112"
                                                       << "111111111111" << 1 << 12 << 12;
        QTest::newRow("from 15/03") << startingOn(completeFields(), "1503") << "1503"
                                    << "3112"
                                    << "001111111111" << 3 << 12 << 9;
        QTest::newRow("from 01/03") << startingOn(completeFields(), "0103") << "0103"
                                    << "3112"
                                    << "001111111111" << 3 << 12 << 10;
        QTest::newRow("from 01/12") << startingOn(completeFields(), "0112") << "0112"
                                    << "3112"
                                    << "000000000001" << 12 << 12 << 1;
        QTest::newRow("from 02/12 still one month") << startingOn(completeFields(), "0212") << "0212"
                                                    << "3112"
                                                    << "000000000001" << 12 << 12 << 1;
        QTest::newRow("excluded on 31/05") << excludedOn(completeFields(), "3105") << "0101"
                                           << "3105"
                                           << "111110000000" << 1 << 5 << 12;
        QTest::newRow("merger on 30/06") << mergerOn("3006") << "0101"
                                         << "3006"
                                         << "111111000000" << 1 << 6 << 12;
        // The exclusion on 31/05 ends the period here, not the merger on 30/06.
        QTest::newRow("merger on 30/06, excluded on 31/05") << excludedOn(mergerOn("3006"), "3105") << "0101"
                                                            << "3105"
                                                            << "111110000000" << 1 << 5 << 12;
        // February is flagged but not counted for limits, because the start is 10/02: March to
        // December gives 10 months.
        QTest::newRow("from 10/02 to a merger on 20/09") << startingOn(mergerOn("2009"), "1002") << "1002"
                                                         << "2009"
                                                         << "011111111000" << 2 << 9 << 10;
    }
    void periodAndLimits() {
        QFETCH(NewDeclarationFields, fields);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, flags);
        QFETCH(int, firstMonth);
        QFETCH(int, lastMonth);
        QFETCH(int, limitMonths);

        const DeclarationContext profile = Rules::buildProfile(fields, Years);
        QCOMPARE(profile.periodStart.text(), start);
        QCOMPARE(profile.periodEnd.text(), end);
        QCOMPARE(profile.monthFlags.text(), flags);
        // monthsInPeriod must equal the number of ones in the flags.
        QCOMPARE(profile.monthsInPeriod, int(flags.count('1')));
        QCOMPARE(int(profile.firstMonth), firstMonth);
        QCOMPARE(int(profile.lastMonth), lastMonth);
        // Limits are in ten-thousandths: for 12 months, meLimit is 12 × 10000 × 10000 =
        // 1,200,000,000, that is 120000 whole units. The int product limitMonths * 100000 is at
        // most 1,200,000 before the qint64 unit widens it, so it fits an int.
        const qint64 unit = 10000; // ten-thousandths
        QCOMPARE(profile.meLimit, limitMonths * 10000 * unit);
        QCOMPARE(profile.eppLimit, limitMonths * 100000 * unit);
        QCOMPARE(profile.agreementLimit, limitMonths * 60000 * unit);
    }

    // Event fields left over from a 2005 choice must not reach a 2004 profile: situation and event
    // become 0 and the dates become all zeros. The typed root is expanded to the full head-office
    // CNPJ.
    void profileOf2004HasNoEventAndTheHeadOfficeCnpj() {
        NewDeclarationFields fields = completeFields();
        fields.event = "2"; // left from an earlier choice of 2005
        fields.eventDate = "3006";
        const DeclarationContext profile = Rules::buildProfile(fields, Years);
        QCOMPARE(profile.cnpj.text(), test::headOffice("11222333"));
        QCOMPARE(profile.situation.text(), QString("0"));
        QCOMPARE(profile.event.text(), QString("0"));
        QCOMPARE(profile.eventDate.text(), QString("00000000"));
        // The profile's taxationForm is 1 even though completeFields never sets one.
        QCOMPARE(profile.taxationForm.text(), QString("1"));
        QCOMPARE(profile.exclusionDate.text(), QString("0000"));
    }

    // The day and month typed get 2005 appended, so 3006 becomes 30062005.
    void profileOf2005TakesTheEventDateIn2005() {
        const DeclarationContext profile = Rules::buildProfile(mergerOn("3006"), Years);
        QCOMPARE(profile.situation.text(), QString("1"));
        QCOMPARE(profile.event.text(), QString("2"));
        QCOMPARE(profile.eventDate.text(), QString("30062005"));
    }

    // A state convênio without ICMS is cleared to flag 0, month 00 and limit 0. The municipal one
    // with ISS ticked keeps flag 1, month 03 and its unticked limit 0, giving 1030.
    void convenioWithoutItsTaxIsCleared() {
        NewDeclarationFields fields = completeFields();
        fields.stateAgreement = true; // ICMS not ticked
        fields.stateAgreementStartMonth = "05";
        fields.stateAgreementLimit = true;
        fields.iss = fields.municipalAgreement = true;
        fields.municipalAgreementStartMonth = "03";
        const DeclarationContext profile = Rules::buildProfile(fields, Years);
        QCOMPARE(profile.stateAgreement.text() + profile.stateAgreementStartMonth.text() +
                     profile.stateAgreementLimit.text(),
                 QString("0000"));
        QCOMPARE(profile.municipalAgreement.text() + profile.municipalAgreementStartMonth.text() +
                     profile.municipalAgreementLimit.text(),
                 QString("1030"));
    }

    // chooseYear(false) resets every field except the CNPJ entry, the rectifying flag and the
    // receipt, so the event, exclusion, ICMS and Refis values return to their defaults.
    void choosingTheYearClearsTheProfile() {
        NewDeclarationFields fields = excludedOn(mergerOn("3006"), "3105");
        fields.rectifying = true;
        fields.receipt = "123";
        fields.icms = fields.refis = true;
        fields.chooseYear(false);
        NewDeclarationFields expected;
        expected.cnpjEntry = completeFields().cnpjEntry;
        expected.rectifying = true;
        expected.receipt = "123";
        QCOMPARE(fields, expected);
    }
};

VORA_TEST_GUILESS_MAIN(TestNewDeclarationRules)
#include "tst_NewDeclarationRules.moc"
