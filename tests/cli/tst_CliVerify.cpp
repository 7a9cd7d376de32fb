/*
 * Tests the verify command, which checks declarations and reports each issue as tab-separated
 * text, JSON or a PDF report. It exits with HasErrors when any error is found, and with Success
 * when there are none or only warnings. VerifyFolder inserts a complete company declaration,
 * creates its sheet rows as a new declaration gets them and adds a representative row. That leaves
 * the missing partner of sheet 06 as the only default error, and addPartner supplies it. Each test
 * then changes single columns or rows to raise a known error or warning and compares codes, counts
 * and exit status.
 */
#include "CliRun.h"
#include "ExitStatus.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "sheets/Dictionary.h"
#include "sheets/SheetListBuilder.h"
#include "store/DeclarationContext.h"
#include "store/SheetRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace vora;

namespace {

using Run = test::CliRun;

// A company in order but for its sole partner, who is still missing (error 001220 of sheet 06).
QVariantMap company(const QString& cnpj) {
    return {{"Nu_CNPJ", cnpj},
            {"Da_Evento", "00000000"},
            {"In_Enquadramento", "1"},
            {"Va_LimiteME", 120000},
            {"Va_LimiteEPP", 1200000},
            {"No_Nome_Empresarial", "ALFA COMERCIO LTDA"},
            {"Co_Natureza_Juridica", "2062"},
            {"Co_Atividade_Economica", "0111200"},
            {"No_Logradouro", "RUA DAS FLORES"},
            {"Co_UF_Logradouro", "SP"},
            {"Co_Municipio", "7107"},
            {"Nu_CEP_UF_Logradouro", "01310100"}};
}

struct VerifyFolder {
    test::TempDataFolder data;

    // The order matters: the context is loaded from the stored declaration and the dictionary is
    // loaded before the sheet list is built and its rows created.
    int add(const QString& cnpj, const QVariantMap& changes = {}) {
        QVariantMap columns = company(cnpj);
        columns.insert(changes);
        const int key = data.insertDeclaration(columns);
        DeclarationContext context;
        context.loadByKey(data.database(), key);
        Dictionary dictionary(data.database());
        dictionary.LoadDictionary();
        SheetRows(data.database())
            .createForNewDeclaration(context, SheetListBuilder::build(context, dictionary));
        data.database().execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                                "Nu_CPF_Representante, No_Responsavel, Nu_CPF_Responsavel) VALUES (?, "
                                "'ANA LIMA', '98765432100', 'JOSE DA SILVA', '12345678909')",
                                {key});
        return key;
    }

    void addPartner(int key) {
        data.database().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, "
                                "Va_Percentual_Total) VALUES (?, 1, '98765432100', 'Ana Lima', 100)",
                                {key});
    }

    Run cli(const QStringList& arguments) { return test::runCli(data.folder().path(), arguments); }
};

} // namespace

class TestCliVerify : public QObject {
    Q_OBJECT

private slots:
    void oneDeclarationAsText() {
        VerifyFolder folder;
        // A two-letter name gives error 000170 on sheet 02, which makes two errors together with
        // the missing partner.
        const int key = folder.add("12345678000195", {{"No_Nome_Empresarial", "AB"}});
        const Run run = folder.cli({"verify", QString::number(key)});
        QCOMPARE(run.status, int(cli::HasErrors));
        // Each text line is sheet, an empty field, kind, code and message; the last line gives the
        // totals of errors and warnings.
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts),
                 QStringList({"02\t\tERRO\t000170\tO nome empresarial deve ter pelo menos 3 caracteres.",
                              "06\t\tERRO\t001220\tNenhum registro foi informado nesta ficha.",
                              "Erros: 2\tAvisos: 0"}));
    }

    void oneDeclarationAsJson() {
        VerifyFolder folder;
        const int key = folder.add("12345678000195", {{"Co_Natureza_Juridica", "1015"}});
        folder.data.database().execute("UPDATE APURACAO_SIMPLES_04A SET Linha_19 = 100, Linha_20 = 50 WHERE "
                                       "In_Declaracao = ? AND In_Mes = 3",
                                       {key});
        // Here the declaration is named by its CNPJ instead of its key.
        const Run run = folder.cli({"verify", "12345678000195", "--json"});
        QCOMPARE(run.status, int(cli::HasErrors));
        const QJsonObject result = run.json().object();
        QCOMPARE(result["errors"].toInt(), 2);
        QCOMPARE(result["warnings"].toInt(), 1);
        const QJsonArray issues = result["issues"].toArray();
        QCOMPARE(issues.size(), 3);
        // The 000210 warning carries no column, so its column is null.
        QCOMPARE(issues[0]["code"].toString(), QString("000210"));
        QCOMPARE(issues[0]["kind"].toString(), QString("AVISO"));
        QVERIFY(issues[0]["column"].isNull());
        const QJsonObject compensated = issues[1].toObject();
        QCOMPARE(compensated["code"].toString(), QString("000590"));
        QCOMPARE(compensated["kind"].toString(), QString("ERRO"));
        QCOMPARE(compensated["sheet"].toString(), QString("04A"));
        QCOMPARE(compensated["line"].toInt(), 0);
        QCOMPARE(compensated["column"].toInt(), 3);
        QCOMPARE(compensated["label"].toString(), QString());
        QVERIFY(compensated["text"].toString().contains("Março"));
        QCOMPARE(issues[2]["code"].toString(), QString("001220"));
    }

    void warningsAloneSucceed() {
        VerifyFolder folder;
        const int key = folder.add("12345678000195", {{"Co_Natureza_Juridica", "1015"}});
        folder.addPartner(key);
        const Run run = folder.cli({"verify", QString::number(key)});
        // A warning alone leaves the exit status at Success.
        QCOMPARE(run.status, int(cli::Success));
        QVERIFY2(run.out.endsWith("Erros: 0\tAvisos: 1\n"), qPrintable(run.out));
    }

    void everyDeclarationWithItsId() {
        VerifyFolder folder;
        const int clean = folder.add("12345678000195");
        folder.addPartner(clean);
        const int wrong = folder.add("11222333000181");
        // With --all, the JSON is an array of results, one per declaration, each with its id. The
        // results are mapped by id, so their order does not matter.
        const Run run = folder.cli({"verify", "--all", "--json"});
        QCOMPARE(run.status, int(cli::HasErrors));
        const QJsonArray results = run.json().array();
        QCOMPARE(results.size(), 2);
        QMap<int, int> errorsById;
        for (const QJsonValue& result : results)
            errorsById.insert(result["id"].toInt(), result["errors"].toInt());
        QCOMPARE(errorsById, (QMap<int, int>{{clean, 0}, {wrong, 1}}));

        // When several declarations are named, the text output prints a Declaração header before
        // each block; the declaration without errors gets only its totals line.
        const Run text = folder.cli({"verify", QString::number(clean), QString::number(wrong)});
        QCOMPARE(text.status, int(cli::HasErrors));
        QVERIFY(text.out.startsWith(
            QStringLiteral("Declaração %1\nErros: 0\tAvisos: 0\nDeclaração %2\n").arg(clean).arg(wrong)));
    }

    void reportOfOneDeclaration() {
        VerifyFolder folder;
        const int key = folder.add("12345678000195");
        const QString pdf = folder.data.folder().path() + "/pendencias.pdf";
        // The report needs fonts, which the program's own start provides.
        QProcess program;
        // The real executable is started here instead of runCli, with a 60-second limit, and the
        // written file must begin with %PDF.
        program.start(VORA_CLI_PATH, {"--data-dir", folder.data.folder().path(), "verify",
                                      QString::number(key), "--pdf", pdf});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), int(cli::HasErrors));
        QFile report(pdf);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.read(4) == "%PDF");
    }

    void refusedRequests_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Usage errors print the verify usage line or name the option at fault. An unknown
        // declaration, 99, is a data failure whose message names it, and --pdf is refused together
        // with --all.
        QTest::newRow("nothing named") << QStringList{} << int(cli::UsageError) << "uso: verify";
        QTest::newRow("names and --all")
            << QStringList{"1", "--all"} << int(cli::UsageError) << "uso: verify";
        QTest::newRow("unknown option") << QStringList{"1", "--xml"} << int(cli::UsageError) << "--xml";
        QTest::newRow("unknown declaration") << QStringList{"1", "99"} << int(cli::Failed) << "99";
        QTest::newRow("report of several")
            << QStringList{"--all", "--pdf", "r.pdf"} << int(cli::UsageError) << "--pdf";
    }
    void refusedRequests() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        VerifyFolder folder;
        folder.add("12345678000195");
        const Run run = folder.cli(QStringList{"verify"} + arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
};

VORA_TEST_GUILESS_MAIN(TestCliVerify)
#include "tst_CliVerify.moc"
