/*
 * Runs the command line's import command in-process over a temporary data folder, and checks its
 * exit status, its standard output (text or JSON) and its standard error. The inputs are the plain
 * delivery file from ImportFixture, a garbage file, and a copy whose partner CPF is spoiled.
 * Replacement of an already stored declaration depends on the answer given to 900010 with
 * --answer, or on leaving it unanswered.
 */
#include "ImportFixture.h"
#include "TestMain.h"

#include <QJsonArray>

using namespace vora;
using namespace vora::test;

namespace {

// Stops the whole run on a short write, so no test goes on importing a truncated file.
QString written(CliFolder& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder.dir.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("the file to import could not be written");
    return path;
}

// The plain file with the first partner's CPF spoiled.
QByteArray withBadPartner() {
    // Overwrites 11 bytes from index 24 of the first R06 line; errorListAsText expects this to be
    // reported as error 900050 on field 07.
    QList<QByteArray> lines = linesOf(plainDeliveryFile());
    lines[lineOfType(lines, "R06")].replace(24, 11, "98765432199");
    return fileOf(lines);
}

} // namespace

class TestCliImport : public QObject {
    Q_OBJECT

private slots:
    // One bad file makes the status 2, but the good one is still imported. The JSON array has one
    // object per file, in argument order, with a null id for the refused file. Standard error
    // carries a "(n/total)" progress line for each file.
    void severalFilesAsJson() {
        CliFolder folder;
        const QString good = written(folder, "A.DEC", plainDeliveryFile());
        const QString garbage = written(folder, "B.DEC", "no declaration here\r\n");
        const CliFolder::Run run = folder.cli({"import", good, garbage, "--json"});
        QCOMPARE(run.status, 2);
        const QJsonArray files = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0)["file"].toString(), good);
        QCOMPARE(files.at(0)["id"].toInt(), 1);
        QCOMPARE(files.at(0)["errors"].toArray().size(), 0);
        QVERIFY(files.at(1)["id"].isNull());
        QVERIFY(run.err.contains("Importando " + good + " (1/2)\n"));
        QVERIFY(run.err.contains("Importando " + garbage + " (2/2)\n"));
        QVERIFY(run.err.contains("900370: "));
        QCOMPARE(folder.must({"list"}).count('\n'), 0); // one declaration listed
    }

    // Error rows do not fail the command: status 0. Output names the file and the declaration,
    // then each error with its file line zero-padded to 5 digits; an R06 at index 5 appears as
    // "00006".
    void errorListAsText() {
        CliFolder folder;
        const QString file = written(folder, "A.DEC", withBadPartner());
        const CliFolder::Run run = folder.cli({"import", file});
        QCOMPARE(run.status, 0);
        const QString partnerLine = QString::number(lineOfType(linesOf(plainDeliveryFile()), "R06") + 1);
        QCOMPARE(run.out, file + ": declaração 1\n  Registro " + partnerLine.rightJustified(5, '0') +
                              " R06 - Campo 07: ERRO 900050 CPF do sócio ou titular inválido.\n");
        QVERIFY(run.err.contains("900005: "));
    }

    void existingDeclarationReplacedOnlyWhenAnswered_data() {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::newRow("Sim") << QStringList{"--answer", "900010=Sim"} << 0
                             << ": declaração 2 (substitui a declaração 1)\n";
        QTest::newRow("Nao") << QStringList{"--answer", "900010=Nao"} << 2 << ": não importada\n";
        QTest::newRow("unanswered") << QStringList() << 2 << ": não importada\n";
    }
    // The first import stores declaration 1, and the second import of the same file asks 900010.
    // Sim replaces it with declaration 2 and status 0; Nao or no answer leaves it untouched with
    // status 2. Either way exactly one declaration is listed.
    void existingDeclarationReplacedOnlyWhenAnswered() {
        QFETCH(QStringList, answer);
        QFETCH(int, status);
        QFETCH(QString, out);
        CliFolder folder;
        const QString file = written(folder, "A.DEC", plainDeliveryFile());
        QCOMPARE(folder.cli({"import", file}).status, 0);
        const CliFolder::Run run = folder.cli(answer + QStringList{"import", file});
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, file + out);
        QVERIFY(run.err.contains("900010: "));
        QCOMPARE(folder.must({"list", "--json"}).count("\"id\""), 1);
    }

    // Usage errors give status 1: no file at all, or an unknown option.
    void usage() {
        CliFolder folder;
        QCOMPARE(folder.cli({"import"}).status, 1);
        QCOMPARE(folder.cli({"import", "--xml", "A.DEC"}).status, 1);
    }
};

VORA_TEST_GUILESS_MAIN(TestCliImport)
#include "tst_CliImport.moc"
