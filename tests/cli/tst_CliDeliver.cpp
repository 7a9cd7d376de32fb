/*
 * Runs the "deliver" command over a data folder whose declarations are all made through the
 * command line. It checks three things: the path printed on standard output, the file written, and
 * the exit status. DeliverFixture's constructor builds one declaration filled in enough to be
 * delivered, and addDeclarationWithErrors adds a bare one. Each test builds a fresh fixture, so
 * deliveries never carry over between tests.
 */
#include "CliRun.h"
#include "ExitStatus.h"
#include "TestMain.h"
#include "delivery/DeclarationDelivery.h"
#include "store/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

using Run = test::CliRun;

const QString kCleanCnpj = QStringLiteral("11222333000181");
// Folder and file name expected for the clean declaration; deliveredPath() places it as a folder
// holding a file of the same name with a .DEC suffix.
const QString kCleanBase = QStringLiteral("11222333000181-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL");

// A data folder with declarations made through the command line: one filled in as the user would
// (nothing that forbids delivery), and on request one with nothing but its first sheet.
struct DeliverFixture {
    // Statuses are not checked here; a step that failed would show up as the clean declaration
    // being refused by the tests.
    DeliverFixture() {
        clean = cli({"new", "--cnpj", kCleanCnpj, "--year", "2004", "--enquadramento", "1"}).out.trimmed();
        cli({"edit", clean, "No_Nome_Empresarial=ALFA COMERCIO LTDA", "Co_UF_Logradouro=SP",
             "Co_Municipio=7107", "No_Logradouro=RUA DAS FLORES", "Nu_Numero=100", "No_Bairro=CENTRO",
             "Nu_CEP_UF_Logradouro=01001000", "Co_Natureza_Juridica=2062", "Co_Atividade_Economica=5211600"});
        cli({"edit", clean, "No_Representante=ANA LIMA", "Nu_CPF_Representante=98765432100",
             "No_Responsavel=CARLOS DIAS", "Nu_CPF_Responsavel=11144477735"});
        cli({"set", clean, "04A", "3", "1", "10.000,00"});
        cli({"rows", clean, "06", "add", "Nu_CPF=98765432100", "No_PF=Ana Lima", "Va_Percentual_Total=100",
             "Va_Lucro=1.000,00"});
    }

    // Gets only "new", with none of the clean declaration's edits, values or rows; prints and
    // returns its key.
    QString addDeclarationWithErrors() {
        return cli({"new", "--cnpj", "12345678000195", "--enquadramento", "1"}).out.trimmed();
    }

    Run cli(const QStringList& arguments) { return test::runCli(dir.path(), arguments); }

    QString deliveredPath(const QString& base) const {
        return DataFolder(dir.path()).deliveryFolder() + "/" + base + "/" + base + ".DEC";
    }

    QTemporaryDir dir;
    QString clean;
};

// Returns an empty array when the file cannot be opened, so a missing file reads as zero bytes.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCliDeliver : public QObject {
    Q_OBJECT

private slots:
    void deliversAndPrintsThePath() {
        DeliverFixture data;
        const Run run = data.cli({"deliver", data.clean});
        QVERIFY2(run.status == cli::Success, qPrintable(run.err));
        // Standard output is exactly the delivered path and a newline, while message 101190 goes
        // to standard error even on success.
        QCOMPARE(run.out, data.deliveredPath(kCleanBase) + "\n");
        QVERIFY(contentOf(data.deliveredPath(kCleanBase)).startsWith("KOVALTER20052004"));
        QVERIFY(run.err.contains("101190: "));
    }

    // The first delivery names the declaration by its CNPJ. The file is then cut to 100 bytes, so
    // whether it was rewritten shows in its size.
    void deliveringAgainAsksBeforeReplacing() {
        DeliverFixture data;
        QCOMPARE(data.cli({"deliver", kCleanCnpj}).status, int(cli::Success));
        QFile::resize(data.deliveredPath(kCleanBase), 100);

        // Answering Nao to 101130 leaves the file and stdout untouched; with no answer, the later
        // run replaces it.
        const Run declined = data.cli({"--answer", "101130=Nao", "deliver", data.clean});
        QCOMPARE(declined.status, int(cli::Failed));
        QVERIFY(declined.out.isEmpty());
        QVERIFY(declined.err.contains("101130: "));
        QCOMPARE(contentOf(data.deliveredPath(kCleanBase)).size(), 100);

        const Run replaced = data.cli({"deliver", data.clean});
        QCOMPARE(replaced.status, int(cli::Success));
        QVERIFY(contentOf(data.deliveredPath(kCleanBase)).size() > 100);
    }

    void toTheRootOfAUnit() {
        DeliverFixture data;
        QTemporaryDir unit;
        // With --out the file goes straight into the given folder, with no subfolder named after
        // the base.
        const Run run = data.cli({"deliver", data.clean, "--out", unit.path()});
        QCOMPARE(run.status, int(cli::Success));
        QCOMPARE(run.out, unit.path() + "/" + kCleanBase + ".DEC\n");
        QVERIFY(QFile::exists(unit.path() + "/" + kCleanBase + ".DEC"));
    }

    // The status is the worst of the declarations: one with errors is refused by name and
    // written nowhere, the others are written.
    void declarationWithErrorsIsRefused_data() {
        QTest::addColumn<bool>("all");
        QTest::newRow("named") << false;
        QTest::newRow("--all") << true;
    }
    // Both runs end with HasErrors and print only the clean path. The delivery folder ends up
    // holding just the clean base's folder.
    void declarationWithErrorsIsRefused() {
        QFETCH(bool, all);
        DeliverFixture data;
        const QString withErrors = data.addDeclarationWithErrors();
        const Run run = all ? data.cli({"deliver", "--all"}) : data.cli({"deliver", withErrors, data.clean});
        QCOMPARE(run.status, int(cli::HasErrors));
        QCOMPARE(run.out, data.deliveredPath(kCleanBase) + "\n");
        QVERIFY(run.err.contains("12345678000195: " + DeclarationDelivery::kRefusalText));
        QCOMPARE(
            QDir(DataFolder(data.dir.path()).deliveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{kCleanBase});
    }

    void usageAndUnknownDeclarations_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("nothing named") << QStringList{"deliver"} << int(cli::UsageError);
        QTest::newRow("names and --all") << QStringList{"deliver", "1", "--all"} << int(cli::UsageError);
        QTest::newRow("--out without a folder")
            << QStringList{"deliver", "1", "--out"} << int(cli::UsageError);
        QTest::newRow("unknown option") << QStringList{"deliver", "1", "--pdf"} << int(cli::UsageError);
        QTest::newRow("unknown declaration") << QStringList{"deliver", "99"} << int(cli::Failed);
    }
    // A usage or lookup failure prints nothing and creates no delivery folder for the clean
    // declaration, although it is deliverable.
    void usageAndUnknownDeclarations() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        DeliverFixture data;
        const Run run = data.cli(arguments);
        QCOMPARE(run.status, status);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QDir(DataFolder(data.dir.path()).deliveryFolder() + "/" + kCleanBase).exists());
    }
};

VORA_TEST_GUILESS_MAIN(TestCliDeliver)
#include "tst_CliDeliver.moc"
