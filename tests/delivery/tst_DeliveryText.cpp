/*
 * Checks the text-formatting helpers used to write and read delivery files, using Qt data-driven
 * tests where each `_data` slot lists rows and the matching slot runs one call per row. The
 * helpers under test are the character rule, whole-number normalisation, the receipt amount and
 * the field formatter keyed by a numeric format code. The expected strings are the behaviour being
 * pinned, so a change that alters any row changes what ends up in the file.
 */
#include "TestMain.h"
#include "delivery/DeliveryText.h"
#include "delivery/FieldFormats.h"

#include <QTest>

using namespace vora;

class TestDeliveryText : public QObject {
    Q_OBJECT

private slots:
    // For writing, text is upper-cased and accented letters are folded in place. Validity is
    // decided on the folded text, so "Åsa" becomes "ÅSA" and is still refused because Å has no
    // entry in the folding table.
    void characterRuleForWriting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("valid");
        QTest::newRow("accents folded") << "Razão São João Ltda"
                                        << "RAZAO SAO JOAO LTDA" << true;
        QTest::newRow("every folded letter") << "ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ"
                                             << "AAAAACEEEEIIIINOOOOOUUUUYAAAAACEEEEIIIINOOOOOUUUUYY" << true;
        QTest::newRow("allowed marks") << "a&'()+,-./:;<=>?@^_`z"
                                       << "A&'()+,-./:;<=>?@^_`Z" << true;
        QTest::newRow("ordinal sign") << "rua nº 5"
                                      << "RUA Nº 5" << false;
        QTest::newRow("exclamation") << "oi!"
                                     << "OI!" << false;
        QTest::newRow("quotation mark") << "a\"b"
                                        << "A\"B" << false;
        QTest::newRow("hash") << "n#1"
                              << "N#1" << false;
        QTest::newRow("asterisk") << "a*b"
                                  << "A*B" << false;
        QTest::newRow("backslash") << "a\\b"
                                   << "A\\B" << false;
        QTest::newRow("brace") << "a{b"
                               << "A{B" << false;
        QTest::newRow("tilde") << "a~b"
                               << "A~B" << false;
        QTest::newRow("tab") << "a\tb"
                             << "A\tB" << false;
        QTest::newRow("letter outside the table") << "Åsa"
                                                  << "ÅSA" << false;
    }
    void characterRuleForWriting() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(bool, valid);
        // The call changes text through its reference, so validity is checked first and the
        // rewritten text afterwards. The rewrite happens even on rows that end up invalid.
        QCOMPARE(TestaCaracterValido(text, CharacterRule::Write), valid);
        QCOMPARE(text, written);
    }

    // Reading uses the same allowed set but leaves accented letters as they are. "São João"
    // passes, while "º" and "{" fail under both rules.
    void characterRuleForReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("accented letters pass") << "São João" << true;
        QTest::newRow("ordinal sign") << "nº" << false;
        QTest::newRow("brace") << "{" << false;
    }
    void characterRuleForReading() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // The copy taken before the call lets the test prove that the read rule never rewrites its
        // argument.
        const QString before = text;
        QCOMPARE(TestaCaracterValido(text, CharacterRule::Read), valid);
        QCOMPARE(text, before);
    }

    // A minus sign is dropped, so "-12" gives "12". Empty or blank text gives "0", leading zeros
    // are kept, and text that is not a number comes back unchanged.
    void wholeNumberNormalisation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("negative") << "-12"
                                  << "12";
        QTest::newRow("leading zeros kept") << "0101"
                                            << "0101";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("blank") << "   "
                               << "0";
        QTest::newRow("not a number") << "abc"
                                      << "abc";
    }
    void wholeNumberNormalisation() {
        QFETCH(QString, text);
        QFETCH(QString, normalised);
        QCOMPARE(FormataN(text), normalised);
    }

    // A missing or negative amount gives fifteen zeros rather than a number. Other amounts use a
    // decimal comma, two decimals, no thousands grouping and half-up rounding, so 0,005 gives
    // "0,01".
    void receiptAmount_data() {
        QTest::addColumn<std::optional<Amount>>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << std::optional<Amount>() << "000000000000000";
        QTest::newRow("negative") << Amount::parse(u"-0,01") << "000000000000000";
        QTest::newRow("zero") << Amount::parse(u"0") << "0,00";
        QTest::newRow("no grouping") << Amount::parse(u"1234,56") << "1234,56";
        QTest::newRow("rounded half up") << Amount::parse(u"0,005") << "0,01";
    }
    void receiptAmount() {
        QFETCH(std::optional<Amount>, amount);
        QFETCH(QString, text);
        QCOMPARE(Formata_Double_Rec(amount), text);
    }

    // Each row gives a format code, a value, a width and the indicator flag, plus the exact field
    // expected. Width is a minimum here: "2 not cut" shows that longer text is never truncated.
    void fieldByFormatCode_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("asIndicator");
        QTest::addColumn<QString>("field");
        // A default-constructed QVariant is null and stands for an empty column. Most codes write
        // it as the same blanks or zeros they would write for an empty value.
        const QVariant null;
        QTest::newRow("1 blanks") << 1 << QVariant("x") << 3 << false << "   ";
        QTest::newRow("2 left") << 2 << QVariant(" ab ") << 5 << false << "ab   ";
        QTest::newRow("2 empty") << 2 << null << 3 << false << "   ";
        QTest::newRow("2 not cut") << 2 << QVariant("abcdef") << 3 << false << "abcdef";
        QTest::newRow("3 right") << 3 << QVariant("ab") << 5 << false << "   ab";
        QTest::newRow("3 blank") << 3 << QVariant("   ") << 2 << false << "  ";
        QTest::newRow("4 as number") << 4 << QVariant(7) << 3 << false << "007";
        // With asIndicator set, code 4 writes a single 1 or 0 for a boolean and ignores the width
        // of 3.
        QTest::newRow("4 deposit true") << 4 << QVariant(true) << 3 << true << "1";
        QTest::newRow("4 deposit false") << 4 << QVariant(false) << 3 << true << "0";
        QTest::newRow("5 integer") << 5 << QVariant("12") << 4 << false << "0012";
        QTest::newRow("5 empty") << 5 << null << 4 << false << "0000";
        // 2.5 rounds up to 3 and is then zero-padded to width 3, giving "003".
        QTest::newRow("14 rounded") << 14 << QVariant(2.5) << 3 << false << "003";
        QTest::newRow("6 left") << 6 << QVariant("0101") << 6 << false << "0101  ";
        QTest::newRow("36 empty") << 36 << QVariant("") << 2 << false << "  ";
        // Codes 9 and 30 write an empty field whatever the value or width.
        QTest::newRow("9 consumed") << 9 << QVariant("x") << 0 << false << "";
        QTest::newRow("30 consumed") << 30 << QVariant("x") << 4 << false << "";
        // Code 10 writes cents: 12.34 becomes 1234, padded to "001234". A negative value is padded
        // first and the sign is put in front. So -1.5 gives "0150" and then "-0150", one character
        // wider than the width.
        QTest::newRow("10 cents") << 10 << QVariant(12.34) << 6 << false << "001234";
        QTest::newRow("10 negative unsigned form") << 10 << QVariant(-1.5) << 4 << false << "-0150";
        QTest::newRow("11 positive") << 11 << QVariant(1234.56) << 14 << false << "00000000123456";
        // Code 11 keeps the field at its width by putting the sign in place of the first digit.
        // 123456 fills the last six of 14 places and "-" takes the first, giving "-0000000123456".
        QTest::newRow("11 negative") << 11 << QVariant(-1234.56) << 14 << false << "-0000000123456";
        QTest::newRow("11 zero") << 11 << QVariant(0.0) << 14 << false << "00000000000000";
        QTest::newRow("11 empty") << 11 << null << 14 << false << "00000000000000";
        // 0.125 is 12.5 cents, which rounds away from zero to 13 and gives "00013". The negative
        // value gives 13 behind a sign, "-0013", still five characters.
        QTest::newRow("11 rounded half away") << 11 << QVariant(0.125) << 5 << false << "00013";
        QTest::newRow("11 negative rounded half away") << 11 << QVariant(-0.125) << 5 << false << "-0013";
        QTest::newRow("32 percentage") << 32 << QVariant(100.0) << 5 << false << "10000";
        // Code 16 scales by 10000, so 0.0525 gives 525 and "0000525". Code 34 scales by 1000, so
        // 1.2345 gives 1234.5, rounded to 1235.
        QTest::newRow("16 ten-thousandths") << 16 << QVariant(0.0525) << 7 << false << "0000525";
        QTest::newRow("16 negative") << 16 << QVariant(-0.0525) << 7 << false << "-000525";
        // Code 20 writes zeros of the full width and ignores the value.
        QTest::newRow("20 zeros") << 20 << QVariant(99) << 3 << false << "000";
        QTest::newRow("21 zero") << 21 << QVariant("0") << 4 << false << "0000";
        QTest::newRow("21 empty") << 21 << null << 4 << false << "0000";
        // Code 21 writes zeros for "0" or an empty value, and otherwise right-aligns the value
        // with blanks.
        QTest::newRow("21 value") << 21 << QVariant("12") << 4 << false << "  12";
        QTest::newRow("22 true") << 22 << QVariant("1") << 1 << false << "1";
        QTest::newRow("22 false") << 22 << QVariant("0") << 1 << false << "0";
        QTest::newRow("22 empty") << 22 << null << 1 << false << "0";
        QTest::newRow("23 as stored") << 23 << QVariant(" a ") << 9 << false << " a ";
        QTest::newRow("34 thousandths") << 34 << QVariant(1.2345) << 6 << false << "001235";
        // Code 38 strips commas before zero-padding, so "12,50" becomes "1250" and then "001250".
        // Code 39 reorders a DDMMYYYY date into YYYYMMDD, and writes eight zeros when empty.
        QTest::newRow("38 commas removed") << 38 << QVariant("12,50") << 6 << false << "001250";
        QTest::newRow("39 date") << 39 << QVariant("31122004") << 8 << false << "20041231";
        QTest::newRow("39 empty") << 39 << null << 8 << false << "00000000";
    }
    void fieldByFormatCode() {
        QFETCH(int, format);
        QFETCH(QVariant, value);
        QFETCH(int, width);
        QFETCH(bool, asIndicator);
        QFETCH(QString, field);
        QCOMPARE(formatField(format, value, width, asIndicator), std::optional<QString>(field));
    }

    // A code with no format, here 18 or 0, yields no field at all instead of an empty string. The
    // caller can therefore tell "write nothing" apart from a blank field.
    void unknownFormatCodeWritesNothing() {
        QCOMPARE(formatField(18, QVariant("x"), 3), std::nullopt);
        QCOMPARE(formatField(0, QVariant("x"), 3), std::nullopt);
    }
};

VORA_TEST_GUILESS_MAIN(TestDeliveryText)
#include "tst_DeliveryText.moc"
