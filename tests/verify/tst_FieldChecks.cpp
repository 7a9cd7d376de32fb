/*
 * Table-driven tests of the declaration's field checks, from blank trimming and content classes
 * through check digits, identity numbers, dates, federative units and process numbers. Most tests
 * pair a _data slot that lists named rows with a slot that fetches one row and compares the
 * function's result. buildTarvoNumber builds valid and deliberately broken Tarvo numbers with
 * Calcula_DV11 itself, so the Tarvo checks are tested against the digit function rather than fixed
 * literals. The federative unit tests each open a fresh store in a temporary data folder.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/Database.h"
#include "verify/FieldChecks.h"

#include <QTest>

using namespace vora;

namespace {

// A valid CNPJ by cnpj_data; its first eight digits are the base that Tarvo numbers are bound to,
// and the whole of it is the declarant given to Critica_Processo_Tipo.
const QString declarantCnpj = QStringLiteral("12345678000195");

// Builds a 24-digit Tarvo request number with Calcula_DV11:
//   positions 1 to 10   free digits, also part of the binding composite
//   positions 11 to 16  free digits
//   position 17, 18     the kind markers under test
//   positions 19, 20    free digits
//   positions 21, 22    binding digits: the check digits (19, 9) and (20, 9) of the composite
//                       base CNPJ (8) + positions 1 to 10, each computed over what precedes it
//   positions 23, 24    the number's own check digits (23, 9) and (24, 9)
// A bindingShift other than 0 replaces the first binding digit by another one, so the number is
// well formed but bound to nobody.
QString buildTarvoNumber(const QString& baseCnpj, QChar position17 = u'1', QChar position18 = u'7',
                         int bindingShift = 0) {
    const QString first10 = QStringLiteral("9876543210");
    QString composite = baseCnpj + first10;
    composite += Calcula_DV11(composite, 19, 9);
    composite += Calcula_DV11(composite, 20, 9);
    QString binding = composite.right(2);
    // Adding bindingShift modulo 10 keeps the result a digit: a binding digit of 8 shifted by 1
    // gives 9, and 9 gives 0, so a shift of 1 always changes it.
    binding[0] = QChar(u'0' + (binding.at(0).digitValue() + bindingShift) % 10);

    // Ten, six, one, one, two and two characters make 22, so the number's own check digits fall at
    // positions 23 and 24; they are computed after the binding digits, so a shifted binding still
    // gives a number whose own digits are right.
    QString number =
        first10 + QStringLiteral("123456") + position17 + position18 + QStringLiteral("45") + binding;
    number += Calcula_DV11(number, 23, 9);
    number += Calcula_DV11(number, 24, 9);
    return number;
}

// Positions are 1-based to match the check functions, and the text is taken by value so the
// caller's string stays as it was.
QString withCharAt(QString text, int position, QChar c) {
    text[position - 1] = c;
    return text;
}

} // namespace

class TestFieldChecks : public QObject {
    Q_OBJECT

private slots:
    void trimsOnlySpaces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("both ends") << "  ab c  "
                                   << "ab c";
        QTest::newRow("only blanks") << "   "
                                     << "";
        // Only the space character is trimmed: a leading tab or a trailing newline ends the trim
        // at that side, while spaces outside a tab are still removed.
        QTest::newRow("tab is kept") << "\tab \n"
                                     << "\tab \n";
        QTest::newRow("tab inside blanks") << " \tab "
                                           << "\tab";
    }
    void trimsOnlySpaces() {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimBlanks(text), trimmed);
        // Tamanho_Aparado must give the length of the space-trimmed text, so 0 for blanks only.
        QCOMPARE(Tamanho_Aparado(text), trimmed.size());
    }

    void contentClass_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // The classes as these rows fix them: 0 nothing or a lone minus, 1 digits only, 2 digits
        // mixed with letters or blanks, 3 letters with blanks or a leading minus, 4 any other
        // character, including a later minus, a comma or an accented letter, 5 blanks only, 6 a
        // leading minus and then digits.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("lone minus") << "-" << 0;
        QTest::newRow("digits") << "123" << 1;
        QTest::newRow("letters and blank with digit") << "ABC 1" << 2;
        QTest::newRow("digits inside blanks") << " 12 " << 2;
        QTest::newRow("signed digits with letter") << "-12A" << 2;
        QTest::newRow("letters") << "abc" << 3;
        QTest::newRow("letters with blank") << "A B" << 3;
        QTest::newRow("signed letters") << "-ABC" << 3;
        QTest::newRow("minus inside") << "1-23" << 4;
        QTest::newRow("second minus") << "--1" << 4;
        QTest::newRow("decimal comma") << "12,5" << 4;
        QTest::newRow("accented letters") << QString::fromUtf8("Ação") << 4;
        QTest::newRow("blanks only") << "   " << 5;
        QTest::newRow("signed digits") << "-123" << 6;
    }
    void contentClass() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(Tipo_Conteudo(text), expected);
    }

    // The computed digit is accepted by Confere_DV11 and every other digit is refused.
    void computedCheckDigitIsTheOnlyOneAccepted_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("maxWeight");
        QTest::addColumn<QString>("digit");
        // Weights run from 2 at the rightmost prefix character up to maxWeight and then start
        // again at 2. For 123456780001 the sum is 222, the remainder modulo 11 is 2, and 11 minus
        // 2 gives the digit 9.
        QTest::newRow("CNPJ first") << "123456780001" << 13 << 9 << "9";
        QTest::newRow("CNPJ second") << "1234567800019" << 14 << 9 << "5";
        // For 123456789 with weights 10 down to 2 the sum is 210 and the remainder 1, so 11 minus
        // 1 is 10, which is written as 0; a remainder of 0 gives 11, also written as 0.
        QTest::newRow("CPF first, ten written as 0") << "123456789" << 10 << 10 << "0";
        QTest::newRow("CPF second") << "1234567890" << 11 << 11 << "9";
        QTest::newRow("all zeros, eleven written as 0") << "000000000" << 10 << 10 << "0";
        QTest::newRow("receipt first") << "2005123456" << 11 << 9 << "9";
        QTest::newRow("receipt second") << "20051234569" << 12 << 9 << "7";
        QTest::newRow("weights restart three times") << "3141592653589793238462" << 23 << 9 << "1";
        // For 1A3 the letter weighs nothing: 3 times 2 plus 1 times 4 is 10, remainder 10, so the
        // digit is 1.
        QTest::newRow("non-digits count as 0") << "1A3" << 4 << 9 << "1";
    }
    void computedCheckDigitIsTheOnlyOneAccepted() {
        QFETCH(QString, prefix);
        QFETCH(int, position);
        QFETCH(int, maxWeight);
        QFETCH(QString, digit);
        QCOMPARE(Calcula_DV11(prefix, position, maxWeight), digit);
        // Each of the ten digits is appended in turn, so Confere_DV11 must accept exactly the
        // computed one.
        for (char candidate = '0'; candidate <= '9'; ++candidate) {
            const QString text = prefix + QLatin1Char(candidate);
            QCOMPARE(Confere_DV11(text, position, maxWeight), QString(QLatin1Char(candidate)) == digit);
        }
    }

    void cnpj_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "12345678000195" << true;
        QTest::newRow("other valid") << "11222333000181" << true;
        // Blanks around the number are ignored, but a blank inside it is refused.
        QTest::newRow("surrounding blanks") << " 12345678000195  " << true;
        // Right check digits are not enough: a branch part of 0000 is refused.
        QTest::newRow("branch 0000 with right digits") << "12345678000004" << false;
        QTest::newRow("first digit wrong") << "12345678000185" << false;
        QTest::newRow("second digit wrong") << "12345678000194" << false;
        QTest::newRow("13 digits") << "1234567800019" << false;
        QTest::newRow("15 digits") << "123456780001950" << false;
        QTest::newRow("inner blank") << "1234567 000195" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("valid with a 0") << "10222333000119" << true;
        // Calcula_DV11 weighs a non-digit as 0, so these texts have the same check digits as the
        // valid row above; the CNPJ check must refuse them on their characters alone.
        QTest::newRow("letter in place of a 0") << "1X222333000119" << false;
        QTest::newRow("punctuation in place of a 0") << "1-222333000119" << false;
    }
    void cnpj() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Critica_CNPJ(text), valid);
    }

    void cpf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "12345678909" << true;
        // Repeated digits pass when the digits check out, and only all zeros is refused, with or
        // without blanks around it.
        QTest::newRow("repeated ones") << "11111111111" << true;
        QTest::newRow("surrounding blanks") << " 12345678909 " << true;
        QTest::newRow("all zeros") << "00000000000" << false;
        QTest::newRow("all zeros with trailing blank") << "00000000000 " << false;
        QTest::newRow("first digit wrong") << "12345678919" << false;
        QTest::newRow("second digit wrong") << "12345678908" << false;
        QTest::newRow("10 digits") << "1234567890" << false;
        QTest::newRow("12 digits") << "123456789090" << false;
        QTest::newRow("inner blank") << "1234 678909" << false;
        QTest::newRow("valid with a 0") << "10234567880" << true;
        // As with the CNPJ, a letter in place of a 0 is refused although it would leave the check
        // digits unchanged.
        QTest::newRow("letter in place of a 0") << "1O234567880" << false;
    }
    void cpf() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Critica_CPF(text), valid);
    }

    // Only the two check digits: all zeros passes here although Critica_CPF refuses it.
    void cpfCheckDigitsAlone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "12345678909" << true;
        QTest::newRow("all zeros") << "00000000000" << true;
        QTest::newRow("second digit wrong") << "12345678900" << false;
    }
    void cpfCheckDigitsAlone() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Confere_DV_CPF(text), valid);
    }

    void date_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("29 Feb 2004") << "29022004" << true;
        // A year leaps whenever it is divisible by four, with no century rule, so 29 Feb 1900 is
        // accepted.
        QTest::newRow("29 Feb 1900, every fourth year leaps") << "29021900" << true;
        QTest::newRow("29 Feb 2005") << "29022005" << false;
        QTest::newRow("28 Feb 2005") << "28022005" << true;
        QTest::newRow("31 Apr 2004") << "31042004" << false;
        QTest::newRow("30 Apr 2004") << "30042004" << true;
        QTest::newRow("31 Dec 2004") << "31122004" << true;
        QTest::newRow("day 32") << "32012004" << false;
        QTest::newRow("day 0") << "00012004" << false;
        QTest::newRow("month 13") << "01132004" << false;
        QTest::newRow("month 0") << "01002004" << false;
        QTest::newRow("eight zeros") << "00000000" << false;
        QTest::newRow("year 0000") << "01010000" << false;
        QTest::newRow("letter") << "2902200a" << false;
        QTest::newRow("signed") << "-1012004" << false;
        QTest::newRow("blank inside") << "0101 2004" << false;
        // Unlike the CPF and CNPJ checks, a leading blank makes the date invalid.
        QTest::newRow("leading blank") << " 010105" << false;
        // Only eight or six digits are accepted; a six-digit date with year 00 passes and still
        // leaps, so 290200 is valid and 290201 is not.
        QTest::newRow("six digits") << "010105" << true;
        QTest::newRow("six digits, year 00 accepted") << "010100" << true;
        QTest::newRow("six digits, 29 Feb 1900") << "290200" << true;
        QTest::newRow("six digits, 29 Feb 1901") << "290201" << false;
        QTest::newRow("seven digits") << "0101200" << false;
        QTest::newRow("nine digits") << "010120040" << false;
        QTest::newRow("five digits") << "01012" << false;
        QTest::newRow("empty") << "" << false;
    }
    void date() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Critica_Data(text), valid);
    }

    // expected: 0 equal, 1 first later, 2 first earlier; an invalid QVariant for no result.
    void compareDates_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("separators");
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        QTest::newRow("year end before new year") << "31122004"
                                                  << "01012005" << 8 << 0 << QVariant(2);
        QTest::newRow("new year after year end") << "01012005"
                                                 << "31122004" << 8 << 0 << QVariant(1);
        QTest::newRow("equal") << "15062004"
                               << "15062004" << 8 << 0 << QVariant(0);
        QTest::newRow("month outweighs day") << "01022004"
                                             << "31012004" << 8 << 0 << QVariant(1);
        // With separators flag 1 each part is followed by one extra character of any kind, and six
        // digits means a two-digit year.
        QTest::newRow("with separators") << "31/12/2004"
                                         << "01/01/2005" << 8 << 1 << QVariant(2);
        QTest::newRow("any separator") << "01-01-2005"
                                       << "31.12.2004" << 8 << 1 << QVariant(1);
        QTest::newRow("six digits") << "311204"
                                    << "010105" << 6 << 0 << QVariant(2);
        QTest::newRow("six digits with separators") << "31/12/04"
                                                    << "01/01/05" << 6 << 1 << QVariant(2);
        QTest::newRow("surrounding blanks") << " 31122004"
                                            << "01012005 " << 8 << 0 << QVariant(2);
        // No result comes back when the trimmed lengths differ, when a date is empty or blank, for
        // 7 digits or for a separators flag of 2.
        QTest::newRow("different lengths") << "31122004"
                                           << "010105" << 8 << 0 << none;
        QTest::newRow("empty first") << ""
                                     << "01012005" << 8 << 0 << none;
        QTest::newRow("empty second") << "01012005"
                                      << "" << 8 << 0 << none;
        QTest::newRow("blanks only") << "  "
                                     << "  " << 8 << 0 << none;
        QTest::newRow("seven digits") << "31122004"
                                      << "01012005" << 7 << 0 << none;
        QTest::newRow("separators flag 2") << "31122004"
                                           << "01012005" << 8 << 2 << none;
    }
    void compareDates() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, digits);
        QFETCH(int, separators);
        QFETCH(QVariant, expected);
        const std::optional<int> result = Compara_Datas(first, second, digits, separators);
        QCOMPARE(result.has_value(), expected.isValid());
        // The value is compared only when a result exists, after checking that one exists exactly
        // when the row gave a valid QVariant.
        if (result)
            QCOMPARE(*result, expected.toInt());
    }

    void federativeUnit_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("exists");
        QTest::newRow("SP") << "SP" << true;
        QTest::newRow("AC") << "AC" << true;
        QTest::newRow("XX") << "XX" << false;
        QTest::newRow("empty") << "" << false;
        // A quote or an injected condition in the code must give false rather than an error or a
        // match.
        QTest::newRow("quote") << "S'" << false;
        QTest::newRow("injection") << "XX' OR '1'='1" << false;
    }
    void federativeUnit() {
        QFETCH(QString, code);
        QFETCH(bool, exists);
        // Each row opens a fresh temporary data folder with its own store.
        test::TempDataFolder data;
        QVERIFY(data.isValid());
        QCOMPARE(Existe_UF(data.database(), code), exists);
    }

    void federativeUnitStoreFailureReachesCaller() {
        test::TempDataFolder data;
        QVERIFY(data.isValid());
        // Closing the store makes the lookup fail, and the DatabaseError must reach the caller
        // instead of turning into false.
        data.database().close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Existe_UF(data.database(), "SP"));
    }

    void processNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks only") << "   " << 0;
        // 0 means accepted: empty or blank text, or 15 or 17 digits with right check digits,
        // blanks around allowed; 1 means refused, as for 16 characters, a blank inside, a lone 0
        // or a wrong digit.
        QTest::newRow("15 digits") << "000100000010404" << 0;
        QTest::newRow("17 digits") << "00010000001200477" << 0;
        QTest::newRow("17 digits, no leading zeros") << "10010000001200421" << 0;
        QTest::newRow("surrounding blanks") << " 000100000010404 " << 0;
        QTest::newRow("first digit wrong") << "000100000010414" << 1;
        QTest::newRow("second digit wrong") << "000100000010405" << 1;
        QTest::newRow("16 characters") << "0001000000104040" << 1;
        QTest::newRow("16 other characters") << "1234567890123456" << 1;
        QTest::newRow("inner blank") << "0001000 0010404" << 1;
        QTest::newRow("zero") << "0" << 1;
    }
    void processNumber() {
        QFETCH(QString, number);
        QFETCH(int, expected);
        QCOMPARE(Critica_Processo(number), expected);
    }

    // The remainders 0 and 1 give the digits 1 and 0 here, unlike the modulus-11 digit.
    void processCheckDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("valid");
        // The two digits checked are the one at the given 1-based position and the next, so
        // position 14 covers the last two of fifteen.
        QTest::newRow("first remainder 1 gives 0") << "000100000010404" << 14 << true;
        QTest::newRow("first remainder 0 gives 1") << "000100000000018" << 14 << true;
        // Writing 0 for a remainder of 0 is refused here, whereas Calcula_DV11 writes 0 for that
        // case.
        QTest::newRow("first remainder 0 written as 0") << "000100000000008" << 14 << false;
        QTest::newRow("second remainder 0 gives 1") << "000100000000191" << 14 << true;
        QTest::newRow("second remainder 0 written as 0") << "000100000000190" << 14 << false;
        // Characters after the two checked digits are ignored.
        QTest::newRow("digits inside a longer text") << "000100000010404XYZ" << 14 << true;
    }
    void processCheckDigits() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(bool, valid);
        QCOMPARE(Confere_DV_Processo(text, position), valid);
    }

    void tarvoNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("expected");
        const QString valid = buildTarvoNumber(declarantCnpj.left(8));
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("valid") << valid << 0;
        QTest::newRow("surrounding blanks") << " " + valid + " " << 0;
        // All zeros passes this check because each of its check digits computes to 0, remainder 0
        // giving 11 written as 0; Critica_Processo_Tipo refuses the same number with 1.
        QTest::newRow("all zeros has right digits") << QString(24, u'0') << 0;
        QTest::newRow("23 characters") << valid.left(23) << 1;
        QTest::newRow("25 characters") << valid + "0" << 1;
        // The new character is chosen to differ from the current one, so the row is wrong whatever
        // digit the builder produced; the same choice is made for the binding and own digits
        // below.
        QTest::newRow("last digit wrong") << withCharAt(valid, 24, valid.at(23) == u'1' ? u'2' : u'1') << 1;
        QTest::newRow("inner blank") << withCharAt(valid, 12, u' ') << 1;
    }
    void tarvoNumber() {
        QFETCH(QString, number);
        QFETCH(int, expected);
        QCOMPARE(Critica_Numero_Tarvo(number), expected);
    }

    void tarvoComposite_data() {
        QTest::addColumn<QString>("composite");
        QTest::addColumn<int>("expected");
        const QString number = buildTarvoNumber(declarantCnpj.left(8));
        // The composite is the 8-digit base, the number's first ten digits and its binding digits
        // at positions 21 and 22 (mid is 0-based), 20 characters in all.
        const QString bound = declarantCnpj.left(8) + number.left(10) + number.mid(20, 2);
        QTest::newRow("bound") << bound << 0;
        // The base alone, the composite left by an empty number, passes.
        QTest::newRow("from an empty number") << declarantCnpj.left(8) << 0;
        QTest::newRow("binding digit wrong")
            << withCharAt(bound, 20, bound.at(19) == u'1' ? u'2' : u'1') << 1;
        QTest::newRow("19 characters") << bound.left(19) << 1;
        QTest::newRow("inner blank") << withCharAt(bound, 5, u' ') << 1;
        QTest::newRow("empty") << "" << 1;
    }
    void tarvoComposite() {
        QFETCH(QString, composite);
        QFETCH(int, expected);
        QCOMPARE(Confere_DV_Tarvo_CNPJ(composite), expected);
    }

    void processTypeTarvo_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("expected");
        const QString base = declarantCnpj.left(8);
        const QString valid = buildTarvoNumber(base);
        QTest::newRow("0 valid, 7 at 18") << valid << 0;
        QTest::newRow("0 valid, 3 at 18") << buildTarvoNumber(base, u'1', u'3') << 0;
        QTest::newRow("0 surrounding blanks") << "  " + valid << 0;
        QTest::newRow("0 empty") << "" << 0;
        QTest::newRow("0 blanks only") << "    " << 0;
        // The codes come from checks in a fixed order: form and own digits first (1), then
        // position 17 (3), then the binding (2), then position 18 (4), so all zeros gives 1, not
        // 3, and a number broken in two ways gets the code of the earlier check.
        QTest::newRow("1 all zeros") << QString(24, u'0') << 1;
        QTest::newRow("1 23 characters") << valid.left(23) << 1;
        QTest::newRow("1 own digit wrong") << withCharAt(valid, 23, valid.at(22) == u'1' ? u'2' : u'1') << 1;
        QTest::newRow("1 inner blank") << withCharAt(valid, 3, u' ') << 1;
        QTest::newRow("2 binding digit wrong") << buildTarvoNumber(base, u'1', u'7', 1) << 2;
        QTest::newRow("2 bound to another company") << buildTarvoNumber("11222333") << 2;
        QTest::newRow("3 2 at 17") << buildTarvoNumber(base, u'2', u'7') << 3;
        QTest::newRow("3 position 17 before binding") << buildTarvoNumber(base, u'2', u'7', 1) << 3;
        QTest::newRow("4 5 at 18") << buildTarvoNumber(base, u'1', u'5') << 4;
        QTest::newRow("2 binding before position 18") << buildTarvoNumber(base, u'1', u'5', 1) << 2;
    }
    void processTypeTarvo() {
        QFETCH(QString, number);
        QFETCH(int, expected);
        QString inOut = number;
        QCOMPARE(Critica_Processo_Tipo(inOut, "3", declarantCnpj), expected);
        // With type 3 the number passed in is never rewritten.
        QCOMPARE(inOut, number);
    }

    void processType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("numberAfter");
        // Type 1 strips the leading 00 of a valid 17-digit number and trims the blanks, leaving 15
        // characters; other valid forms are kept, and an invalid number gives -1 and is left as it
        // was.
        QTest::newRow("1 leading 00 removed") << "1"
                                              << "00010000001200477" << 0 << "010000001200477";
        QTest::newRow("1 leading 00 removed, blanks too") << "1"
                                                          << " 00010000001200477 " << 0 << "010000001200477";
        QTest::newRow("1 17 digits kept") << "1"
                                          << "10010000001200421" << 0 << "10010000001200421";
        QTest::newRow("1 15 digits kept") << "1"
                                          << "000100000010404" << 0 << "000100000010404";
        QTest::newRow("1 empty") << "1"
                                 << "" << 0 << "";
        QTest::newRow("1 invalid 17 digits kept") << "1"
                                                  << "00010000001200478" << -1 << "00010000001200478";
        QTest::newRow("1 zero") << "1"
                                << "0" << -1 << "0";
        QTest::newRow("1 16 characters") << "1"
                                         << "0001000000104040" << -1 << "0001000000104040";
        // Type 2 takes any text of at most 15 characters once blanks around it are set aside, yet
        // the number keeps those blanks; 16 characters give -1.
        QTest::newRow("2 any 15 characters") << "2"
                                             << "ABC-123/2004 xy" << 0 << "ABC-123/2004 xy";
        QTest::newRow("2 empty") << "2"
                                 << "" << 0 << "";
        QTest::newRow("2 15 inside blanks") << "2"
                                            << "  123456789012345  " << 0 << "  123456789012345  ";
        QTest::newRow("2 16 characters") << "2"
                                         << "1234567890123456" << -1 << "1234567890123456";
        // Type 4 and an empty type return 0 without touching the number, whatever it holds.
        QTest::newRow("other type") << "4"
                                    << "garbage" << 0 << "garbage";
        QTest::newRow("no type") << ""
                                 << "00010000001200477" << 0 << "00010000001200477";
    }
    void processType() {
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(int, expected);
        QFETCH(QString, numberAfter);
        QCOMPARE(Critica_Processo_Tipo(number, type, declarantCnpj), expected);
        QCOMPARE(number, numberAfter);
    }

    // The 15-character form left by type "1" is itself a valid process number.
    void normalisedProcessNumberStaysValid() {
        QString number = "00010000001200477";
        QCOMPARE(Critica_Processo_Tipo(number, "1", declarantCnpj), 0);
        QCOMPARE(number.size(), 15);
        // The shortened number must pass Critica_Processo on its own as a 15-digit number.
        QCOMPARE(Critica_Processo(number), 0);
    }
};

VORA_TEST_GUILESS_MAIN(TestFieldChecks)
#include "tst_FieldChecks.moc"
