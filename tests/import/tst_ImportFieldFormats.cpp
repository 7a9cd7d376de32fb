/*
 * Checks readImportedField, which turns the text of one fixed-width field of an import line into a
 * value according to a numeric format code. The data-driven test pairs each format code with raw
 * text, whether the field must be accepted and the value the import writer would have produced.
 * The other slots cover three cases: codes that take no room on the line, a blank-tolerance flag
 * passed as the third argument, and a code with no format at all.
 */
#include "TestMain.h"
#include "import/ImportFieldFormats.h"

#include <QTest>

using namespace vora;

class TestImportFieldFormats : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a format code, the raw text, whether the reader accepts it and, only for
    // accepted rows, the QVariant it must yield; refused rows carry an empty QVariant that is
    // never compared.
    void readsEachFormatAsTheWriterWritesIt_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<QVariant>("value");

        // Format 11 reads its digits with two implied decimals: "00000001234567" is 1234567
        // hundredths, 12345.67, and a leading minus sign is kept as in the next row.
        QTest::newRow("11 amount") << 11 << "00000001234567" << true << QVariant(12345.67);
        QTest::newRow("11 negative amount") << 11 << "-0000000123456" << true << QVariant(-1234.56);
        QTest::newRow("11 letters") << 11 << "0000000A234567" << false << QVariant();
        // The same text that format 11 accepts as negative is refused under format 10, so a sign
        // is accepted only by some codes.
        QTest::newRow("10 negative amount refused") << 10 << "-0000000123456" << false << QVariant();
        // Four implied decimals here (525 / 10000 = 0.0525) and three for format 34 (1500 / 1000 =
        // 1.5).
        QTest::newRow("16 ten-thousandths") << 16 << "0000525" << true << QVariant(0.0525);
        QTest::newRow("34 thousandths") << 34 << "01500" << true << QVariant(1.5);
        QTest::newRow("2 trimmed and upper-cased")
            << 2 << " rua das flores  " << true << QVariant("RUA DAS FLORES");
        QTest::newRow("6 digits trimmed") << 6 << "7107" << true << QVariant("7107");
        QTest::newRow("6 blank") << 6 << "    " << true << QVariant("");
        QTest::newRow("6 letters refused") << 6 << "71A7" << false << QVariant();
        // Format 5 turns an all-zero field into an empty string but keeps any other digits with
        // their leading zeros, as the next row shows.
        QTest::newRow("5 zeros store nothing") << 5 << "0000" << true << QVariant("");
        QTest::newRow("5 kept as read") << 5 << "0012" << true << QVariant("0012");
        QTest::newRow("22 indicator") << 22 << "1" << true << QVariant("1");
        QTest::newRow("22 blank refused") << 22 << " " << false << QVariant();
        // Format 12 yields 0.0 whatever its digits hold, so "00000000000500" does not come back as
        // 5.00.
        QTest::newRow("12 recomputed") << 12 << "00000000000500" << true << QVariant(0.0);
        // Format 39 reorders a yyyymmdd text into ddmmyyyy: 20041231 becomes 31122004.
        QTest::newRow("39 date back to ddmmyyyy") << 39 << "20041231" << true << QVariant("31122004");
    }
    void readsEachFormatAsTheWriterWritesIt() {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(bool, wellFormed);
        QFETCH(QVariant, value);
        // Every row passes false as the third argument, so each is read as a field that comes
        // before the last stored one.
        const ImportedField field = readImportedField(format, text, false);
        QVERIFY(field.known);
        QCOMPARE(field.wellFormed, wellFormed);
        if (wellFormed) {
            QVERIFY(field.value.has_value());
            QCOMPARE(*field.value, value);
        }
    }

    // Codes the writer writes nothing for take no room; code 0 does not even stand for a column.
    void linesWithoutRoom() {
        // Codes 9 and 30 still count as columns but consume no characters and give no value; code
        // 0 is not even a column, hence the comparison with format != 0.
        for (const int format : {0, 9, 30}) {
            const ImportedField field = readImportedField(format, QString(), false);
            QVERIFY(!field.takesRoom);
            QVERIFY(!field.value.has_value());
            QCOMPARE(field.takesColumn, format != 0);
        }
    }

    // With false, a wholly blank format-1 field is accepted but "12 " with a trailing blank is
    // not; with true, the flag for a field after the last stored one, the same text is accepted.
    void blankFieldExceptAfterTheLastStoredOne() {
        QVERIFY(readImportedField(1, "   ", false).wellFormed);
        QVERIFY(!readImportedField(1, "12 ", false).wellFormed);
        QVERIFY(readImportedField(1, "12 ", true).wellFormed);
    }

    // An unmapped code such as 99 is reported as unknown instead of being read as a malformed
    // field.
    void unknownFormat() { QVERIFY(!readImportedField(99, "1", false).known); }
};

VORA_TEST_GUILESS_MAIN(TestImportFieldFormats)
#include "tst_ImportFieldFormats.moc"
