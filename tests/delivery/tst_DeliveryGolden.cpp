/*
 * Checks the writer against stored golden files: each golden declaration is built through
 * DeliveryFixture, written and compared byte for byte with its file. A second pass reads every
 * golden file alone and checks the checksums and each line's length by record type, so a golden
 * file rewritten with wrong content is still caught. Setting VORA_UPDATE_GOLDEN=1 rewrites each
 * golden file from the current output before the comparison.
 */
#include "GoldenDeclarations.h"
#include "TestMain.h"

#include <QFile>
#include <QTest>
#include <functional>

using namespace vora;
using vora::test::DeliveryFixture;
using vora::test::goldenDeclarations;
using vora::test::goldenPath;

namespace {

// The first line where the two files part, shown as a unified diff shows it.
QString firstDifference(const QByteArray& expected, const QByteArray& actual) {
    // value(i) gives an empty array past the end, so a file with extra lines shows them against an
    // empty line.
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = actual.split('\n');
    for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i) {
        if (want.value(i) != got.value(i)) {
            // Lines are trimmed before showing, so two files that differ only in a trailing '\r'
            // compare equal here and fall through to the message about line ends; the line number
            // is 1-based.
            return QStringLiteral("first difference at line %1\n-%2\n+%3")
                .arg(i + 1)
                .arg(QString::fromLatin1(want.value(i).trimmed()),
                     QString::fromLatin1(got.value(i).trimmed()));
        }
    }
    return QStringLiteral("the files differ only in their line ends");
}

// The length of each line by its record type, with the checksum; sheet records by the
// dictionary (the Simples sheet and R80 by the declaration's letter, "A" or "B").
int expectedLength(Database& database, const QByteArray& line, const QString& simplesLetter) {
    // Order matters: REC000 and RECREP must be tried before REC, since every receipt line also
    // starts with REC.
    static const QList<std::pair<QByteArray, int>> fixed{{"R88", 74},     {"T9", 102},     {"KOVALTER", 395},
                                                         {"REC000", 174}, {"RECREP", 156}, {"REC", 91},
                                                         {"R9", 142}};
    for (const auto& [start, length] : fixed) {
        if (line.startsWith(start))
            return length;
    }
    // Sheet records carry their sheet number in bytes 1 and 2; R0401 gives "04", which becomes
    // "04A" or "04B".
    QString code = QString::fromLatin1(line.mid(1, 2));
    if (code == "04" || code == "80")
        code += simplesLetter;
    // The dictionary's record length is two bytes longer than the line checked here.
    return database.scalar("SELECT Nu_Tamanho_Registro FROM DIC_FICHAS WHERE Nu_Ficha = ?", {code}).toInt() -
           2;
}

} // namespace

class TestDeliveryGolden : public QObject {
    Q_OBJECT

private slots:
    void matchesItsGoldenFile_data() {
        QTest::addColumn<int>("index");
        // Each row is named after its golden file, so a failure names the file to look at.
        for (qsizetype i = 0; i < goldenDeclarations().size(); ++i)
            QTest::newRow(goldenDeclarations().at(i).file) << int(i);
    }
    void matchesItsGoldenFile() {
        QFETCH(int, index);
        const vora::test::GoldenDeclaration& golden = goldenDeclarations().at(index);
        DeliveryFixture declaration(golden.columns);
        golden.fill(declaration);
        const QByteArray written = declaration.write();
        QCOMPARE(declaration.lastResult, DeliveryFileWriter::Result::Written);

        const QString path = goldenPath(golden.file);
        // The golden file is written first and then read back below, so an update run also passes
        // the comparison.
        if (qEnvironmentVariableIntValue("VORA_UPDATE_GOLDEN") == 1) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(written), written.size());
            qInfo("golden file written: %s", qPrintable(path));
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly),
                 qPrintable(path + " is missing (VORA_UPDATE_GOLDEN=1 writes it)"));
        const QByteArray expected = file.readAll();
        QVERIFY2(written == expected, qPrintable(firstDifference(expected, written)));
    }

    // Each golden file read against the layout: line lengths by record type and every checksum
    // recomputed with zlib directly.
    void goldenFilesHoldTheirLayout_data() { matchesItsGoldenFile_data(); }
    void goldenFilesHoldTheirLayout() {
        QFETCH(int, index);
        QFile file(goldenPath(goldenDeclarations().at(index).file));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        vora::test::checkChecksums(content);
        vora::test::TempDataFolder dictionary;
        // The letter is "B" when In_PercentuaisMajorados is "1" and "A" otherwise; the temporary
        // data folder serves only for its dictionary tables.
        const QString letter =
            goldenDeclarations().at(index).columns.value("In_PercentuaisMajorados").toString() == "1" ? "B"
                                                                                                      : "A";
        const QList<QByteArray> lines = vora::test::fileLines(content);
        // Starts at 1, so the header line is checked only by its checksum.
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).size() == expectedLength(dictionary.database(), lines.at(i), letter),
                     lines.at(i).constData());
    }
};

VORA_TEST_GUILESS_MAIN(TestDeliveryGolden)
#include "tst_DeliveryGolden.moc"
