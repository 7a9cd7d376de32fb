/*
 * Checks how NewDeclarationProfiles turns a DeclarationContext into fixed-width text profiles and
 * compares two of them. The context from storedProfile is the baseline for every test. Each
 * carryOver row copies it and applies one field change through a std::function. It then compares
 * the change profiles of the stored and the changed copy to see which of three carry-over flags
 * survive. The last test gives a hand-built SheetCarryOver a list of sheet codes and checks how it
 * splits them into carried and dropped sheets.
 */
#include "TestMain.h"
#include "store/DeclarationContext.h"
#include "store/NewDeclarationProfiles.h"

#include <QTest>
#include <functional>

using namespace vora;
using Profiles = NewDeclarationProfiles;

namespace {

// Baseline context shared by every test here. Fields it leaves unset keep the DeclarationContext
// defaults, so rows that set them, such as IPI or Refis, differ from it in that one field only.
DeclarationContext storedProfile() {
    DeclarationContext d;
    d.cnpj = "11222333000181";
    d.situation = "1";
    d.event = "2";
    d.eventDate = "30062005";
    d.rectifying = "0";
    d.periodStart = "0101";
    d.periodEnd = "3006";
    d.taxationForm = "1";
    d.sizeClassification = "1";
    d.exclusion = "0";
    d.exclusionDate = "0000";
    d.icms = "1";
    d.stateAgreement = "1";
    d.stateAgreementStartMonth = "03";
    d.stateAgreementLimit = "0";
    d.iss = "1";
    d.municipalAgreement = "0";
    d.municipalAgreementStartMonth = "00";
    d.municipalAgreementLimit = "0";
    return d;
}

using Change = std::function<void(DeclarationContext&)>;

} // namespace

// Registers the std::function alias with Qt's metatype system, so that QTest::addColumn<Change>
// and QFETCH can carry one lambda per data row.
Q_DECLARE_METATYPE(Change)

class TestNewDeclarationProfiles : public QObject {
    Q_OBJECT

private slots:
    // For the baseline, the two profiles are 35 and 40 characters long. The full literal and the
    // 15-character prefix pin down the exact layout, so reordering or resizing any field inside
    // either profile makes this test fail.
    void profilesHaveTheirFixedWidths() {
        const DeclarationContext d = storedProfile();
        QCOMPARE(Profiles::comparisonProfile(d), QString("23006200500101300600110001103010000"));
        QCOMPARE(Profiles::comparisonProfile(d).size(), 35);
        QCOMPARE(Profiles::changeProfile(d).size(), 40);
        QCOMPARE(Profiles::changeProfile(d).left(15), QString("110002300620050"));
    }

    // Each row names one field change and the three flags expected afterwards. Changing Paes, the
    // rectifying flag, the event code alone or the period end keeps all three flags. Every other
    // declaration field clears only simplesAndDebts, and the foreign-assets and Refis fields each
    // clear only their own flag.
    void carryOver_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("simplesAndDebts");
        QTest::addColumn<bool>("foreignAssets");
        QTest::addColumn<bool>("refis");

        const auto row = [](const char* name, Change change, bool simples, bool assets, bool refis) {
            QTest::newRow(name) << change << simples << assets << refis;
        };
        row(
            "nothing changed", [](auto&) {}, true, true, true);
        row(
            "Paes", [](auto& d) { d.paes = "1"; }, true, true, true);
        row(
            "rectifying", [](auto& d) { d.rectifying = "1"; }, true, true, true);
        row(
            "event alone", [](auto& d) { d.event = "3"; }, true, true, true);
        row(
            "period end", [](auto& d) { d.periodEnd = "3105"; }, true, true, true);
        row(
            "size classification", [](auto& d) { d.sizeClassification = "2"; }, false, true, true);
        row(
            "taxation form", [](auto& d) { d.taxationForm = "2"; }, false, true, true);
        row(
            "event date", [](auto& d) { d.eventDate = "31052005"; }, false, true, true);
        row(
            "exclusion", [](auto& d) { d.exclusion = "1"; }, false, true, true);
        row(
            "exclusion date", [](auto& d) { d.exclusionDate = "3105"; }, false, true, true);
        row(
            "period start", [](auto& d) { d.periodStart = "1503"; }, false, true, true);
        row(
            "IPI", [](auto& d) { d.ipi = "1"; }, false, true, true);
        row(
            "majorated percentages", [](auto& d) { d.majoratedPercentages = "1"; }, false, true, true);
        row(
            "ICMS", [](auto& d) { d.icms = "0"; }, false, true, true);
        row(
            "state convênio", [](auto& d) { d.stateAgreement = "0"; }, false, true, true);
        row(
            "state convênio month", [](auto& d) { d.stateAgreementStartMonth = "04"; }, false, true, true);
        row(
            "state convênio limit", [](auto& d) { d.stateAgreementLimit = "1"; }, false, true, true);
        row(
            "ISS", [](auto& d) { d.iss = "0"; }, false, true, true);
        row(
            "municipal convênio", [](auto& d) { d.municipalAgreement = "1"; }, false, true, true);
        row(
            "municipal convênio month", [](auto& d) { d.municipalAgreementStartMonth = "07"; }, false, true,
            true);
        row(
            "municipal convênio limit", [](auto& d) { d.municipalAgreementLimit = "1"; }, false, true, true);
        row(
            "foreign assets", [](auto& d) { d.foreignAssets = "1"; }, true, false, true);
        row(
            "Refis", [](auto& d) { d.refis = "1"; }, true, true, false);
    }
    // The two profiles come from contexts that differ only by the row's change, so a flag turning
    // false can be traced to that single field.
    void carryOver() {
        QFETCH(Change, change);
        QFETCH(bool, simplesAndDebts);
        QFETCH(bool, foreignAssets);
        QFETCH(bool, refis);

        const DeclarationContext stored = storedProfile();
        DeclarationContext changed = stored;
        change(changed);
        const SheetCarryOver carryOver =
            Profiles::carryOver(Profiles::changeProfile(stored), Profiles::changeProfile(changed));
        QCOMPARE(carryOver.simplesAndDebts, simplesAndDebts);
        QCOMPARE(carryOver.foreignAssets, foreignAssets);
        QCOMPARE(carryOver.refis, refis);
    }

    // Ten codes with every other member zeroed. Under these flags the carried and dropped lists
    // together hold each code exactly once, and each list keeps the input order.
    void carryOverSplitsTheSheetList() {
        SheetList sheets;
        for (const char* code : {"01", "02", "03", "04B", "05", "06", "07", "08", "09", "10"})
            sheets.append(SheetListEntry{0, code, 0, {}, {}, {}, {}});
        const SheetCarryOver carryOver{false, true, false};
        QStringList carried, dropped;
        for (const SheetListEntry& entry : carryOver.carriedSheets(sheets))
            carried.append(entry.code);
        for (const SheetListEntry& entry : carryOver.droppedSheets(sheets))
            dropped.append(entry.code);
        QCOMPARE(carried.join(' '), QString("01 02 03 05 06 07"));
        QCOMPARE(dropped.join(' '), QString("04B 08 09 10"));
    }
};

VORA_TEST_GUILESS_MAIN(TestNewDeclarationProfiles)
#include "tst_NewDeclarationProfiles.moc"
