/*
 * Tests ListSearch, which takes a list of strings and returns the index of the entry that matches
 * the typed text, or -1 when none does. Matching ignores case and accents and starts at the
 * beginning of an entry or of one of its words.
 */
#include "TestMain.h"
#include "shell/TextSearch.h"

#include <QTest>

using namespace vora;

namespace {

// Municipalities of a UF as the list holds them, ordered by name as the store orders them.
const QStringList kMunicipalities{"Sabino", "Santos", "São Bernardo do Campo", "São Paulo",
                                  "Águas de Lindóia"};

} // namespace

class TestListSearch : public QObject {
    Q_OBJECT

private slots:
    void findsWhatIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        // 'SAO' passes Sabino and Santos to the first São entry at 2, 'sa' stops at Sabino, 0,
        // because its beginning matches, and 'ulo' lies mid-word and finds nothing.
        QTest::newRow("capitals without the accent") << "SAO" << 2;
        QTest::newRow("the next word") << "sao p" << 3;
        QTest::newRow("a word inside") << "paulo" << 3;
        QTest::newRow("the beginning before a word inside") << "sa" << 0;
        QTest::newRow("an accented first letter") << "aguas" << 4;
        QTest::newRow("the accent typed") << "São P" << 3;
        QTest::newRow("not the middle of a word") << "ulo" << -1;
        QTest::newRow("nothing") << "xyz" << -1;
        QTest::newRow("blank") << " " << -1;
    }
    void findsWhatIsTyped() {
        QFETCH(QString, typed);
        QTEST(ListSearch(kMunicipalities).find(typed), "found");
    }

    void findsACodeOrAWordOfADescription() {
        const ListSearch activities({"52.12-4 - Comércio varejista, com área de venda entre 300 e 5000 "
                                     "metros quadrados - supermercados",
                                     "5212400 - Comércio varejista - supermercados"});
        // '5212400' finds the second entry by its leading code, while 'SUPERMERC' starts a later
        // word of both entries and returns the first, 0.
        QCOMPARE(activities.find("5212400"), 1);
        QCOMPARE(activities.find("SUPERMERC"), 0);
    }
};

VORA_TEST_GUILESS_MAIN(TestListSearch)
#include "tst_ListSearch.moc"
