/*
 * Tests the checksum and code-page helpers a delivery file depends on: CRC-32 and its ten-digit
 * text, continuing a CRC from an earlier value, summing text in the single-byte code page, the
 * per-record and running checksums of CalcHash10, and the receipt authentication code checked by
 * VA5. The last slot checks that ProgramSettings gives one built-in authentication key for any
 * data folder unless the settings file sets another.
 */
#include "TestMain.h"
#include "delivery/AnsiCodePage.h"
#include "delivery/Checksums.h"
#include "shell/ProgramSettings.h"
#include "store/DataFolder.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

const QByteArray kKey = QByteArrayLiteral("chave de teste");

// A reception of declaration 12345678000195 on 15/06/2005 at 10:20:30.
QString codeOfReception() {
    // Arguments are key, CNPJ, receipt base, day, month, year, hour, minute and second.
    return authenticationCode(kKey, "12345678000195", "1234567890", 15, 6, 2005, 10, 20, 30);
}

} // namespace

class TestChecksums : public QObject {
    Q_OBJECT

private slots:
    void crc32OfTheCheckText() {
        // 0xCBF43926 is the standard CRC-32 check value for "123456789".
        QCOMPARE(Crc32(QByteArrayView("123456789")), quint32(0xCBF43926));
        // The same value in decimal, zero-padded to ten digits.
        QCOMPARE(checksumText(0xCBF43926), QString("3421780262"));
    }

    void checksumTextHasTenDigits_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << quint32(0) << "0000000000";
        QTest::newRow("small") << quint32(42) << "0000000042";
        QTest::newRow("top bit set") << quint32(0x80000000) << "2147483648";
        // 0xFFFFFFFF needs all ten digits, and the top-bit case shows the value is read as
        // unsigned.
        QTest::newRow("largest") << quint32(0xFFFFFFFF) << "4294967295";
    }
    void checksumTextHasTenDigits() {
        QFETCH(quint32, value);
        QFETCH(QString, text);
        QCOMPARE(checksumText(value), text);
    }

    void continuationEqualsTheWhole_data() {
        QTest::addColumn<int>("cut");
        // Cuts 0 and 9 give an empty first part and an empty second part.
        for (const int cut : {0, 1, 4, 9})
            QTest::newRow(qPrintable(QString::number(cut))) << cut;
    }
    void continuationEqualsTheWhole() {
        QFETCH(int, cut);
        const QByteArray whole("123456789");
        // The second argument of Crc32 is the CRC of the bytes before, from which it continues.
        QCOMPARE(Crc32(QByteArrayView(whole).sliced(cut), Crc32(QByteArrayView(whole).first(cut))),
                 Crc32(QByteArrayView(whole)));
    }

    void textIsSummedInTheSingleByteCodePage() {
        // In this code page "€" is the single byte 0x80, and each accented letter is one byte.
        QCOMPARE(toAnsi(QStringLiteral("AÇÃé€")), QByteArray("A\xC7\xC3\xE9\x80"));
        QCOMPARE(fromAnsi(QByteArray("A\xC7\xC3\xE9\x80")), QStringLiteral("AÇÃé€"));
        // Crc32 of a QString sums its code-page bytes, not UTF-16 or UTF-8.
        QCOMPARE(Crc32(QStringLiteral("AÇÃé€")), Crc32(QByteArrayView("A\xC7\xC3\xE9\x80")));
        // A character the code page lacks becomes "?".
        QCOMPARE(toAnsi(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    }

    void recordChecksumAndRunningChecksum() {
        RunningChecksum running;
        // Each returned checksum is of the record alone, whatever running holds.
        const QString first = CalcHash10("R01ABC", running);
        QCOMPARE(first, checksumText(Crc32(QByteArrayView("R01ABC"))));
        const QString second = CalcHash10("T9XYZ", running);
        QCOMPARE(second, checksumText(Crc32(QByteArrayView("T9XYZ"))));
        // The running checksum covers every record with its own checksum, one after another.
        const QByteArray chain = "R01ABC" + first.toLatin1() + "T9XYZ" + second.toLatin1();
        QCOMPARE(running.value(), Crc32(QByteArrayView(chain)));
        QCOMPARE(running.text(), checksumText(Crc32(QByteArrayView(chain))));
    }

    void authenticationCodeHasTheFieldsWidth() {
        const QString code = codeOfReception();
        QCOMPARE(code.size(), 10);
        QVERIFY(std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); }));
        // VA5 gives 1 when the code matches every field it was made from.
        QCOMPARE(VA5(kKey, code, "12345678000195", "1234567890", 15, 6, 2005, 10, 20, 30), 1);
    }

    // Worked out apart from the program: the first 8 bytes of HMAC-SHA256 over
    // "12345678000195" 0x1F "1234567890" 0x1F "15062005102030" with the test key (openssl dgst
    // -sha256 -hmac gives 8ed5a7a9948f3459...), read as a big-endian number, modulo 10^10.
    void authenticationCodeOfAKnownReception() { QCOMPARE(codeOfReception(), QString("0208861273")); }

    void authenticationRefusesAnythingElse_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("second");
        QTest::newRow("other key") << QByteArray("outra chave") << "12345678000195"
                                   << "1234567890" << 15 << 30;
        QTest::newRow("other CNPJ") << kKey << "12345678000276"
                                    << "1234567890" << 15 << 30;
        QTest::newRow("other receipt") << kKey << "12345678000195"
                                       << "1234567891" << 15 << 30;
        QTest::newRow("other day") << kKey << "12345678000195"
                                   << "1234567890" << 16 << 30;
        QTest::newRow("other second") << kKey << "12345678000195"
                                      << "1234567890" << 15 << 31;
    }
    void authenticationRefusesAnythingElse() {
        QFETCH(QByteArray, key);
        QFETCH(QString, cnpj);
        QFETCH(QString, base);
        QFETCH(int, day);
        QFETCH(int, second);
        // Changing any single field, key included, makes VA5 give 0.
        QCOMPARE(VA5(key, codeOfReception(), cnpj, base, day, 6, 2005, 10, 20, second), 0);
    }

    void keyIsASettingWithOneBuiltInValue() {
        QTemporaryDir first;
        QTemporaryDir second;
        const QByteArray builtIn = ProgramSettings(DataFolder(first.path())).authenticationKey();
        QVERIFY(builtIn.size() >= 32);
        // Two fresh, unrelated folders give the same built-in key of at least 32 bytes.
        QCOMPARE(ProgramSettings(DataFolder(second.path())).authenticationKey(), builtIn);

        // Writing the key into the second folder's settings file overrides the built-in one there.
        QSettings(QDir(second.path()).filePath(ProgramSettings::kFileName), QSettings::IniFormat)
            .setValue("Recibo/ChaveAutenticacao", "chave da instalação");
        // The setting is read back as the UTF-8 bytes of its text.
        QCOMPARE(ProgramSettings(DataFolder(second.path())).authenticationKey(),
                 QStringLiteral("chave da instalação").toUtf8());
    }
};

VORA_TEST_GUILESS_MAIN(TestChecksums)
#include "tst_Checksums.moc"
