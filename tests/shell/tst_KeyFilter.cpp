/*
 * Tests the filtering of typed input. filterTypedCharacter takes a character, a domain string and
 * flags for decimals and minus, and returns the character to insert or a null QChar to refuse it.
 * Filtra_Tecla does the same for a numeric key code passed by reference and sets it to 0 when
 * refused. The Windows-1252 conversion helpers are checked alongside.
 */
#include "TestMain.h"
#include "shell/KeyFilter.h"

#include <QTest>

using namespace vora;

class TestKeyFilter : public QObject {
    Q_OBJECT

private slots:
    // An empty expectation means the key is refused.
    void filtersTypedCharacters_data() {
        // In these rows domain '1' takes digits and separators, '2' free text, '3' alphanumerics
        // and '4' e-mail characters; any other value, even the empty string, lets everything
        // through.
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numeric digit") << "1" << false << false << "7"
                                       << "7";
        QTest::newRow("numeric blank") << "1" << false << false << " "
                                       << " ";
        // With decimals allowed a typed point is turned into a comma, so the field only ever
        // receives commas as separators.
        QTest::newRow("numeric point becomes comma") << "1" << true << false << "."
                                                     << ",";
        QTest::newRow("numeric comma") << "1" << true << false << ","
                                       << ",";
        // The separators depend only on the decimals flag: the 'comma without decimals' row sets
        // minus and is still refused, and minus needs its own flag even when decimals is on.
        QTest::newRow("numeric point without decimals") << "1" << false << false << "."
                                                        << "";
        QTest::newRow("numeric comma without decimals") << "1" << false << true << ","
                                                        << "";
        QTest::newRow("numeric minus") << "1" << false << true << "-"
                                       << "-";
        QTest::newRow("numeric minus refused") << "1" << true << false << "-"
                                               << "";
        QTest::newRow("numeric letter") << "1" << true << true << "a"
                                        << "";
        // Free text keeps letters and the ampersand, but refuses the asterisk, percent sign,
        // underscore, bracket and brace.
        QTest::newRow("free text letter") << "2" << false << false << "a"
                                          << "a";
        QTest::newRow("free text asterisk") << "2" << false << false << "*"
                                            << "";
        QTest::newRow("free text percent") << "2" << false << false << "%"
                                           << "";
        QTest::newRow("free text ampersand") << "2" << false << false << "&"
                                             << "&";
        QTest::newRow("free text underscore") << "2" << false << false << "_"
                                              << "";
        QTest::newRow("free text bracket") << "2" << false << false << "["
                                           << "";
        QTest::newRow("free text brace") << "2" << false << false << "{"
                                         << "";
        // Portuguese accented letters pass; ñ, Ñ, ß, ÿ and € are refused although Windows-1252 has
        // them, and ł, which it lacks, is refused too.
        QTest::newRow("free text c cedilla") << "2" << false << false << "ç"
                                             << "ç";
        QTest::newRow("free text C cedilla") << "2" << false << false << "Ç"
                                             << "Ç";
        QTest::newRow("free text a tilde") << "2" << false << false << "ã"
                                           << "ã";
        QTest::newRow("free text E acute") << "2" << false << false << "É"
                                           << "É";
        QTest::newRow("free text o circumflex") << "2" << false << false << "ô"
                                                << "ô";
        QTest::newRow("free text n tilde") << "2" << false << false << "ñ"
                                           << "";
        QTest::newRow("free text N tilde") << "2" << false << false << "Ñ"
                                           << "";
        QTest::newRow("free text sharp s") << "2" << false << false << "ß"
                                           << "";
        QTest::newRow("free text y diaeresis") << "2" << false << false << "ÿ"
                                               << "";
        QTest::newRow("free text euro") << "2" << false << false << "€"
                                        << "";
        QTest::newRow("free text outside cp1252") << "2" << false << false << "ł"
                                                  << "";
        // Lower case is kept as typed, and accented letters and the hyphen are refused here
        // although free text takes accents.
        QTest::newRow("alphanumeric lower case kept") << "3" << false << false << "b"
                                                      << "b";
        QTest::newRow("alphanumeric digit") << "3" << false << false << "0"
                                            << "0";
        QTest::newRow("alphanumeric accent") << "3" << false << false << "é"
                                             << "";
        QTest::newRow("alphanumeric hyphen") << "3" << false << false << "-"
                                             << "";
        // The at sign, underscore and point pass for e-mail, while the exclamation mark doesn't.
        QTest::newRow("e-mail at") << "4" << false << false << "@"
                                   << "@";
        QTest::newRow("e-mail underscore") << "4" << false << false << "_"
                                           << "_";
        QTest::newRow("e-mail point") << "4" << false << false << "."
                                      << ".";
        QTest::newRow("e-mail exclamation") << "4" << false << false << "!"
                                            << "";
        QTest::newRow("other domain takes everything") << "9" << false << false << "*"
                                                       << "*";
        QTest::newRow("other domain outside cp1252") << "" << false << false << "ł"
                                                     << "ł";
    }
    void filtersTypedCharacters() {
        QFETCH(QString, domain);
        QFETCH(bool, decimals);
        QFETCH(bool, minus);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const QChar result = filterTypedCharacter(typed.at(0), domain, decimals, minus);
        // A null result means refusal and is compared as the empty expectation.
        QCOMPARE(result.isNull() ? QString() : QString(result), expected);
    }

    void filtersKeyCodes_data() {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // Backspace (8) survives in every domain tried, while tab, enter, delete and the double
        // quote are set to 0 in free text or alphanumeric fields.
        QTest::newRow("backspace numeric") << "1" << 8 << 8;
        QTest::newRow("backspace free text") << "2" << 8 << 8;
        QTest::newRow("backspace e-mail") << "4" << 8 << 8;
        QTest::newRow("tab free text") << "2" << 9 << 0;
        QTest::newRow("enter alphanumeric") << "3" << 13 << 0;
        QTest::newRow("delete free text") << "2" << 127 << 0;
        QTest::newRow("quote free text") << "2" << 34 << 0;
        // In free text the apostrophe 39 passes though the double quote 34 doesn't, and of the
        // codes above 127 these rows keep 192 and 252 but clear 215.
        QTest::newRow("apostrophe free text") << "2" << 39 << 39;
        QTest::newRow("a grave free text") << "2" << 192 << 192;
        QTest::newRow("u diaeresis free text") << "2" << 252 << 252;
        QTest::newRow("multiplication free text") << "2" << 215 << 0;
    }
    void filtersKeyCodes() {
        QFETCH(QString, domain);
        QFETCH(int, key);
        QFETCH(int, expected);
        // Both flags are true, so only the domain and the key decide the result.
        Filtra_Tecla(key, domain, true, true);
        QCOMPARE(key, expected);
    }

    void convertsWindows1252Codes() {
        // cp1252Code answers -1 for a character with no Windows-1252 code, and fromCp1252Code
        // returns a null QChar for a code above 255; 128 maps to the euro sign both ways, where
        // Windows-1252 places it.
        QCOMPARE(cp1252Code(QChar(u'ç')), 231);
        QCOMPARE(cp1252Code(QChar(u'€')), 128);
        QCOMPARE(cp1252Code(QChar(u'A')), 65);
        QCOMPARE(cp1252Code(QChar(u'ł')), -1);
        QCOMPARE(fromCp1252Code(241), QChar(u'ñ'));
        QCOMPARE(fromCp1252Code(128), QChar(u'€'));
        QVERIFY(fromCp1252Code(300).isNull());
    }
};

VORA_TEST_GUILESS_MAIN(TestKeyFilter)
#include "tst_KeyFilter.moc"
