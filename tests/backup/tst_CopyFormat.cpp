/*
 * Tests the fixed-width field encoding used for backup copies. encodingOf maps a declared SQL type
 * to an encoding, encodeValue writes a value into a field exactly as wide as its column, and
 * decodeValue reads the field back. DOUBLE, REAL and SMALLINT values are written as zero-padded
 * counts of ten-thousandths, with a leading minus for negatives, and a value that does not fit
 * yields no field. The file also checks the signed checksum field, the choice of the first free
 * copy file name, and the column layout read from a test data folder.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "backup/CopyFiles.h"
#include "backup/CopyFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;
using namespace vora::copyformat;

namespace {

// Builds a column from the pair that encodingOf returns for the declared type. A type without an
// encoding aborts the whole test run through qFatal instead of failing one row.
CopyColumn columnOf(const QString& declaredType) {
    const auto encoding = encodingOf(declaredType);
    if (!encoding)
        qFatal("no encoding for %s", qPrintable(declaredType));
    return {QStringLiteral("Coluna"), declaredType, encoding->first, encoding->second};
}

} // namespace

class CopyFormatTest : public QObject {
    Q_OBJECT

private slots:
    void encodesEachTypeInItsWidth_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("field");
        // -1,5 is 15000 ten-thousandths. The minus sign takes the first of the 18 positions and
        // the digits are zero-padded in the other 17.
        QTest::newRow("double -1.5") << "DOUBLE" << QVariant(-1.5) << QByteArray("-00000000000015000");
        QTest::newRow("double zero") << "DOUBLE" << QVariant(0.0) << QByteArray(18, '0');
        // A missing value is written the same as zero.
        QTest::newRow("double empty") << "DOUBLE" << QVariant() << QByteArray(18, '0');
        // 1234.56789 × 10000 = 12345678.9, which rounds to 12345679 and is padded to 18 digits.
        QTest::newRow("double rounds the fifth decimal")
            << "DOUBLE" << QVariant(1234.56789) << QByteArray("000000000012345679");
        QTest::newRow("single") << "REAL" << QVariant(2.25) << QByteArray("00000000022500");
        // SMALLINT is scaled too: 12 becomes 120000, padded to a nine-character field.
        QTest::newRow("smallint times ten thousand") << "SMALLINT" << QVariant(12) << QByteArray("000120000");
        QTest::newRow("negative smallint") << "SMALLINT" << QVariant(-3) << QByteArray("-00030000");
        QTest::newRow("integer") << "INTEGER" << QVariant(7) << QByteArray("0000000007");
        QTest::newRow("integer empty") << "INTEGER" << QVariant() << QByteArray("0000000000");
        QTest::newRow("byte") << "TINYINT" << QVariant(5) << QByteArray("005");
        QTest::newRow("yes") << "BOOLEAN" << QVariant(1) << QByteArray("1");
        QTest::newRow("no when empty") << "BOOLEAN" << QVariant() << QByteArray("0");
        QTest::newRow("text filled with blanks") << "VARCHAR(5)" << QVariant("AB") << QByteArray("AB   ");
        QTest::newRow("text cut to its size") << "VARCHAR(3)" << QVariant("ABCDEF") << QByteArray("ABC");
        // Each accented letter must take exactly one byte, so four characters still fill a width
        // of four.
        QTest::newRow("text in the single-byte code page")
            << "VARCHAR(4)" << QVariant(QStringLiteral("AÇÃO")) << QByteArray("A\xC7\xC3O");
        QTest::newRow("line break in a text becomes a blank")
            << "VARCHAR(4)" << QVariant("A\r\nB") << QByteArray("A  B");
        QTest::newRow("empty text") << "VARCHAR(2)" << QVariant(QString()) << QByteArray("  ");
    }
    void encodesEachTypeInItsWidth() {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, field);
        const CopyColumn column = columnOf(type);
        QCOMPARE(encodeValue(column, value), std::optional<QByteArray>(field));
        // The expected field is also checked against the width the encoding reports, so a wrongly
        // sized table row cannot pass.
        QCOMPARE(field.size(), column.width);
    }

    // A number is never written wrong: one that does not fit its width fails the copy.
    void refusesNumbersWiderThanTheirField_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        // Scaled, -32768 becomes -327680000: a sign plus nine digits, which is one more than the
        // nine positions.
        QTest::newRow("smallint -32768 needs nine digits") << "SMALLINT" << QVariant(-32768);
        QTest::newRow("smallint above 16 bits") << "SMALLINT" << QVariant(100000);
        QTest::newRow("double too large") << "DOUBLE" << QVariant(1e15);
        // -1e13 is 1e17 units, which is eighteen digits; with the sign that makes nineteen
        // characters for an 18-wide field.
        QTest::newRow("negative double needs eighteen digits") << "DOUBLE" << QVariant(-1e13);
        QTest::newRow("negative byte") << "TINYINT" << QVariant(-1);
        QTest::newRow("integer of eleven digits") << "INTEGER" << QVariant(qint64(12345678901));
        // A text that is not a number gets no field either.
        QTest::newRow("text in a number column") << "INTEGER" << QVariant("abc");
    }
    void refusesNumbersWiderThanTheirField() {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QCOMPARE(encodeValue(columnOf(type), value), std::nullopt);
    }

    void decodesWhatItEncodes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("double") << "DOUBLE" << QVariant(-98765.4321);
        QTest::newRow("smallint") << "SMALLINT" << QVariant(qint64(-7));
        QTest::newRow("integer") << "INTEGER" << QVariant(qint64(2147483647));
        QTest::newRow("yes") << "BOOLEAN" << QVariant(1);
        QTest::newRow("text trimmed") << "VARCHAR(10)" << QVariant(QStringLiteral("SÃO PAULO"));
        QTest::newRow("blank text leaves the column unset") << "VARCHAR(3)" << QVariant();
    }
    void decodesWhatItEncodes() {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        const CopyColumn column = columnOf(type);
        // Encoding and then decoding must give back the same QVariant. A blank text field decodes
        // to an invalid QVariant.
        QCOMPARE(decodeValue(column, *encodeValue(column, value)), value);
    }

    void refusesAMalformedNumberField() {
        // Unlike encoding, which answers with no field, decoding a bad field throws
        // MalformedField. Here the bad fields are a letter among the digits and a number field of
        // only blanks.
        QVERIFY_THROWS_EXCEPTION(MalformedField, decodeValue(columnOf("INTEGER"), "00000A0007"));
        QVERIFY_THROWS_EXCEPTION(MalformedField, decodeValue(columnOf("DOUBLE"), QByteArray(18, ' ')));
    }

    void writesTheChecksumAsASignedNumber() {
        // The unsigned checksum is shown as a signed 32-bit number in 11 characters. 0xFFFFFFFF
        // reads as -1 padded with blanks, and 0x80000000 as -2147483648, which fills the whole
        // width.
        QCOMPARE(checksumField(843560798u), QByteArray(" 843560798 "));
        QCOMPARE(checksumField(0xFFFFFFFFu), QByteArray("-1         "));
        QCOMPARE(checksumField(0x80000000u), QByteArray("-2147483648"));
        QCOMPARE(parseChecksumField("-1         "), std::optional<quint32>(0xFFFFFFFFu));
        // Parsing refuses a field with a letter among its digits, and a field of only blanks.
        QCOMPARE(parseChecksumField(" 84356O798 "), std::nullopt);
        QCOMPARE(parseChecksumField("           "), std::nullopt);
    }

    void namesTheFirstFreeCopy_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty folder") << QStringList{} << "VORA2005COPSEG00";
        // The lowest unused number is taken, even when a higher one is already present.
        QTest::newRow("00 and 02 present") << QStringList{"00", "02"} << "VORA2005COPSEG01";
        QTest::newRow("00 free again") << QStringList{"01", "02"} << "VORA2005COPSEG00";
        QStringList all;
        for (int i = 0; i < 100; ++i)
            all.append(QString::number(i).rightJustified(2, '0'));
        // With 00 to 99 all present, no name is returned, so the expected value is an empty
        // string.
        QTest::newRow("all hundred taken") << all << QString();
    }
    void namesTheFirstFreeCopy() {
        QFETCH(QStringList, present);
        QFETCH(QString, next);
        QTemporaryDir folder;
        for (const QString& number : present) {
            QFile file(folder.filePath("VORA2005COPSEG" + number));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString name = copyfiles::Nome_Nova_Copia(folder.path());
        // The returned name is reduced to its file name before the comparison.
        QCOMPARE(name.isEmpty() ? QString() : QFileInfo(name).fileName(), next);
    }

    // Every column of the shipped per-declaration tables has a fixed-width encoding, and the
    // store numbers the rows of the list sheets itself.
    void readsTheLayoutOfTheShippedSchema() {
        test::TempDataFolder data;
        // Tables are numbered from 1, so the 11 tables run from table(1) to table(11).
        const CopyLayout layout = CopyLayout::read(data.database());
        QCOMPARE(layout.tables().size(), 11);
        QCOMPARE(layout.table(1).name, "DECLARACAO");
        QCOMPARE(layout.table(11).name, "TRANSPORTE");
        const CopyTable& partners = layout.table(6);
        // In table 6 the In_Seq_REG column is numbered by the store, while the first column of
        // table 3 is not.
        QVERIFY(partners.columns.at(partners.indexOf("In_Seq_REG")).storeNumbered);
        QVERIFY(!layout.table(3).columns.at(0).storeNumbered);
    }

    void refusesAColumnWithoutEncoding() {
        QCOMPARE(encodingOf("BLOB"), std::nullopt);
        // VARCHAR without a size has no width, so it has no encoding.
        QCOMPARE(encodingOf("VARCHAR"), std::nullopt);
        QCOMPARE(UnsupportedColumn("Foto", "BLOB").message(), " Campo: Foto  Tipo: BLOB  sem tratamento.");
    }
};

VORA_TEST_GUILESS_MAIN(CopyFormatTest)
#include "tst_CopyFormat.moc"
