/*
 * Tests how the new-declaration search ranks the stored declarations of a CNPJ against the profile
 * of a declaration about to be created. A table-driven test feeds Search::classify hand-written
 * candidate lists and checks both the result code and the key it picks. Two fixture tests go
 * through the database: one checks which stored rows Search::candidates returns and in what order,
 * the other that a created and completed declaration is found again with the profile it was built
 * from. Candidate profiles come from NewDeclarationProfiles::comparisonProfile, so the tests
 * follow whatever that function yields.
 */
#include "NewDeclarationFixture.h"
#include "TestMain.h"
#include "store/DeclarationContext.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationProfiles.h"
#include "store/NewDeclarationRules.h"
#include "store/NewDeclarationSearch.h"
#include "store/NewDeclarationStore.h"

#include <QTest>

using namespace vora;
using Search = NewDeclarationSearch;

namespace {

// The CNPJ of every candidate. The results test passes it as the open declaration's CNPJ only when
// openHasTheCnpj is true, and another number otherwise.
const QString Cnpj = "11222333000181";

// Base profile: situation "0", not rectifying, period "0101" to "3112". The results test
// overwrites only rectifying.
DeclarationContext originalOf2004() {
    DeclarationContext profile;
    profile.cnpj = Cnpj;
    profile.situation = "0";
    profile.rectifying = "0";
    profile.periodStart = "0101";
    profile.periodEnd = "3112";
    return profile;
}

// Candidates written "key:situation:rectifying:profile", the profile "=" (the same as the new
// one) or "x" (another), separated by commas, in the search's order.
QList<Search::Candidate> candidatesOf(const QString& text, const DeclarationContext& profile) {
    QList<Search::Candidate> candidates;
    // SkipEmptyParts makes an empty text give no candidates, which is what the "0 new CNPJ" row
    // relies on.
    for (const QString& item : text.split(',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(':');
        // An "x" candidate gets this comparison profile with "9" put in place of its first
        // character. For example, "4:1:0:=" gives key 4, situation "1", rectifying "0" and exactly
        // the comparison profile.
        const QString comparison = NewDeclarationProfiles::comparisonProfile(profile);
        candidates.append({parts[0].toInt(), parts[1], parts[2],
                           parts[3] == "=" ? comparison : QString(comparison).replace(0, 1, "9")});
    }
    return candidates;
}

} // namespace

class TestNewDeclarationSearch : public QObject {
    Q_OBJECT

private slots:
    // Codes read from the rows: 0 when nothing is found and 1 when only situation "1" candidates
    // exist. 2 and 3 cover an open declaration with a candidate of the other rectifying flag, 4
    // and 5 the same without it open, 6 to 9 the same pairs for a candidate of the same flag. In
    // each pair the lower code means the same profile.
    void results_data() {
        QTest::addColumn<QString>("candidates");
        QTest::addColumn<QString>("rectifying");
        QTest::addColumn<bool>("openHasTheCnpj");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("foundKey");

        QTest::newRow("0 new CNPJ") << ""
                                    << "0" << false << 0 << 0;
        QTest::newRow("1 only in the other year") << "4:1:0:=,5:1:1:x"
                                                  << "0" << false << 1 << 4;
        QTest::newRow("1 also when it is open") << "4:1:0:="
                                                << "0" << true << 1 << 4;
        QTest::newRow("2 open, other type, same profile") << "3:0:1:="
                                                          << "0" << true << 2 << 3;
        QTest::newRow("3 open, other type, other profile") << "3:0:1:x"
                                                           << "0" << true << 3 << 3;
        QTest::newRow("4 other type, same profile") << "3:0:1:="
                                                    << "0" << false << 4 << 3;
        QTest::newRow("5 other type, other profile") << "3:0:1:x"
                                                     << "0" << false << 5 << 3;
        QTest::newRow("6 open, same type, same profile") << "2:0:0:="
                                                         << "0" << true << 6 << 2;
        QTest::newRow("7 open, same type, other profile") << "2:0:0:x"
                                                          << "0" << true << 7 << 2;
        QTest::newRow("8 same type, same profile") << "2:0:0:="
                                                   << "0" << false << 8 << 2;
        QTest::newRow("9 same type, other profile") << "2:0:0:x"
                                                    << "0" << false << 9 << 2;
        // Key 1 is of the other type and key 3 of situation "1". The same-type key 2 still
        // decides, with code 8, so a same-type candidate takes precedence regardless of its
        // position.
        QTest::newRow("same type wins over other type and year") << "1:0:1:=,2:0:0:=,3:1:0:="
                                                                 << "0" << false << 8 << 2;
        // Key 6 matches the profile, but key 2 comes first with another profile and gives 9. Later
        // same-type candidates are not consulted.
        QTest::newRow("the first of the same type decides") << "2:0:0:x,6:0:0:="
                                                            << "0" << false << 9 << 2;
        // With the new profile rectifying, an original candidate ("0") counts as the other type.
        QTest::newRow("rectifying profile finds the original as other type") << "2:0:0:="
                                                                             << "1" << false << 4 << 2;
        QTest::newRow("rectifying profile finds its own type") << "2:0:0:x,3:0:1:="
                                                               << "1" << false << 8 << 3;
    }
    // rectifying is set before candidatesOf runs, so "=" candidates take the comparison profile of
    // the rectifying profile actually searched with.
    void results() {
        QFETCH(QString, candidates);
        QFETCH(QString, rectifying);
        QFETCH(bool, openHasTheCnpj);
        QFETCH(int, result);
        QFETCH(int, foundKey);

        DeclarationContext profile = originalOf2004();
        profile.rectifying = rectifying;
        const Search::Outcome outcome = Search::classify(candidatesOf(candidates, profile), profile,
                                                         openHasTheCnpj ? Cnpj : "99888777000166");
        QCOMPARE(outcome.result, result);
        QCOMPARE(outcome.foundKey, foundKey);
    }

    // Of the five rows only the situation "1" row and the listable one should come back. The two
    // rows with In_Operacao set and the row of another CNPJ are left out.
    void storedDeclarationsInAnOperationAreNotFound() {
        test::SessionFixture f;
        f.data.insertDeclaration({{"Nu_CNPJ", Cnpj}, {"In_SituacaoDeclaracao", "1"}});
        const int listable = f.data.insertDeclaration({{"Nu_CNPJ", Cnpj}, {"In_Retificadora", "1"}});
        // This row points at listable through In_Decla_Excluida, yet listable is still expected
        // among the candidates.
        f.data.insertDeclaration({{"Nu_CNPJ", Cnpj}, {"In_Operacao", 7}, {"In_Decla_Excluida", listable}});
        f.data.insertDeclaration({{"Nu_CNPJ", Cnpj}, {"In_Operacao", 1}});
        f.data.insertDeclaration({{"Nu_CNPJ", "99888777000166"}});

        const QList<Search::Candidate> candidates = Search::candidates(f.db(), Cnpj);
        QCOMPARE(candidates.size(), 2);
        // listable was inserted second but comes first, because candidates of situation "0" are
        // ordered ahead.
        QCOMPARE(candidates[0].key, listable); // situation 0 first
        QCOMPARE(candidates[1].situation, QString("1"));
        // Only the listable original is of the same year; its stored profile is not the new one.
        QCOMPARE(Search::search(f.db(), originalOf2004(), {}), (Search::Outcome{5, listable}));
    }

    // A rectifying declaration with many options is created, completed, then searched with the
    // same profile. The search must report 8 (same type, same profile) for the created key, and
    // the stored changeProfile must equal the one built from the fields.
    void aCreatedDeclarationHasTheProfileItWasCreatedWith() {
        test::SessionFixture f;
        NewDeclarationFields fields;
        fields.cnpjEntry = test::cnpjEntry("11222333");
        fields.periodStart = "1503";
        fields.sizeClassification = "2";
        fields.exclusion = true;
        fields.exclusionDate = "3010";
        fields.icms = fields.stateAgreement = fields.stateAgreementLimit = true;
        fields.stateAgreementStartMonth = "05";
        fields.rectifying = true;
        fields.receipt = test::receipt("1234567890");
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const NewDeclarationStore store(f.db(), f.session.dictionary());
        const int key = store.create(profile).context.key;
        // Completion comes before the search, since until then the declaration is stored but not
        // listed.
        store.complete(key);

        const Search::Outcome outcome = Search::search(f.db(), profile, {});
        QCOMPARE(outcome.result, 8);
        QCOMPARE(outcome.foundKey, key);
        DeclarationContext stored;
        stored.loadByKey(f.db(), key);
        QCOMPARE(NewDeclarationProfiles::changeProfile(stored),
                 NewDeclarationProfiles::changeProfile(profile));
    }
};

VORA_TEST_GUILESS_MAIN(TestNewDeclarationSearch)
#include "tst_NewDeclarationSearch.moc"
