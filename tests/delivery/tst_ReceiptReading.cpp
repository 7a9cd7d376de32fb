/*
 * Tests ReceiptReader, which finds a delivery file either in a declaration's own folder or at a
 * unit's root, checks it, and builds ReceiptData. A ".REC" complement, when present, adds the
 * transmission details. DeliveryFileFixture writes the delivery files, complementFor signs the
 * complements, and ScriptedPrompter records every message the reader shows. Refusals are checked
 * by the code or text of the single message shown, and damaged-file rows also check how
 * ValidaArquivoEntrega agrees with the reader.
 */
#include "DeliveryFileFixture.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "delivery/ReceiptComplement.h"
#include "delivery/ReceiptFileCheck.h"
#include "delivery/ReceiptReader.h"
#include "shell/ErrorHandler.h"
#include "shell/MessageService.h"
#include "shell/ScriptedPrompter.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

// The same key signs the complements and is given to the reader, so only complements composed with
// it count as authentic.
const QByteArray kReceiptKey = QByteArrayLiteral("chave de teste");
const QString kDamagedComplement = QStringLiteral("O arquivo de Complemento do Recibo está danificado.");

// A reader over a fresh database, its messages answered (and remembered) by script.
struct ReaderFixture {
    // Members are built in declaration order. The message service needs the database and the
    // prompter, and the reader needs the message service and the error handler, so reordering
    // these fields would pass objects that are not built yet.
    test::TempDataFolder data;
    ScriptedPrompter prompter;
    MessageService messages{data.database(), prompter};
    ErrorHandler errors{messages};
    ReceiptReader reader{messages, errors, QStringLiteral("2005"), kReceiptKey};

    // The code of the one message shown, or its text when it has no code.
    QString shown() const {
        // Any count other than one comes back as "N mensagens". That keeps comparisons against a
        // single code failing, and the assertion text shows how many messages there were.
        if (prompter.asked().size() != 1)
            return QStringLiteral("%1 mensagens").arg(prompter.asked().size());
        const Prompt& prompt = prompter.asked().constFirst();
        return prompt.code.isEmpty() ? prompt.text : prompt.code;
    }
};

QStringList complementFor(const test::DeliveryFileFixture& file, const QStringList& lines,
                          const QByteArray& key, const QString& certificate = QString()) {
    // The receipt base is the ten characters at offset 101 of the file's first line. The reception
    // is fixed at 14/03/2005 09:30:15 with kind "2" and receiving point "01999", which the reader
    // reports as "01" because a second part "999" is left out.
    return ReceiptComplement::compose(key, file.cnpj, lines.constFirst().mid(101, 10),
                                      QDateTime(QDate(2005, 3, 14), QTime(9, 30, 15)), QStringLiteral("2"),
                                      QStringLiteral("01999"), certificate, file.fileName());
}

void writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Every line, including the last, ends with CRLF and is written as Latin-1. QVERIFY only
    // returns from this helper, so a failed open leaves the calling test to fail later.
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// The declaration's own folder in a temporary "Declaracoes Gravadas".
QString declarationFolder(const QTemporaryDir& root, const test::DeliveryFileFixture& file) {
    // The folder takes the delivery file's base name, since a folder under another name is
    // refused.
    const QString folder = QDir(root.path()).filePath(file.baseName());
    QDir().mkpath(folder);
    return folder;
}

QString changedAt(const QString& line, qsizetype position) {
    QString changed = line;
    // A '1' becomes '2' and any other character becomes '1', so the line always changes in exactly
    // one place.
    changed[position] = changed.at(position) == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    return changed;
}

} // namespace

class TestReceiptReading : public QObject {
    Q_OBJECT

private slots:
    // The file is first proven valid, so a failure afterwards lies in the reader. A clean read
    // must show no message at all.
    void aWrittenFileIsReadWhole() {
        test::DeliveryFileFixture file;
        file.simplesDue.at(2) = QStringLiteral("345,67");
        QTemporaryDir root;
        const QString folder = declarationFolder(root, file);
        const QString path = file.writeInto(folder);
        QVERIFY(ValidaArquivoEntrega(path, QStringLiteral("2005")));

        ReaderFixture fixture;
        const std::optional<ReceiptData> data =
            fixture.reader.LerRecibo(folder, ReceiptReader::Place::DeclarationFolder);
        QVERIFY2(data, qPrintable(fixture.shown()));
        QCOMPARE(data->identification.cnpj, file.cnpj);
        QCOMPARE(data->identification.companyName, file.companyName);
        QCOMPARE(data->identification.ipi, QStringLiteral("1"));
        QCOMPARE(data->identification.stateAgreementMonth, QStringLiteral("03"));
        QCOMPARE(data->identification.email, QString());
        QCOMPARE(data->yearlyAmounts.at(1), QStringLiteral("2000,50"));
        QCOMPARE(data->months.at(2).at(1), QStringLiteral("345,67"));
        QCOMPARE(data->representative.cpf, file.representativeCpf);
        // The receipt base comes from the delivery file itself and matches the base used for the
        // complement. With no complement there is no transmission.
        QCOMPARE(data->receiptBase, file.lines().constFirst().mid(101, 10));
        QVERIFY(!data->transmission);
        QVERIFY(fixture.prompter.asked().isEmpty());
    }

    // The two check digits are modulus 11 with weights 2 to 9 over the base, then over the base
    // and the first digit.
    void theReceiptNumberCarriesTwoCheckDigits_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("number");
        QTest::newRow("zeros") << "0000000000"
                               << "000000000000";
        QTest::newRow("ascending") << "1234567890"
                                   << "123456789001";
        QTest::newRow("one") << "0000000001"
                             << "000000000191";
    }
    // For base 0000000001 the rightmost digit has weight 2, so the sum is 2. 11 minus 2 gives 9.
    // Over 00000000019 the sum is 9×2+1×3=21, remainder 10, and 11−10 gives 1, so the number is
    // 000000000191.
    void theReceiptNumberCarriesTwoCheckDigits() {
        QFETCH(QString, base);
        QFETCH(QString, number);
        QCOMPARE(receiptNumberOf(base), number);
        // Twelve digits plus four dots and one dash give 17 characters, as in "12.34.56.78.90-01".
        QCOMPARE(maskReceiptNumber(number).size(), 17);
    }

    // Any change to the file, its order or its length is damage: the receipt says the file is
    // damaged. The validation looks at every record's checksum and at the chain up to the receipt
    // section, so it misses only what lies in the receipt section's order and count.
    void aDamagedFileIsRefused_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("validationRefuses");
        const test::DeliveryFileFixture file;
        const QStringList whole = file.lines();
        const auto with = [&whole](qsizetype index, const QString& line) {
            QStringList lines = whole;
            lines[index] = line;
            return lines;
        };
        // Each row changes one character in a different record, removes records or truncates the
        // file. The flag records whether ValidaArquivoEntrega alone catches it, while the reader
        // must refuse every row.
        QTest::newRow("header character") << with(0, changedAt(whole.at(0), 45)) << true;
        QTest::newRow("declaration record") << with(1, changedAt(whole.at(1), 10)) << true;
        QTest::newRow("identification record") << with(3, changedAt(whole.at(3), 100)) << true;
        QTest::newRow("monthly record") << with(8, changedAt(whole.at(8), 10)) << true;
        // Index 18 is the last record, and position 125 lies inside its running checksum.
        QTest::newRow("R9 running checksum") << with(18, changedAt(whole.at(18), 125)) << true;
        QStringList swapped = whole;
        swapped.swapItemsAt(6, 7);
        // Swapping two receipt-section records, cutting the file after ten lines and dropping the
        // last record all pass ValidaArquivoEntrega. Only the reader's own checks refuse them.
        QTest::newRow("two receipt records swapped") << swapped << false;
        QTest::newRow("cut in half") << whole.mid(0, 10) << false;
        QStringList halfLine = whole;
        halfLine.last().chop(40);
        QTest::newRow("last line cut") << halfLine << true;
        QTest::newRow("only the header") << whole.mid(0, 1) << true;
        QStringList withoutR9 = whole;
        withoutR9.removeLast();
        QTest::newRow("no R9") << withoutR9 << false;
        QStringList declarationCut = whole;
        declarationCut.removeAt(1);
        QTest::newRow("declaration record missing") << declarationCut << true;
        // A 200000-character line and a single line of 3000 non-text bytes have to be refused
        // without being read as records.
        QTest::newRow("huge line") << with(5, QString(200000, QLatin1Char('9'))) << true;
        QTest::newRow("binary garbage") << QStringList{QString::fromLatin1(QByteArray(3000, '\xb7'))} << true;
        QTest::newRow("other exercise year")
            << with(0, QStringLiteral("KOVALTER2004") + whole.at(0).mid(12)) << true;
    }
    void aDamagedFileIsRefused() {
        QFETCH(QStringList, lines);
        QFETCH(bool, validationRefuses);
        test::DeliveryFileFixture file;
        QTemporaryDir root;
        const QString folder = declarationFolder(root, file);
        const QString path = file.writeInto(folder, lines);
        // The comparison is negated because the column states whether validation refuses, while
        // ValidaArquivoEntrega returns true for a valid file.
        QCOMPARE(!ValidaArquivoEntrega(path, QStringLiteral("2005")), validationRefuses);

        ReaderFixture fixture;
        // Every damage row leads the reader to the same code, 900040, whatever validation decided.
        QVERIFY(!fixture.reader.LerRecibo(folder, ReceiptReader::Place::DeclarationFolder));
        QCOMPARE(fixture.shown(), QStringLiteral("900040"));
    }

    void aFileLargerThanAnyDeliveryFileIsNotRead() {
        test::DeliveryFileFixture file;
        QTemporaryDir root;
        const QString folder = declarationFolder(root, file);
        QFile big(QDir(folder).filePath(file.fileName()));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte over ReceiptFileText::kMaxBytes is enough for the size check to refuse the file
        // before any content is read.
        QVERIFY(big.resize(ReceiptFileText::kMaxBytes + 1));
        big.close();
        QVERIFY(readReceiptFileText(big.fileName()).oversized);

        ReaderFixture fixture;
        QVERIFY(!fixture.reader.LerRecibo(folder, ReceiptReader::Place::DeclarationFolder));
        QCOMPARE(fixture.shown(), QStringLiteral("900040"));
    }

    void theFileNameMustFollowThePattern_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("written by the program")
            << "11222333000181-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL.DEC" << true;
        // The name is matched without regard to case. It needs fourteen leading digits, the
        // reader's program year 2005 and the ".DEC" extension.
        QTest::newRow("lower case") << "11222333000181-kovalter-2005-2004-origi-simples-normal.dec" << true;
        QTest::newRow("13 digits") << "1122233300018-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL.DEC" << false;
        QTest::newRow("other year of the program")
            << "11222333000181-KOVALTER-2004-2004-ORIGI-SIMPLES-NORMAL.DEC" << false;
        QTest::newRow("other extension")
            << "11222333000181-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL.REC" << false;
    }
    void theFileNameMustFollowThePattern() {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isDeliveryFileName(name), valid);
    }

    // What the folder holds besides the delivery file decides whether it is read.
    void theFolderMustHoldOnlyTheDeclaration_data() {
        QTest::addColumn<QStringList>("otherEntries");
        QTest::addColumn<bool>("deliveryFile");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("shown");
        const test::DeliveryFileFixture file;
        QTest::newRow("empty") << QStringList{} << false << file.baseName() << "/ não contém declaração.";
        QTest::newRow("three entries")
            << QStringList{"A.REC", "B.TXT"} << true << file.baseName() << "101125";
        QTest::newRow("no delivery file") << QStringList{"NOTAS.TXT"} << false << file.baseName() << "101125";
        QTest::newRow("second entry not a complement")
            << QStringList{"NOTAS.TXT"} << true << file.baseName() << "101125";
        QTest::newRow("folder of another name") << QStringList{} << true << "OUTRA"
                                                << "101205";
        QTest::newRow("complement of another declaration")
            << QStringList{"99887766.REC"} << true << file.baseName()
            << "/ contém arquivos e/ou pastas que não são "
               "de declaração.";
    }
    // Other entries each hold one line "x". When no delivery file is written, the folder holds
    // only those entries.
    void theFolderMustHoldOnlyTheDeclaration() {
        QFETCH(QStringList, otherEntries);
        QFETCH(bool, deliveryFile);
        QFETCH(QString, folderName);
        QFETCH(QString, shown);
        test::DeliveryFileFixture file;
        QTemporaryDir root;
        const QString folder = QDir(root.path()).filePath(folderName);
        QDir().mkpath(folder);
        if (deliveryFile)
            file.writeInto(folder);
        for (const QString& entry : otherEntries)
            writeLines(QDir(folder).filePath(entry), {QStringLiteral("x")});

        ReaderFixture fixture;
        QVERIFY(!fixture.reader.LerRecibo(folder, ReceiptReader::Place::DeclarationFolder));
        // The expected value is compared as a suffix, so message texts that begin with the
        // folder's path still match.
        QVERIFY2(fixture.shown().endsWith(shown), qPrintable(fixture.shown()));
    }

    // The complement is named after the delivery file or after the first 8 digits of the CNPJ.
    void anAuthenticComplementGivesTheReception_data() {
        QTest::addColumn<bool>("shortName");
        QTest::newRow("named after the file") << false;
        QTest::newRow("named after the CNPJ's first 8 digits") << true;
    }
    void anAuthenticComplementGivesTheReception() {
        QFETCH(bool, shortName);
        test::DeliveryFileFixture file;
        QTemporaryDir root;
        const QString folder = declarationFolder(root, file);
        const QStringList lines = file.lines();
        file.writeInto(folder, lines);
        // Both names must be accepted: the one derived from the delivery file's name, or the
        // CNPJ's first eight digits followed by ".REC".
        const QString complementName = shortName ? file.cnpj.left(8) + QStringLiteral(".REC")
                                                 : ReceiptComplement::fileNameFor(file.fileName());
        writeLines(QDir(folder).filePath(complementName),
                   complementFor(file, lines, kReceiptKey, "12345678901"));

        ReaderFixture fixture;
        const std::optional<ReceiptData> data =
            fixture.reader.LerRecibo(folder, ReceiptReader::Place::DeclarationFolder);
        QVERIFY2(data && data->transmission, qPrintable(fixture.shown()));
        QCOMPARE(data->transmission->date, QStringLiteral("14032005"));
        QCOMPARE(data->transmission->time, QStringLiteral("093015"));
        QCOMPARE(data->transmission->receivingPoint, QStringLiteral("01"));
        QCOMPARE(data->transmission->certificateNi, QStringLiteral("12345678901"));
        // The reader keeps the certificate NI passed to complementFor and an authentication of ten
        // characters.
        QCOMPARE(data->transmission->authentication.size(), 10);
    }

    void aComplementThatIsNotAuthenticIsRefused_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("reception date changed") << 1 << qsizetype(17) << kReceiptKey;
        QTest::newRow("first line changed") << 0 << qsizetype(3) << kReceiptKey;
        QTest::newRow("third line changed") << 2 << qsizetype(5) << kReceiptKey;
        // A line of -1 leaves the complement untouched, so only the foreign key makes that row
        // fail.
        QTest::newRow("signed with another key") << -1 << qsizetype(0) << QByteArray("outra chave");
    }
    void aComplementThatIsNotAuthenticIsRefused() {
        QFETCH(int, line);
        QFETCH(qsizetype, position);
        QFETCH(QByteArray, key);
        test::DeliveryFileFixture file;
        QTemporaryDir root;
        const QString folder = declarationFolder(root, file);
        const QStringList lines = file.lines();
        file.writeInto(folder, lines);
        QStringList complement = complementFor(file, lines, key);
        // One changed character on the first, second or third line is enough to break the
        // complement's authenticity.
        if (line >= 0)
            complement[line] = changedAt(complement.at(line), position);
        writeLines(QDir(folder).filePath(ReceiptComplement::fileNameFor(file.fileName())), complement);

        ReaderFixture fixture;
        QVERIFY(!fixture.reader.LerRecibo(folder, ReceiptReader::Place::DeclarationFolder));
        QCOMPARE(fixture.shown(), kDamagedComplement);
        // A complement that is not authentic is reported as text with an information icon, not as
        // a coded message.
        QCOMPARE(fixture.prompter.asked().constFirst().style.icon, Icon::Information);
    }

    // A receiving point of kind 2 shows its identification; "999" leaves its second part out.
    void theReceivingPointText_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("kind 1") << "1"
                                << "01"
                                << "002"
                                << "";
        QTest::newRow("kind 2 blank") << "2"
                                      << "  "
                                      << "002"
                                      << "";
        QTest::newRow("kind 2 without second part") << "2"
                                                    << "01"
                                                    << "999"
                                                    << "01";
        // Kind 1, or kind 2 with a blank first part, gives empty text. Otherwise the two parts are
        // joined, unless the second part is "999".
        QTest::newRow("kind 2 both parts") << "2"
                                           << "01"
                                           << "002"
                                           << "01002";
    }
    void theReceivingPointText() {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, text);
        QCOMPARE(ReceiptComplement::receivingPointText(kind, first, second), text);
    }

    // From a unit's root: the file must be valid and transmitted.
    void aUnitNeedsAValidTransmittedFile_data() {
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<bool>("damage");
        QTest::addColumn<bool>("complement");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no delivery file") << false << false << false << "101200";
        QTest::newRow("damaged file") << true << true << true << "101200";
        QTest::newRow("not transmitted") << true << false << false << "101195";
    }
    void aUnitNeedsAValidTransmittedFile() {
        QFETCH(bool, writeFile);
        QFETCH(bool, damage);
        QFETCH(bool, complement);
        QFETCH(QString, shown);
        test::DeliveryFileFixture file;
        QTemporaryDir unit;
        QStringList lines = file.lines();
        // The complement is composed from the undamaged lines before the damage is applied. A
        // damaged file with a valid complement therefore gets the same code, 101200, as a missing
        // file.
        if (complement)
            writeLines(QDir(unit.path()).filePath(ReceiptComplement::fileNameFor(file.fileName())),
                       complementFor(file, lines, kReceiptKey));
        if (damage)
            lines[2] = changedAt(lines.at(2), 4);
        if (writeFile)
            file.writeInto(unit.path(), lines);

        ReaderFixture fixture;
        QVERIFY(!fixture.reader.readFromUnit(unit.path(), ReceiptReader::kTitle));
        QCOMPARE(fixture.shown(), shown);
        // The first CRLF-separated line of the message is the title passed to readFromUnit.
        QCOMPARE(fixture.prompter.asked().constFirst().text.section(QStringLiteral("\r\n"), 0, 0),
                 ReceiptReader::kTitle);
    }

    void aTransmittedFileOnAUnitIsRead() {
        test::DeliveryFileFixture file;
        QTemporaryDir unit;
        const QStringList lines = file.lines();
        file.writeInto(unit.path(), lines);
        // At a unit's root the complement named after the CNPJ's first eight digits is found, and
        // the read has to return a transmission.
        writeLines(QDir(unit.path()).filePath(file.cnpj.left(8) + QStringLiteral(".REC")),
                   complementFor(file, lines, kReceiptKey));

        ReaderFixture fixture;
        const std::optional<ReceiptData> data =
            fixture.reader.readFromUnit(unit.path(), ReceiptReader::kTitle);
        QVERIFY2(data && data->transmission, qPrintable(fixture.shown()));
    }
};

VORA_TEST_MAIN(TestReceiptReading)
#include "tst_ReceiptReading.moc"
