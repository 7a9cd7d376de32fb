/*
 * Runs the "edit" command on one stored declaration and checks, column by column, what reaches the
 * DECLARACAO and REPRESENTANTE_RESPONSAVEL tables. EditFixture inserts a declaration with a name,
 * legal nature, UF and municipality but no representative row. Its edit() prefixes "edit" and the
 * key to the assignments given. Its query helpers read single columns back straight from the
 * database.
 */
#include "CliRun.h"
#include "ExitStatus.h"
#include "TempDataFolder.h"
#include "TestMain.h"

#include <QTest>

using namespace vora;

namespace {

using Run = test::CliRun;

// A data folder with one listable declaration, edited through the command line.
struct EditFixture {
    // No REPRESENTANTE_RESPONSAVEL row is inserted, so representativeRows() starts at 0 and shows
    // whether an edit created one.
    EditFixture() {
        key = data.insertDeclaration({{"No_Nome_Empresarial", "ALFA LTDA"},
                                      {"Co_Natureza_Juridica", "2062"},
                                      {"Co_UF_Logradouro", "SP"},
                                      {"Co_Municipio", "7107"}});
    }

    Run edit(const QStringList& assignments) {
        return test::runCli(data.folder().path(), QStringList{"edit", QString::number(key)} + assignments);
    }

    QString declaration(const QString& column) {
        return data.database()
            .scalar(QStringLiteral("SELECT %1 FROM DECLARACAO WHERE In_Declaracao = ?").arg(column), {key})
            .toString();
    }
    QString representative(const QString& column) {
        return data.database()
            .scalar(QStringLiteral("SELECT %1 FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?")
                        .arg(column),
                    {key})
            .toString();
    }
    int representativeRows() {
        return data.database()
            .scalar("SELECT COUNT(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", {key})
            .toInt();
    }

    test::TempDataFolder data;
    int key = 0;
};

} // namespace

class TestCliEdit : public QObject {
    Q_OBJECT

private slots:
    // Field names match without regard to case; UF values are upper-cased ("rj" to RJ); and mask
    // punctuation is stripped, so 20040-020 is stored as 20040020. Fields left out, such as the
    // legal nature, keep their stored values.
    void editsBothSheets() {
        EditFixture fixture;
        // The municipality comes before its UF on the line: the fields are taken in the
        // window's order, so the UF is settled first.
        const Run run = fixture.edit(
            {"Co_Municipio=6001", "co_uf_logradouro=rj", "No_Nome_Empresarial=BETA ME",
             "Nu_CEP_UF_Logradouro=20040-020", "Co_Atividade_Economica=01.11-2/00",
             "Nu_CPF_Representante=123.456.789-09", "No_Responsavel=MARIA", "Co_UF_CRC_Responsavel=pr"});
        QCOMPARE(run.status, int(cli::Success));
        QCOMPARE(run.err, QString());
        QCOMPARE(fixture.declaration("Co_UF_Logradouro"), QString("RJ"));
        QCOMPARE(fixture.declaration("Co_Municipio"), QString("6001"));
        QCOMPARE(fixture.declaration("No_Nome_Empresarial"), QString("BETA ME"));
        QCOMPARE(fixture.declaration("Nu_CEP_UF_Logradouro"), QString("20040020"));
        QCOMPARE(fixture.declaration("Co_Atividade_Economica"), QString("0111200"));
        QCOMPARE(fixture.declaration("Co_Natureza_Juridica"), QString("2062"));
        QCOMPARE(fixture.representativeRows(), 1);
        QCOMPARE(fixture.representative("Nu_CPF_Representante"), QString("12345678909"));
        QCOMPARE(fixture.representative("No_Responsavel"), QString("MARIA"));
        QCOMPARE(fixture.representative("Co_UF_CRC_Responsavel"), QString("PR"));
    }

    // A UF changed with no municipality on the line leaves Co_Municipio empty.
    void changingTheUfAloneClearsTheMunicipality() {
        EditFixture fixture;
        QCOMPARE(fixture.edit({"Co_UF_Logradouro=MG"}).status, int(cli::Success));
        QCOMPARE(fixture.declaration("Co_UF_Logradouro"), QString("MG"));
        QCOMPARE(fixture.declaration("Co_Municipio"), QString());
    }

    // The first CPF creates the representative row; changing it afterwards still succeeds and
    // saves, but 000470 is printed first on standard error.
    void representativeCpfChangeIsAnnounced() {
        EditFixture fixture;
        QCOMPARE(fixture.edit({"Nu_CPF_Representante=12345678909"}).status, int(cli::Success));
        const Run run = fixture.edit({"Nu_CPF_Representante=11111111111"});
        QCOMPARE(run.status, int(cli::Success));
        QVERIFY2(run.err.startsWith("000470: O CPF do representante foi alterado."), qPrintable(run.err));
        QCOMPARE(fixture.representative("Nu_CPF_Representante"), QString("11111111111"));
    }

    void refusedValueSavesNothing_data() {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");

        // 6001 is accepted beside RJ in editsBothSheets but refused here beside the fixture's SP,
        // which gives 000280.
        QTest::newRow("legal nature heading") << "Co_Natureza_Juridica=0000"
                                              << "000200: Código da natureza jurídica inexistente.\n";
        QTest::newRow("activity unknown")
            << "Co_Atividade_Economica=1234567"
            << "000230: Código da atividade econômica (CNAE-Fiscal) inexistente.\n";
        QTest::newRow("address UF unknown") << "Co_UF_Logradouro=XX"
                                            << "000270: UF inválida.\n";
        QTest::newRow("box UF unknown") << "Co_UF_Caixa_Postal=XX"
                                        << "000270: UF inválida.\n";
        QTest::newRow("municipality of another UF")
            << "Co_Municipio=6001"
            << "000280: Município não informado ou não pertencente à UF informada.\n";
        QTest::newRow("representative CPF") << "Nu_CPF_Representante=12345678900"
                                            << "000490: CPF ou CNPJ inválido. Confira o número informado.\n";
        QTest::newRow("accountant CPF") << "Nu_CPF_Responsavel=00000000000"
                                        << "000490: CPF ou CNPJ inválido. Confira o número informado.\n";
        QTest::newRow("CRC UF unknown") << "Co_UF_CRC_Responsavel=QQ"
                                        << "000270: UF inválida.\n";
        QTest::newRow("letters in a telephone") << "Nu_Telefone=32A1"
                                                << "valor não aceito pelo campo Nu_Telefone: \"32A1\"\n";
        QTest::newRow("longer than the column") << "Nu_DDD_Fax=12345"
                                                << "valor não aceito pelo campo Nu_DDD_Fax: \"12345\"\n";
    }

    // The refused value sits between two valid ones. Standard error must hold only its message,
    // and neither neighbour is saved: the name stays, and no representative row is created.
    void refusedValueSavesNothing() {
        QFETCH(QString, refused);
        QFETCH(QString, message);

        EditFixture fixture;
        const Run run = fixture.edit({"No_Nome_Empresarial=OUTRA LTDA", refused, "No_Representante=JOSE"});
        QCOMPARE(run.status, int(cli::Failed));
        QCOMPARE(run.err, message);
        QCOMPARE(fixture.declaration("No_Nome_Empresarial"), QString("ALFA LTDA"));
        QCOMPARE(fixture.declaration("Co_Natureza_Juridica"), QString("2062"));
        QCOMPARE(fixture.declaration("Co_Municipio"), QString("7107"));
        QCOMPARE(fixture.representativeRows(), 0);
    }

    // Each of these is a usage error and must explain itself on standard error. "No_Email" and
    // "NO_EMAIL" count as the same field given twice.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");

        QTest::newRow("no field") << QStringList{} << int(cli::UsageError);
        QTest::newRow("unknown field") << QStringList{"Nu_CNPJ=11222333000181"} << int(cli::UsageError);
        QTest::newRow("without =") << QStringList{"No_Email"} << int(cli::UsageError);
        QTest::newRow("field twice") << QStringList{"No_Email=a@b.c", "NO_EMAIL=d@e.f"}
                                     << int(cli::UsageError);
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);

        EditFixture fixture;
        const Run run = fixture.edit(arguments);
        QCOMPARE(run.status, status);
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(fixture.declaration("No_Email"), QString());
    }

    // An unknown key in an empty folder is a failure, not a usage error.
    void unknownDeclaration() {
        test::TempDataFolder data;
        QCOMPARE(test::runCli(data.folder().path(), {"edit", "77", "No_Email=a@b.c"}).status,
                 int(cli::Failed));
    }
};

VORA_TEST_GUILESS_MAIN(TestCliEdit)
#include "tst_CliEdit.moc"
