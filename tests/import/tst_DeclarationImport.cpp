/*
 * Imports delivery files through DeclarationImport into an ImportTarget and checks each outcome:
 * whether it was imported, its issues as "line:field:code", the codes the prompter was asked, and
 * what rows the store holds. Test files are built from the plain delivery file by editing its
 * lines with changed, put, putInFirst and withRecords, or from seeded random bytes. Later tests
 * cover replacing a stored declaration according to the answer to 900010, interrupting the store
 * at many points with StoreInterruption and recoverInterruptedOperations, retrying after a store
 * failure, and progress reporting over several files.
 */
#include "ImportFixture.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "shell/StartupRecovery.h"

#include <QRandomGenerator>

using namespace vora;
using namespace vora::test;

namespace {

// The plain delivery file with its lines changed by a function.
QByteArray changed(const std::function<void(QList<QByteArray>&)>& change) {
    // Each edit starts from a fresh copy of the shared file; fileOf puts CRLF line ends back.
    QList<QByteArray> lines = linesOf(plainDeliveryFile());
    change(lines);
    return fileOf(lines);
}

// A line with the text put at a position counted from 1.
QByteArray put(QByteArray line, int position, const QByteArray& text) {
    // Overwrites text.size() bytes, so the line keeps its length unless the text runs past its
    // end. For example, put(line, 25, "98765432199") overwrites bytes 24 to 34.
    line.replace(position - 1, text.size(), text);
    return line;
}

QByteArray putInFirst(QList<QByteArray>& lines, const QByteArray& type, int position,
                      const QByteArray& text) {
    // Edits the first line of the given type; callers only pass types the plain file contains.
    const qsizetype at = lineOfType(lines, type);
    lines[at] = put(lines.at(at), position, text);
    return lines.at(at);
}

// Seeded so that each data row gets the same bytes on every run. Bytes cover 0 to 255, newlines
// included, so splitting the result on '\n' yields many lines.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// A record of sheet 08 of the plain file's declaration: month, sequence, process type and
// number, judicial measure, court, municipality and UF.
QByteArray compensation(const QByteArray& month, const QByteArray& type, const QByteArray& number,
                        const QByteArray& measure = "0", const QByteArray& court = "",
                        const QByteArray& town = "", const QByteArray& uf = "") {
    // Fixed-width record: number padded to 24, court to 3, town to 60 and UF to 2, so fields after
    // an empty one keep their columns.
    return "R08" + month + "001" + "11222333000181" + "00" + "00000000010000" + type +
           number.leftJustified(24, ' ') + measure + court.leftJustified(3, ' ') +
           town.leftJustified(60, ' ') + uf.leftJustified(2, ' ') + "0000000000";
}

QByteArray suspension(const QByteArray& motive, const QByteArray& deposit, const QByteArray& number,
                      const QByteArray& court = "", const QByteArray& town = "", const QByteArray& uf = "") {
    // Same layout as compensation for sheet 09, with a fixed prefix and one-character motive and
    // deposit fields.
    return "R0903001"
           "11222333000181"
           "00"
           "00000000010000" +
           motive + deposit + number.leftJustified(24, ' ') + court.leftJustified(3, ' ') +
           town.leftJustified(60, ' ') + uf.leftJustified(2, ' ') + "0000000000";
}

// The plain file with records added before its R07.
QByteArray withRecords(const QList<QByteArray>& records) {
    // Records go in just before the first R07, so the first inserted record takes R07's old
    // 1-based line number, which before07(0) gives.
    return changed([&](QList<QByteArray>& lines) {
        const qsizetype at = lineOfType(lines, "R07");
        for (qsizetype i = 0; i < records.size(); ++i)
            lines.insert(at + i, records.at(i));
    });
}

// A valid administrative process number: the body and its two check digits.
QString administrativeProcessNumber(const QString& body) {
    // Tries suffixes 00 to 99 until Critica_Processo returns 0; returns an empty string if none
    // passes.
    for (int digits = 0; digits < 100; ++digits) {
        const QString number = body + QString::number(digits).rightJustified(2, '0');
        if (Critica_Processo(number) == 0)
            return number;
    }
    return QString();
}

QString lineNumberOf(const QByteArray& file, const QByteArray& type) {
    // 1-based, the way ImportIssue lines are counted.
    return QString::number(lineOfType(linesOf(file), type) + 1);
}

} // namespace

class TestDeclarationImport : public QObject {
    Q_OBJECT

private slots:
    // The plain file imports cleanly: no issues, only 900005 asked, and one listable declaration.
    // Its key rows equal the 16 records plus one per error row. The SQL concatenation checks that
    // both flags are 1.
    void aDeliveryFileImportsWithoutErrorRows() {
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(plainDeliveryFile());
        QVERIFY(outcome.imported());
        QCOMPARE(codesOf(outcome.issues), QStringList());
        QCOMPARE(target.prompter.askedCodes(), QStringList{"900005"});
        QCOMPARE(target.listable(), 1);
        QCOMPARE(target.count("SELECT COUNT(*) FROM Chaves_TXT WHERE In_Declaracao = ?", {outcome.key}),
                 target.count("SELECT COUNT(*) FROM ERRO_PENDENCIA") + 16); // R02, R03, 12 x R04, R06, R07
        QCOMPARE(target.db().scalar("SELECT In_Importacao || In_FormaTributacao FROM DECLARACAO").toString(),
                 QString("11"));
    }

    // Files that are no declaration, or that a tool or a disk spoiled: each gives error rows or
    // a refusal, never a crash, and what is refused leaves no declaration behind.
    void hostileFiles_data() {
        // Each row gives whether the file is imported, the leading issues expected, and the exact
        // codes asked.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<QStringList>("messages");

        const QByteArray plain = plainDeliveryFile();
        const QList<QByteArray> lines = linesOf(plain);
        const QString partnerLine = lineNumberOf(plain, "R06");

        QTest::newRow("empty file") << QByteArray() << false << QStringList() << QStringList{"900190"};
        QTest::newRow("binary garbage")
            << randomBytes(4096, 7) << false << QStringList() << QStringList{"900370"};
        // Three bytes before the header make it unreadable, so the file is refused just like
        // garbage.
        QTest::newRow("UTF-8 byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + plain << false << QStringList() << QStringList{"900370"};
        QTest::newRow("header cut short")
            << plain.left(100) << false << QStringList() << QStringList{"900355"};
        QTest::newRow("R01 cut short") << fileOf({lines.at(0), lines.at(1).left(40)}) << false
                                       << QStringList{"2:0:900350"} << QStringList{"900006"};
        // Records before the cut are kept and the declaration is imported; only the truncated R06
        // becomes an issue.
        QTest::newRow("file cut inside a record")
            << fileOf(lines.mid(0, lineOfType(lines, "R06")) +
                      QList<QByteArray>{lines.at(lineOfType(lines, "R06")).left(60)})
            << true << QStringList{partnerLine + ":0:900350"} << QStringList{"900005"};
        // 4 << 20 is 4194304 bytes. Inserted before R06, the long line takes the partner's line
        // number and yields a single issue there.
        QTest::newRow("a line of several megabytes") << changed([](QList<QByteArray>& l) {
            l.insert(lineOfType(l, "R06"), "R06" + QByteArray(4 << 20, '7'));
        }) << true << QStringList{partnerLine + ":0:900350"}
                                                     << QStringList{"900005"};
        QTest::newRow("UTF-8 where 1252 is expected")
            << changed([](QList<QByteArray>& l) { putInFirst(l, "R02", 25, "JO\xC3\x83O"); }) << true
            << QStringList{"3:1:900375"} << QStringList{"900005"};
        // Both oversize rows are refused with 900040 before any issue rows are produced.
        QTest::newRow("more lines than a declaration has")
            << fileOf(lines.mid(0, 2) + QList<QByteArray>(100000, QByteArray())) << false << QStringList()
            << QStringList{"900040"};
        QTest::newRow("more error rows than a declaration has")
            << fileOf(lines.mid(0, 2) + QList<QByteArray>(10010, "R11")) << false << QStringList()
            << QStringList{"900040"};
        QTest::newRow("header without R01") << fileOf({lines.at(0), lines.at(2)}) << false << QStringList()
                                            << QStringList{"900390", "900006"};
        QTest::newRow("R01 after an empty line") << fileOf({lines.at(0), QByteArray(), lines.at(1)}) << false
                                                 << QStringList() << QStringList{"900390", "900006"};
    }
    void hostileFiles() {
        QFETCH(QByteArray, file);
        QFETCH(bool, imported);
        QFETCH(QStringList, issues);
        QFETCH(QStringList, messages);
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(file);
        QCOMPARE(outcome.imported(), imported);
        // Only a prefix of the outcome's issues is compared. An imported row that expects no
        // issues skips the comparison entirely.
        if (!issues.isEmpty() || !imported)
            QCOMPARE(codesOf(outcome.issues).mid(0, issues.size()).join(' '), issues.join(' '));
        QCOMPARE(target.prompter.askedCodes(), messages);
        // declarations() counts every row, hidden ones included, so a refused file must leave none
        // at all.
        QCOMPARE(target.declarations(), imported ? 1 : 0);
        QCOMPARE(target.listable(), imported ? 1 : 0);
    }

    // Bytes past the header that are no records at all: each line an error row, never a record.
    void garbageAfterTheHeaderGivesErrorRows() {
        QList<QByteArray> lines = linesOf(plainDeliveryFile()).mid(0, 2);
        lines.append(randomBytes(200000, 11).split('\n'));
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(fileOf(lines));
        QVERIFY(outcome.imported());
        QVERIFY(!outcome.issues.isEmpty());
        QVERIFY(std::all_of(outcome.issues.cbegin(), outcome.issues.cend(),
                            [](const ImportIssue& issue) { return issue.line > 2 && issue.isError(); }));
        QCOMPARE(target.count("SELECT COUNT(*) FROM ERRO_PENDENCIA"), int(outcome.issues.size()));
    }

    // The import reads no checksum: a changed digit is imported as it stands.
    void checksumsAreNotRead() {
        // Position 56 of the first R0401 holds the value read as Linha_03 of month 1, so 10000
        // becomes 20000 with no issue raised.
        const QByteArray file =
            changed([](QList<QByteArray>& lines) { putInFirst(lines, "R0401", 56, "00000002000000"); });
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(file);
        QVERIFY(outcome.imported());
        QCOMPARE(codesOf(outcome.issues), QStringList());
        QCOMPARE(target.db().scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A WHERE In_Mes = 1").toDouble(),
                 20000.0);
    }

    void recordProblems_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<int>("partners");

        const QByteArray plain = plainDeliveryFile();
        const QString partner = lineNumberOf(plain, "R06");
        const QByteArray partnerRecord = linesOf(plain).at(lineOfType(linesOf(plain), "R06"));
        // seventh is R07's 1-based line, and before07(offset) numbers lines inserted before it.
        const int seventh = lineOfType(linesOf(plain), "R07") + 1;
        auto before07 = [&](int offset) { return QString::number(seventh + offset); };

        // The overlong R06 is refused with 900350 and leaves no partner, but recordProblems still
        // finds the 04A row that follows.
        QTest::newRow("one character too many, the next records read")
            << changed([](QList<QByteArray>& l) { l[lineOfType(l, "R06")] += "0"; })
            << QStringList{partner + ":0:900350"} << 0;
        // The duplicate is the one that gets 900360, while the original partner stays stored.
        QTest::newRow("same key twice")
            << withRecords({partnerRecord}) << QStringList{before07(0) + ":0:900360"} << 1;
        // An empty line at index 2 still counts, so the spoiled CPF's error is reported one line
        // past partner.
        QTest::newRow("empty line counted") << changed([](QList<QByteArray>& l) {
            l.insert(2, QByteArray());
            putInFirst(l, "R06", 25, "98765432199");
        }) << QStringList{QString::number(partner.toInt() + 1) + ":7:900050"}
                                            << 0;
        QTest::newRow("R05 without foreign assets") << withRecords({"R0500001" + QByteArray(200, '0')})
                                                    << QStringList{before07(0) + ":1:900380"} << 1;
        QTest::newRow("unknown record type")
            << withRecords({"R11"}) << QStringList{before07(0) + ":1:900410"} << 1;
        QTest::newRow("legal nature 0000")
            << changed([](QList<QByteArray>& l) { putInFirst(l, "R02", 140, "0000"); })
            << QStringList{"3:7:900240"} << 1;
        QTest::newRow("second partner with the same CPF")
            << withRecords({put(partnerRecord, 6, "002")}) << QStringList{before07(0) + ":7:900055"} << 1;
        QTest::newRow("month 13") << withRecords({compensation("13", "1", "10880000014200411")})
                                  << QStringList{before07(0) + ":2:900070"} << 1;
        // Each of fields 10, 12 and 13 gets its own 900330.
        QTest::newRow("judicial process without measure")
            << withRecords({compensation("05", "2", "20041", "0", "2")})
            << QStringList{before07(0) + ":10:900330", before07(0) + ":12:900330", before07(0) + ":13:900330"}
            << 1;
        QTest::newRow("court named for a deposit")
            << withRecords({suspension("5", "1", "10880000014200411", "3")})
            << QStringList{before07(0) + ":10:900230", before07(0) + ":11:900320"} << 1;
        // A key with another CNPJ refuses the partner record, leaving no partners.
        QTest::newRow("key of another CNPJ")
            << changed([](QList<QByteArray>& l) { putInFirst(l, "R06", 9, "12345678000195"); })
            << QStringList{partner + ":4:900250"} << 0;
    }
    // Every case still imports, and the month's 04A row is stored in each, so one bad record does
    // not spoil the others. The stored issues match the expected count.
    void recordProblems() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, issues);
        QFETCH(int, partners);
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(file);
        QVERIFY(outcome.imported());
        QCOMPARE(codesOf(outcome.issues).join(' '), issues.join(' '));
        QCOMPARE(target.count("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR"), partners);
        QCOMPARE(target.count("SELECT COUNT(*) FROM APURACAO_SIMPLES_04A WHERE Linha_03 = 10000"), 1);
        QCOMPARE(readImportIssues(target.db()).size(), issues.size());
    }

    // A month row that the declaration's profile does not allow is refused whole.
    void monthRowProblems_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("issues");

        const QByteArray plain = plainDeliveryFile();
        const QString january = lineNumberOf(plain, "R0401");
        QTest::newRow("IPI in the month of a non-contributor")
            << changed([](QList<QByteArray>& l) { putInFirst(l, "R0401", 25, "1"); })
            << QStringList{january + ":7:900150"};
        QTest::newRow("ISS in the month of a non-contributor")
            << changed([](QList<QByteArray>& l) { putInFirst(l, "R0401", 27, "1"); })
            << QStringList{january + ":9:900150"};
        // Changing R01 position 51 to "2" makes January's fields 16, 17 and 18 each get 900235.
        QTest::newRow("micro-company lines of a small company")
            << changed([](QList<QByteArray>& l) { l[1] = put(l.at(1), 51, "2"); })
            << QStringList{january + ":16:900235", january + ":17:900235", january + ":18:900235"};
    }
    void monthRowProblems() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, issues);
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(file);
        QVERIFY(outcome.imported());
        QCOMPARE(codesOf(outcome.issues).join(' '), issues.join(' '));
        // Any issue on the month row leaves no 04A row for it.
        QCOMPARE(target.count("SELECT COUNT(*) FROM APURACAO_SIMPLES_04A WHERE Linha_03 = 10000"), 0);
    }

    // A municipal convênio from May: a month before it cannot be an ISS contributor.
    void issBeforeTheMunicipalAgreement() {
        CliFolder folder;
        const QString key =
            fillPlainDeclaration(folder, {"--majorados", "--iss", "--convenio-municipio", "05"});
        // Filling months 1 and 6 of sheet 04B makes the delivered file contain an R0403, which the
        // assertion below checks.
        folder.must({"set", key, "04B", "1", "1", "10.000,00"});
        folder.must({"set", key, "04B", "6", "1", "10.000,00"});
        QList<QByteArray> lines = linesOf(contentOf(folder.deliver(key)));
        QVERIFY(lineOfType(lines, "R0403") > 0);
        // Position 27 of R0403 set to "1" must give 900165 on field 9.
        putInFirst(lines, "R0403", 27, "1");
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(fileOf(lines));
        QVERIFY(outcome.imported());
        QCOMPARE(codesOf(outcome.issues).join(' '),
                 QString::number(lineOfType(lines, "R0403") + 1) + ":9:900165");
    }

    // A process number of 17 digits beginning with "00" is kept in its 15-digit form.
    void processNumberKeptInItsShortForm() {
        // A 15-digit body plus two check digits gives 17 digits starting "00"; the stored value is
        // the last 15.
        const QString number = administrativeProcessNumber("001088000001420");
        ImportTarget target;
        const ImportOutcome outcome =
            target.importBytes(withRecords({compensation("05", "1", number.toLatin1())}));
        QVERIFY(outcome.imported());
        QCOMPARE(codesOf(outcome.issues).join(' '), QString());
        QCOMPARE(target.db().scalar("SELECT Nu_Processo FROM COMPENSACOES").toString(), number.mid(2));
    }

    void r01Problems_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("issues");

        QTest::newRow("branch CNPJ") << 9 << QByteArray("11222333000262") << QStringList{"2:3:900240"};
        QTest::newRow("original with a receipt")
            << 25 << QByteArray("123456789012") << QStringList{"2:6:900280"};
        QTest::newRow("event date in a normal declaration")
            << 38 << QByteArray("3006") << QStringList{"2:8:900110"};
        QTest::newRow("period ends before it starts")
            << 42 << QByteArray("01123011") << QStringList{"2:10:900180", "2:10:900080"};
        QTest::newRow("exclusion date without exclusion")
            << 53 << QByteArray("3006") << QStringList{"2:13:900285"};
        QTest::newRow("municipal limit neither 0 nor 1")
            << 71 << QByteArray("X") << QStringList{"2:27:900240"};
    }
    // Any R01 issue refuses the file and asks 900006, leaving no declaration, yet its error rows
    // are still stored.
    void r01Problems() {
        QFETCH(int, position);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, issues);
        ImportTarget target;
        const ImportOutcome outcome =
            target.importBytes(changed([&](QList<QByteArray>& l) { l[1] = put(l.at(1), position, text); }));
        QVERIFY(!outcome.imported());
        QCOMPARE(codesOf(outcome.issues).join(' '), issues.join(' '));
        QCOMPARE(target.prompter.askedCodes(), QStringList{"900006"});
        QCOMPARE(target.declarations(), 0);
        QCOMPARE(target.count("SELECT COUNT(*) FROM ERRO_PENDENCIA"), issues.size());
    }

    void rectifyingReceiptWithAWrongCheckDigit() {
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(
            changed([](QList<QByteArray>& l) { l[1] = put(l.at(1), 24, "1123456789019"); }));
        QVERIFY(!outcome.imported());
        QVERIFY(codesOf(outcome.issues).contains("2:6:900220"));
    }

    // Only the first 999 rows of a list sheet are kept; the rest is passed over without rows.
    void tenThousandRecordsOfOneSheet() {
        // Sequences cycle 001 to 999 while each CPF from cpfOf(i + 1) differs. The expected result
        // is 999 stored partners, a highest N of 999, and no issues.
        const QByteArray partner =
            linesOf(plainDeliveryFile()).at(lineOfType(linesOf(plainDeliveryFile()), "R06"));
        QList<QByteArray> partners;
        for (int i = 0; i < 10000; ++i) {
            const QByteArray sequence = QByteArray::number(i % 999 + 1).rightJustified(3, '0');
            partners.append(put(put(partner, 6, sequence), 25, cpfOf(i + 1).toLatin1()));
        }
        const QByteArray file = changed([&](QList<QByteArray>& l) {
            const qsizetype at = lineOfType(l, "R06");
            l.removeAt(at);
            for (qsizetype i = 0; i < partners.size(); ++i)
                l.insert(at + i, partners.at(i));
        });
        ImportTarget target;
        // Elapsed time is only logged, never asserted.
        QElapsedTimer timer;
        timer.start();
        const ImportOutcome outcome = target.importBytes(file);
        QVERIFY(outcome.imported());
        QCOMPARE(codesOf(outcome.issues), QStringList());
        QCOMPARE(target.count("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR"), 999);
        QCOMPARE(target.count("SELECT MAX(N) FROM DIRIGENTES_SOCIOS_TITULAR"), 999);
        qInfo("10 000 records read in %lld ms", timer.elapsed());
    }

    // The stored declaration of the same identity is replaced only on Yes; replacing is never
    // what an unanswered question does.
    void replacementAsTheUserAnswers_data() {
        // Answers travel as int; None means setAnswer is never called.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Sim") << int(Answer::Yes) << true;
        QTest::newRow("Nao") << int(Answer::No) << false;
        QTest::newRow("Cancelar") << int(Answer::Cancel) << false;
        QTest::newRow("no answer") << int(Answer::None) << false;
    }
    void replacementAsTheUserAnswers() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        ImportTarget target;
        const int first = target.importBytes(plainDeliveryFile()).key;
        if (answer != int(Answer::None))
            target.prompter.setAnswer("900010", Answer(answer));
        // Cleared after scripting, so askedCodes holds only what the second import asks.
        target.prompter.clear();
        // The second file differs in month 1's Linha_03 (20000), which shows which declaration was
        // kept.
        const QByteArray second =
            changed([](QList<QByteArray>& l) { putInFirst(l, "R0401", 56, "00000002000000"); });
        const ImportOutcome outcome = target.importBytes(second);
        QCOMPARE(outcome.imported(), replaced);
        QCOMPARE(target.prompter.askedCodes(),
                 replaced ? QStringList({"900010", "900005"}) : QStringList{"900010"});
        QCOMPARE(target.declarations(), 1);
        QCOMPARE(target.listable(), 1);
        const int kept = target.count("SELECT In_Declaracao FROM DECLARACAO");
        QCOMPARE(kept, replaced ? outcome.key : first);
        QCOMPARE(outcome.replacedKey, replaced ? first : 0);
        QCOMPARE(target.db().scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A WHERE In_Mes = 1").toDouble(),
                 replaced ? 20000.0 : 10000.0);
        QCOMPARE(target.count("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR"), 1);
    }

    // Wherever the store stops, the import of a replacement either happened whole or left the
    // stored declaration listed as it was; what is left besides is only what the next start
    // removes.
    void anInterruptedImportLeavesNothingHalfStored() {
        // 990057 is answered Cancel, so each interrupted import gives up instead of retrying.
        // Steps grow by 1 + steps/10 (0 to 10 one by one, then 12, 14 … and from 100 to 111). The
        // loop stops at the first uninterrupted import.
        ImportTarget target;
        const int first = target.importBytes(plainDeliveryFile()).key;
        target.prompter.setAnswer("900010", Answer::Yes);
        target.prompter.setAnswer("990057", Answer::Cancel);
        const QByteArray second =
            changed([](QList<QByteArray>& l) { putInFirst(l, "R0401", 56, "00000002000000"); });
        int failures = 0;
        std::optional<ImportOutcome> completed;
        for (int steps = 0; steps < 2000000; steps += 1 + steps / 10) {
            ImportOutcome outcome;
            {
                // Scoped so the interruption ends before the checks read the store.
                test::StoreInterruption interruption(target.db(), steps);
                outcome = target.importBytes(second);
            }
            if (outcome.imported()) {
                completed = outcome;
                break;
            }
            ++failures;
            QCOMPARE(target.listable(), 1);
            QCOMPARE(target.count("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0"), first);
            // Clears what the interrupted import left; afterward only one declaration row may
            // remain.
            recoverInterruptedOperations(target.db());
            QCOMPARE(target.declarations(), 1);
            QCOMPARE(
                target.db().scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A WHERE In_Mes = 1").toDouble(),
                10000.0);
        }
        QVERIFY(completed);
        // More than 20 failures proves that the interruption points fell inside the import.
        QVERIFY2(failures > 20, qPrintable(QString::number(failures)));
        QCOMPARE(target.declarations(), 1);
        QCOMPARE(target.count("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0"), completed->key);
        QCOMPARE(target.db().scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A WHERE In_Mes = 1").toDouble(),
                 20000.0);
    }

    // A store failure anywhere in the import of a replacement is told only once the file's
    // transaction is over, and Retry stores the whole file again, never the half that was left:
    // the declaration comes back whole, with its keys and its replacement done.
    void retryStoresTheWholeFileAgain() {
        const QByteArray second =
            changed([](QList<QByteArray>& l) { putInFirst(l, "R0401", 56, "00000002000000"); });
        int retried = 0;
        // Each step starts a fresh target. The loop stops once an import ends without asking
        // 990057, which means the interruption point lay beyond the whole import.
        for (int steps = 0; steps < 2000000; steps += 1 + steps / 4) {
            ImportTarget target;
            const int first = target.importBytes(plainDeliveryFile()).key;
            const int keys = target.count("SELECT COUNT(*) FROM Chaves_TXT");
            target.prompter.setAnswer("900010", Answer::Yes);
            target.prompter.setAnswer("990057", Answer::Retry);
            // Optional so that the echo can end the interruption from inside the prompt, letting
            // Retry run against a working store.
            std::optional<test::StoreInterruption> interruption;
            bool askedWithinATransaction = false;
            target.prompter.setEcho([&](const Prompt& prompt) {
                // Over means committed or rolled back; a rollback the store refused as well is
                // ended before the next statement.
                askedWithinATransaction = askedWithinATransaction || target.db().inOpenTransaction();
                if (prompt.code == "990057")
                    interruption.reset();
            });
            target.prompter.clear();
            interruption.emplace(target.db(), steps);
            const ImportOutcome outcome = target.importBytes(second);
            // Needed when 990057 was never asked and the interruption is still active.
            interruption.reset();

            QVERIFY(!askedWithinATransaction);
            QVERIFY(outcome.imported());
            QCOMPARE(outcome.replacedKey, first);
            // A retried import ends by asking 900005, as an uninterrupted one does.
            QCOMPARE(target.prompter.askedCodes().constLast(), QString("900005"));
            QCOMPARE(target.declarations(), 1);
            QCOMPARE(target.count("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0"), outcome.key);
            QCOMPARE(target.count("SELECT COUNT(*) FROM Chaves_TXT WHERE In_Declaracao = ?", {outcome.key}),
                     keys);
            QCOMPARE(
                target.db().scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A WHERE In_Mes = 1").toDouble(),
                20000.0);
            QCOMPARE(target.count("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR"), 1);
            if (!target.prompter.askedCodes().contains("990057"))
                break;
            ++retried;
        }
        QVERIFY2(retried > 10, qPrintable(QString::number(retried)));
    }

    // A file whose recomputation fails (a negative revenue) is rolled back whole: the stored
    // declaration it was to replace stays as it was, and the file's error list is kept.
    void aFailedRecomputationKeepsTheStoredDeclaration() {
        ImportTarget target;
        const int first = target.importBytes(plainDeliveryFile()).key;
        target.prompter.setAnswer("900010", Answer::Yes);
        target.prompter.clear();
        // Both a negative value for month 1 and an R11 record are added.
        const QByteArray negative = changed([](QList<QByteArray>& l) {
            putInFirst(l, "R0401", 56, "-0000000123456");
            l.insert(lineOfType(l, "R07"), "R11");
        });
        const ImportOutcome outcome = target.importBytes(negative);
        // It asks 900010 first, ends with 900006, and never reaches 900005. The stored declaration
        // and its 10000 stay, exactly one issue is kept in the store, and no transaction is left
        // open.
        QVERIFY(!outcome.imported());
        QCOMPARE(target.prompter.askedCodes().constFirst(), QString("900010"));
        QCOMPARE(target.prompter.askedCodes().constLast(), QString("900006"));
        QVERIFY(!target.prompter.askedCodes().contains("900005"));
        QCOMPARE(target.declarations(), 1);
        QCOMPARE(target.count("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = 0"), first);
        QCOMPARE(target.db().scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A WHERE In_Mes = 1").toDouble(),
                 10000.0);
        QCOMPARE(codesOf(readImportIssues(target.db())), codesOf(outcome.issues));
        QCOMPARE(outcome.issues.size(), 1);
        QVERIFY(!target.db().inTransaction());
    }

    // Several files in one run: each its own declaration and its own error list.
    void severalFilesInOneRun() {
        ImportTarget target;
        const QString good = QDir(target.files.path()).filePath("A.DEC");
        const QString missing = QDir(target.files.path()).filePath("NONE.DEC");
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plainDeliveryFile());
        file.close();
        QList<int> started;
        QList<int> values;
        ImportProgress progress;
        // position * 10 + count encodes each call: 12 is file 1 of 2, 22 is file 2 of 2.
        progress.fileStarted = [&](int position, int count, const QString&) {
            started.append(position * 10 + count);
        };
        progress.value = [&](int value) { values.append(value); };
        DeclarationImport import(target.session);
        import.setProgress(progress);
        const QList<ImportOutcome> outcomes = import.importFiles({good, missing});
        QCOMPARE(outcomes.size(), 2);
        QVERIFY(outcomes.at(0).imported());
        QVERIFY(!outcomes.at(1).imported());
        // Both files are started even though the second path does not exist; that missing file is
        // what asks 900040.
        QCOMPARE(started, (QList<int>{12, 22}));
        QCOMPARE(values.constLast(), 100);
        // Progress values never go down and end at 100.
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QCOMPARE(target.prompter.askedCodes(), (QStringList{"900005", "900040"}));
        // Importing leaves no declaration open in the session.
        QVERIFY(!target.session.declaration().current().isOpen());
    }
};

VORA_TEST_GUILESS_MAIN(TestDeclarationImport)
#include "tst_DeclarationImport.moc"
