/*
 * Tests DeliveryFileWriter through DeliveryFixture, which writes the current declaration and
 * returns the bytes, and directly through GravarDeclaracaoZEL on a given device. Tests check
 * record order and counts, fixed-offset header and record fields, the receipt section, checksums
 * via checkChecksums, refusals that show a prompt, and writes that a device refuses. FillingDevice
 * stands in for a unit that runs out of room, and linesStartingWith picks records by their leading
 * type code. Offsets are 0-based byte positions within a line as split by fileLines.
 */
#include "DeliveryFixture.h"
#include "TestMain.h"

#include <QBuffer>
#include <QTest>

using namespace vora;
using vora::test::DeliveryFixture;
using vora::test::fileLines;

namespace {

// A device that takes a given number of bytes and refuses every write after them, as a unit
// that fills up half-way does.
class FillingDevice : public QBuffer {
public:
    // room is the total number of bytes accepted, counted from the start of the buffer.
    explicit FillingDevice(qint64 room)
        : room_(room) {}

protected:
    // A write that would pass room fails whole, returning -1, while one that ends exactly at room
    // still succeeds.
    qint64 writeData(const char* data, qint64 length) override {
        if (pos() + length > room_)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 room_;
};

// Keeps every line with the given prefix, in file order, so constFirst() is the first record of
// that type.
QList<QByteArray> linesStartingWith(const QByteArray& file, const QByteArray& start) {
    QList<QByteArray> found;
    for (const QByteArray& line : fileLines(file)) {
        if (line.startsWith(start))
            found.append(line);
    }
    return found;
}

} // namespace

class TestDeliveryFileWriter : public QObject {
    Q_OBJECT

private slots:
    // With only sheet 01 left, the file holds the header, R01, R88, T9, the KOVALTER line, REC000
    // to REC012, RECREP and a last line whose count at offset 117 is 00015, the number of lines in
    // the receipt section.
    void declarationWithOnlyTheFirstSheet() {
        DeliveryFixture declaration;
        declaration.keepOnlyTheFirstSheet();
        const QByteArray file = declaration.write();
        vora::test::checkChecksums(file);
        const QList<QByteArray> lines = fileLines(file);
        QCOMPARE(lines.size(), 1 + 4 + 15); // header, R01, R88, T9, receipt section
        QVERIFY(lines.at(1).startsWith("R0100000123456780001950"));
        QCOMPARE(lines.at(2).mid(24, 40), QByteArray("01").leftJustified(40));
        // T9 counts the lines up to itself: header, R01, R88 and T9 make 000004.
        QCOMPARE(lines.at(3).mid(20, 6), QByteArray("000004"));
        QVERIFY(lines.at(4).startsWith("KOVALTER"));
        QVERIFY(lines.at(5).startsWith("REC000"));
        QVERIFY(lines.at(17).startsWith("REC012"));
        QVERIFY(lines.at(18).startsWith("RECREP"));
        QCOMPARE(lines.at(19).mid(117, 5), QByteArray("00015"));
    }

    void headerFields() {
        DeliveryFixture declaration({{"Nu_ReciboRetificadora", "123456789012"},
                                     {"In_Retificadora", "1"},
                                     {"In_Evento", "0"},
                                     {"In_Importacao", "0"}});
        declaration.addRepresentative("ANA", "123");
        const QByteArray header = fileLines(declaration.write()).constFirst();
        // The representative's CPF "123" is zero-padded to 11 digits at offset 114, and the
        // rectified receipt number keeps only its first 10 digits at offset 151.
        QCOMPARE(header.left(21), QByteArray("KOVALTER200520041496"
                                             "1"));
        QCOMPARE(header.mid(21, 14), QByteArray("12345678000195"));
        QCOMPARE(header.mid(35, 4), QByteArray("2100"));
        QCOMPARE(header.mid(39, 60), QByteArray("ALFA COMERCIO LTDA").leftJustified(60));
        QCOMPARE(header.mid(99, 2), QByteArray("SP"));
        QCOMPARE(header.mid(111, 3), QByteArray("100"));
        QCOMPARE(header.mid(114, 11), QByteArray("00000000123"));
        QCOMPARE(header.mid(125, 16), QByteArray("0101200431122004"));
        QCOMPARE(header.mid(141, 10), QByteArray("0000000000"));
        QCOMPARE(header.mid(151, 10), QByteArray("1234567890"));
        QCOMPARE(header.mid(161, 77), QByteArray(77, ' '));
    }

    void originalAndRectifyingReceiptNumbers_data() {
        QTest::addColumn<QString>("rectifying");
        QTest::addColumn<QByteArray>("inR01");
        QTest::addColumn<QByteArray>("inHeader");
        // For an original, R01 holds twelve zeros while the header field at 151 holds ten spaces.
        QTest::newRow("original") << "0" << QByteArray("000000000000") << QByteArray(10, ' ');
        QTest::newRow("rectifying") << "1" << QByteArray("123456789012") << QByteArray("1234567890");
    }
    void originalAndRectifyingReceiptNumbers() {
        QFETCH(QString, rectifying);
        QFETCH(QByteArray, inR01);
        QFETCH(QByteArray, inHeader);
        DeliveryFixture declaration({{"In_Retificadora", rectifying},
                                     {"Nu_ReciboRetificadora", rectifying == "1" ? "123456789012" : ""}});
        const QByteArray file = declaration.write();
        QCOMPARE(linesStartingWith(file, "R01").constFirst().mid(24, 12), inR01);
        QCOMPARE(fileLines(file).constFirst().mid(151, 10), inHeader);
    }

    // Each sheet in list order, one record per row; the sequential sheets number their rows; a
    // sheet without rows writes nothing but is listed in R88; R80 follows the sheets.
    void sheetRecordsInOrder() {
        DeliveryFixture declaration({{"In_Refis", "1"}});
        declaration.addRepresentative();
        for (const char* cpf : {"22233344405", "11144477735"})
            declaration.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"Nu_CPF", cpf}, {"No_PF", "SOCIO"}});
        const QByteArray file = declaration.write();
        vora::test::checkChecksums(file);
        QStringList kinds; // record type and month
        // Skips the header; the first five bytes of each line give the record type and, for
        // monthly records, the month, and for the last line just KOVAL.
        for (const QByteArray& line : fileLines(file).mid(1))
            kinds.append(QString::fromLatin1(line.left(5)));
        QCOMPARE(kinds.mid(0, 3), QStringList({"R0100", "R0200", "R0300"}));
        QCOMPARE(kinds.mid(3, 12), QStringList({"R0401", "R0402", "R0403", "R0404", "R0405", "R0406", "R0407",
                                                "R0408", "R0409", "R0410", "R0411", "R0412"}));
        QCOMPARE(kinds.mid(15, 3), QStringList({"R0600", "R0600", "R0700"}));
        QCOMPARE(kinds.at(18), QString("R1001"));
        QCOMPARE(kinds.at(29), QString("R1012"));
        QCOMPARE(kinds.at(30), QString("R8001"));
        QCOMPARE(kinds.at(41), QString("R8012"));
        QCOMPARE(kinds.mid(42, 3), QStringList({"R8800", "T9123", "KOVAL"}));
        const QList<QByteArray> partners = linesStartingWith(file, "R06");
        // The partner inserted second, 11144477735, is numbered 001, so the rows are not numbered
        // in insertion order.
        QCOMPARE(partners.at(0).mid(5, 3) + partners.at(0).mid(24, 11), QByteArray("00111144477735"));
        QCOMPARE(partners.at(1).mid(5, 3) + partners.at(1).mid(24, 11), QByteArray("00222233344405"));
        QCOMPARE(linesStartingWith(file, "R88").constFirst().mid(24, 40),
                 QByteArray("01  02  03  04A 06  07  08  09  10").leftJustified(40));
        // 1 header, 42 sheet records from R0100 to R8012, R88 and T9 make 45.
        QCOMPARE(linesStartingWith(file, "T9").constFirst().mid(20, 6), QByteArray("000045"));
    }

    void monthlyReceiptRecords() {
        DeliveryFixture declaration;
        declaration.setMonthLine("APURACAO_SIMPLES_04A", 3, 3, 1234.56);
        declaration.setMonthLine("APURACAO_SIMPLES_04A", 3, 22, -5.0);
        declaration.database().execute(
            "DELETE FROM APURACAO_SIMPLES_04A WHERE In_Declaracao = ? AND In_Mes = 4", {declaration.key});
        const QByteArray file = declaration.write();
        const QByteArray march = linesStartingWith(file, "REC003").constFirst();
        // Amounts use a comma as the decimal mark and are left-justified in 15-character fields.
        QCOMPARE(march.mid(6, 15), QByteArray("1234,56        "));
        QCOMPARE(march.mid(21, 15), QByteArray("000000000000000")); // a null amount
        QCOMPARE(march.mid(66, 15), QByteArray("000000000000000")); // a negative amount
        QCOMPARE(linesStartingWith(file, "REC004").constFirst().mid(6, 75),
                 QByteArray("0,00           ").repeated(5)); // a month without a row
    }

    // Writing the same declaration twice must give equal bytes, so no checksum state may carry
    // over from one write to the next.
    void writingTwiceStartsTheChecksumsAfresh() {
        DeliveryFixture declaration;
        declaration.addRepresentative();
        QCOMPARE(declaration.write(), declaration.write());
    }

    // The two CNPJs differ only in their eighth digit, and that alone must change the header's
    // last 10 bytes.
    void headerChecksumDependsOnTheCnpjRoot() {
        DeliveryFixture first({{"Nu_CNPJ", "12345678000195"}});
        DeliveryFixture second({{"Nu_CNPJ", "12345679000195"}});
        const QByteArray a = fileLines(first.write()).constFirst();
        const QByteArray b = fileLines(second.write()).constFirst();
        QVERIFY(a.right(10) != b.right(10));
    }

    void characterTheFileCannotHold_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("event code, in R01")
            << "In_Evento"
            << "º"
            << "Registro referente a ficha < 01 > contem algum caracter inválido.";
        QTest::newRow("address, in sheet 02")
            << "No_Logradouro"
            << "RUA 1º DE MAIO"
            << "Registro referente a ficha < 02 > contem algum caracter inválido.";
        QTest::newRow("import mark, in the header only")
            << "In_Importacao"
            << "º"
            << "Registro referente ao Header da Declaração contem algum caracter inválido.";
    }
    // A value the file cannot hold ends in Refused, with a prompt titled "Gravar Declaração"
    // naming the record it was found in: sheet 01 or 02, or the header when the column is written
    // only there.
    void characterTheFileCannotHold() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        DeliveryFixture declaration({{column, value}});
        declaration.write();
        QCOMPARE(declaration.lastResult, DeliveryFileWriter::Result::Refused);
        QCOMPARE(declaration.prompter.asked().constLast().text, message);
        QCOMPARE(declaration.prompter.asked().constLast().title, QString("Gravar Declaração"));
    }

    // A 61-character representative name overflows its 60-character field by one, so R03 comes out
    // at 334 bytes where 333 are expected.
    void valueLongerThanItsFieldFailsTheLengthCheck() {
        DeliveryFixture declaration;
        declaration.addRepresentative(QString(61, 'A'));
        declaration.write();
        QCOMPARE(declaration.lastResult, DeliveryFileWriter::Result::Refused);
        QCOMPARE(declaration.prompter.asked().constLast().text,
                 QString(" Registro R03 com tamanho inválido.\n=> 333 x 334"));
    }

    // A device that refuses a write is its owner's to tell about: the writer shows nothing.
    void deviceThatRefusesAWrite_data() {
        // The three rooms stop the device in the header, among the sheets and in the receipt
        // section.
        QTest::addColumn<qint64>("room");
        QTest::newRow("header's room") << qint64(100);
        QTest::newRow("among the sheets") << qint64(1000);
        QTest::newRow("in the receipt section") << qint64(6000);
    }
    void deviceThatRefusesAWrite() {
        QFETCH(qint64, room);
        DeliveryFixture declaration;
        FillingDevice device(room);
        device.open(QIODevice::WriteOnly);
        DeliveryFileWriter writer(declaration.session);
        // DeviceFailed is returned with no prompt shown in any of the three places.
        QCOMPARE(writer.GravarDeclaracaoZEL(device), DeliveryFileWriter::Result::DeviceFailed);
        QVERIFY(declaration.prompter.asked().isEmpty());
    }

    void progressRisesToTheEnd() {
        DeliveryFixture declaration;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        DeliveryFileWriter writer(declaration.session);
        QList<double> shares;
        writer.setProgress([&](double share) { shares.append(share); });
        QCOMPARE(writer.GravarDeclaracaoZEL(buffer), DeliveryFileWriter::Result::Written);
        // Progress is reported as shares that never go down and end at exactly 100.
        QVERIFY(std::is_sorted(shares.cbegin(), shares.cend()));
        QCOMPARE(shares.constLast(), 100.0);
        QVERIFY(shares.contains(90.24));
        // The writer's receipt base must equal bytes 101 to 110 of the header it wrote.
        QCOMPARE(writer.receiptBase(),
                 QString::fromLatin1(fileLines(buffer.data()).constFirst().mid(101, 10)));
    }
};

VORA_TEST_GUILESS_MAIN(TestDeliveryFileWriter)
#include "tst_DeliveryFileWriter.moc"
