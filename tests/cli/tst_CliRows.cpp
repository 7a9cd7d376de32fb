/*
 * Drives the command line's rows command against a throwaway data folder and checks both what it
 * prints and what lands in the database. Each test builds a RowsFixture, which inserts one
 * declaration and keeps its key. It then runs rows, show, list or edit through runCli and reads
 * the results back, either from the output parsed as tab-separated text or JSON, or straight from
 * the tables with column or scalar queries. Each data-driven slot pairs a _data function that
 * fills the rows with a body that runs one case per row. Refusals are checked by exit status, by
 * the message code at the start of stderr and by row counts that must not change.
 */
#include "CliRun.h"
#include "ExitStatus.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/Database.h"
#include "verify/FieldChecks.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace vora;

namespace {

using Run = test::CliRun;

// A data folder with one listable declaration whose list sheets the command line edits.
struct RowsFixture {
    // Starts from a declaration that holds only the company name; the extra columns are merged
    // over it, so a caller can switch on parts such as the assets-abroad sheet.
    explicit RowsFixture(const QVariantMap& columns = {}) {
        QVariantMap declaration{{"No_Nome_Empresarial", "ALFA LTDA"}};
        // QVariantMap::insert overwrites keys that already exist, so a caller's own
        // No_Nome_Empresarial would replace the default name.
        declaration.insert(columns);
        key = data.insertDeclaration(declaration);
    }

    // Global options go before the command word: rows({"06","list"}, {"--answer","x"}) runs
    // "--answer x rows <key> 06 list".
    Run rows(const QStringList& arguments, const QStringList& global = {}) {
        return cli(global + QStringList{"rows", QString::number(key)} + arguments);
    }

    Run cli(const QStringList& arguments) { return test::runCli(data.folder().path(), arguments); }

    // Reads one column of every row of the fixture's declaration, in the given order. The table,
    // column and order text are placed into the SQL as written, so callers may pass an expression
    // such as N || ' ' || No_PF. Values come back as strings, so numbers compare as "4" and "9".
    QStringList column(const QString& table, const QString& column, const QString& order) {
        QSqlQuery query = data.database().query(
            QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ? ORDER BY %3").arg(column, table, order),
            {key});
        QStringList values;
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }

    test::TempDataFolder data;
    int key = 0;
};

// Field arguments for sheet 06 in the form the command takes. The profit is written in the grouped
// comma form, which the list later prints as 1.000,50 and the JSON as 1000.50.
QStringList partner(const QString& cpf, const QString& name) {
    return {"Nu_CPF=" + cpf, "No_PF=" + name, "Va_Percentual_Total=50", "Va_Lucro=1.000,50"};
}

// A Tarvo number with right check digits bound to the CNPJ, for May 2004.
QString tarvoNumber(const QString& cnpj) {
    // The composite is the CNPJ's first eight digits plus the ten-digit head, 18 characters, to
    // which two check digits are appended one after the other; the second digit is computed over a
    // string that already holds the first. The number is head, 000504 and 1300, 20 characters,
    // plus the composite's last two digits, and two more check digits bring it to 24. A different
    // CNPJ changes only the two digits taken from the composite.
    const QString head = QStringLiteral("1234567890");
    QString composite = cnpj.left(8) + head;
    composite += Calcula_DV11(composite, 19, 9);
    composite += Calcula_DV11(composite, 20, 9);
    QString number = head + QStringLiteral("000504") + QStringLiteral("1300") + composite.right(2);
    number += Calcula_DV11(number, 23, 9);
    number += Calcula_DV11(number, 24, 9);
    return number;
}

// Hashes the whole database file with SHA-256; if the file cannot be opened, the result is an
// empty array.
QByteArray checksumOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

} // namespace

class TestCliRows : public QObject {
    Q_OBJECT

private slots:
    // The partner is added through rows and the address through edit. show --json then gives sheet
    // 06 as an array of rows and sheet 02 as one object. JSON carries amounts in point form
    // (1000.50), while the text form keeps the grouping (1.000,50). Sheet 03 must be an object and
    // sheet 08 an empty array, and sheet 05 must be absent unless the declaration has assets
    // abroad.
    void showGivesTheListSheetsBesideTheRegistration() {
        RowsFixture fixture;
        QCOMPARE(fixture.rows(QStringList{"06", "add"} + partner("98765432100", "Carla Dias")).status,
                 int(cli::Success));
        QCOMPARE(
            fixture.cli({"edit", QString::number(fixture.key), "Co_UF_Logradouro=SP", "Co_Municipio=7107"})
                .status,
            int(cli::Success));

        const Run json = fixture.cli({"show", QString::number(fixture.key), "--json"});
        QCOMPARE(json.status, int(cli::Success));
        const QJsonObject sheets = QJsonDocument::fromJson(json.out.toUtf8()).object()["sheets"].toObject();
        const QJsonArray partners = sheets["06"].toArray();
        QCOMPARE(partners.size(), 1);
        QCOMPARE(partners[0]["Nu_CPF"].toString(), QString("98765432100"));
        QCOMPARE(partners[0]["Va_Lucro"].toString(), QString("1000.50"));
        QCOMPARE(sheets["02"]["No_Nome_Empresarial"].toString(), QString("ALFA LTDA"));
        QCOMPARE(sheets["02"]["Co_Municipio"].toString(), QString("7107"));
        QVERIFY(sheets["03"].isObject());
        QVERIFY(sheets["08"].toArray().isEmpty());
        QVERIFY2(!sheets.contains("05"), "a declaration without assets abroad has no sheet 05");

        const Run text = fixture.cli({"show", QString::number(fixture.key)});
        QCOMPARE(text.status, int(cli::Success));
        QVERIFY2(text.out.contains("Carla Dias"), qPrintable(text.out));
        QVERIFY2(text.out.contains("1.000,50"), qPrintable(text.out));
        QVERIFY2(text.out.contains("ALFA LTDA"), qPrintable(text.out));
        // The text form names the municipality beside its code.
        QVERIFY2(text.out.contains(QString("Município: 7107 - São Paulo")), qPrintable(text.out));
    }

    // Looking writes nothing: rows stored with numbers out of sequence are shown numbered by
    // their place, and the file stays as it was, byte for byte.
    void listAndShowLeaveTheFileAsItWas() {
        RowsFixture fixture;
        // The rows are written straight into the table with N values 9 and 4, bypassing the
        // command, so the stored numbers are out of sequence.
        for (const auto& [cpf, order] : {std::pair{"98765432100", 9}, std::pair{"11111111111", 4}})
            fixture.data.database().execute(
                "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF)"
                " VALUES (?, ?, ?, 'Sócio')",
                {fixture.key, order, QString::fromLatin1(cpf)});
        QCOMPARE(fixture.cli({"list"}).status, int(cli::Success)); // the start-up's own work done
        const QString path = fixture.data.folder().databasePath();
        // The hash is taken only after that first run. From here on every command must only read,
        // so the hash has to match at the end.
        const QByteArray before = checksumOf(path);

        const Run list = fixture.rows({"06", "list"});
        QCOMPARE(list.status, int(cli::Success));
        // The first line starts with place 1 even though its stored N is 4; the row stored with N
        // 9 comes second as 2, its CPF printed with dots and a dash.
        QCOMPARE(list.out.section('\t', 0, 0), QString("1"));
        QVERIFY2(list.out.contains("\n2\t987.654.321-00"), qPrintable(list.out));
        QCOMPARE(fixture.cli({"show", QString::number(fixture.key)}).status, int(cli::Success));
        QCOMPARE(fixture.cli({"show", QString::number(fixture.key), "--json"}).status, int(cli::Success));
        QCOMPARE(checksumOf(path), before);
        // The stored N values stay 4 and 9, so list numbers rows by their place without
        // renumbering the table.
        QCOMPARE(fixture.column("DIRIGENTES_SOCIOS_TITULAR", "N", "N"), (QStringList{"4", "9"}));
    }

    void addChangeDeleteAndListPartners() {
        RowsFixture fixture;
        QCOMPARE(fixture.rows(QStringList{"06", "add"} + partner("98765432100", "Carla Dias")).status,
                 int(cli::Success));
        QCOMPARE(fixture.rows(QStringList{"06", "add"} + partner("11111111111", "Ana Lima")).status,
                 int(cli::Success));
        // Rows are kept in CPF order. The second partner added has the lower CPF, 111..., so it
        // takes N 1 and the first partner moves to N 2.
        QCOMPARE(fixture.column("DIRIGENTES_SOCIOS_TITULAR", "No_PF", "N"),
                 (QStringList{"Ana Lima", "Carla Dias"}));

        Run list = fixture.rows({"06", "list"});
        QCOMPARE(list.status, int(cli::Success));
        // Each line is place, formatted CPF, name, percentage, profit and two further amounts left
        // at 0,00, joined by tabs.
        QCOMPARE(list.out.split('\n', Qt::SkipEmptyParts),
                 (QStringList{"1\t111.111.111-11\tAna Lima\t50,00\t1.000,50\t0,00\t0,00",
                              "2\t987.654.321-00\tCarla Dias\t50,00\t1.000,50\t0,00\t0,00"}));

        // Changing the CPF of row 2 moves it first.
        QCOMPARE(fixture.rows({"06", "change", "2", "nu_cpf=01234567890"}).status, int(cli::Success));
        // After the change, the edited row's CPF 012... is lower than 111..., so that row becomes
        // N 1 and the other becomes N 2.
        Run json = fixture.rows({"06", "list", "--json"});
        const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toObject().value("N").toInt(), 1);
        QCOMPARE(rows.at(0).toObject().value("No_PF").toString(), QString("Carla Dias"));
        QCOMPARE(rows.at(0).toObject().value("Va_Lucro").toString(), QString("1000.50"));

        Run deleted = fixture.rows({"06", "delete", "1"});
        QCOMPARE(deleted.status, int(cli::Success));
        // The deletion succeeds without an --answer, yet it still prints the 001160 message on
        // stderr.
        QVERIFY(deleted.err.startsWith("001160: "));
        // The remaining row is renumbered from 2 to 1.
        QCOMPARE(fixture.column("DIRIGENTES_SOCIOS_TITULAR", "N || ' ' || No_PF", "N"),
                 (QStringList{"1 Ana Lima"}));
    }

    // Each row adds one entry to a declaration that already holds one partner with CPF
    // 11111111111. The first case repeats that CPF; the others target sheets 08 and 09.
    void refusalsPrintTheMessageAndWriteNothing_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");

        QTest::newRow("CPF already listed") << "06" << partner("11111111111", "Outro Nome") << "001530: ";
        QTest::newRow("CPF check digits on leaving")
            << "06" << partner("11111111112", "Outro Nome") << "000490: ";
        // The Tarvo number is built for a CNPJ other than the one accepted in
        // compensationsAreWrittenWithTheirNotice.
        QTest::newRow("Tarvo of another CNPJ") << "08"
                                               << QStringList{"In_Mes=05", "Va_Compensado_Debito=10",
                                                              "Nu_Processo=" + tarvoNumber("11222333000181")}
                                               << "001430: ";
        // This refusal is matched by its text, not by a code.
        QTest::newRow("judicial number of 16 characters")
            << "08"
            << QStringList{"In_Mes=05", "Va_Compensado_Debito=10", "In_Tipo_Processo=2",
                           "Nu_Processo=ABCDEFGHIJ123456"}
            << "Processo inválido.";
        QTest::newRow("unknown UF on leaving") << "09"
                                               << QStringList{"In_Mes=05",
                                                              "Va_Suspenso_Debito=10",
                                                              "In_Motivo_Suspensao=1",
                                                              "Nu_Processo=A1",
                                                              "Nu_Vara=1",
                                                              "No_Municipio=Natal",
                                                              "Co_UF=XX"}
                                               << "999992: ";
        QTest::newRow("no motive") << "09" << QStringList{"In_Mes=05", "Va_Suspenso_Debito=10"} << "001450: ";
    }

    // Each case must end with status Failed and the expected message at the start of stderr. No
    // table may gain a row, so sheet 06 still holds only the partner added first.
    void refusalsPrintTheMessageAndWriteNothing() {
        QFETCH(QString, sheet);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        RowsFixture fixture;
        QCOMPARE(fixture.rows(QStringList{"06", "add"} + partner("11111111111", "Ana Lima")).status,
                 int(cli::Success));
        const Run refused = fixture.rows(QStringList{sheet, "add"} + fields);
        QCOMPARE(refused.status, int(cli::Failed));
        QVERIFY2(refused.err.startsWith(message), qPrintable(refused.err));
        QCOMPARE(fixture.data.database().scalar("SELECT COUNT(*) FROM COMPENSACOES").toInt(), 0);
        QCOMPARE(fixture.data.database().scalar("SELECT COUNT(*) FROM EXIGIBILIDADE_SUSPENSA").toInt(), 0);
        QCOMPARE(fixture.data.database().scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR").toInt(), 1);
    }

    // An amount is read as the windows read what is typed or pasted: stored as written, or
    // refused whole with the field's message.
    void amountIsReadAsWrittenOrRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // An empty stored value marks a case that must be refused.
        QTest::newRow("grouped, with decimals") << "Va_Lucro"
                                                << "15.000,50"
                                                << "15000.50";
        QTest::newRow("a group, no decimals") << "Va_Lucro"
                                              << "15.000"
                                              << "15000.00";
        // A single point followed by one or two digits is read as a decimal point, so 15.5 is
        // stored as 15.50. A point followed by three digits, as in 15.000, is a thousands group,
        // giving 15000.00.
        QTest::newRow("the keypad's point") << "Va_Lucro"
                                            << "15.5"
                                            << "15.50";
        QTest::newRow("a percentage with the keypad's point") << "Va_Percentual_Total"
                                                              << "12.5"
                                                              << "12.50";
        QTest::newRow("a third decimal") << "Va_Lucro"
                                         << "1,239"
                                         << "";
        QTest::newRow("two decimal separators") << "Va_Lucro"
                                                << "1.23,4"
                                                << "";
        // Four digits after a point fit neither reading, decimal point or thousands group, so the
        // value is refused.
        QTest::newRow("four digits after a point") << "Va_Lucro"
                                                   << "1.2345"
                                                   << "";
        QTest::newRow("negative") << "Va_Lucro"
                                  << "-5"
                                  << "";
        // 1.000 reads as a thousand. The percentage field refuses it, though the profit field
        // would take it.
        QTest::newRow("a percentage of four whole digits") << "Va_Percentual_Total"
                                                           << "1.000"
                                                           << "";
    }
    // Replaces one field of the standard partner arguments with the case's value, then lists the
    // sheet as JSON whatever the outcome.
    void amountIsReadAsWrittenOrRefused() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        RowsFixture fixture;
        QStringList fields = partner("11111111111", "Ana Lima");
        // The anchored pattern matches the whole argument. For field Va_Lucro it turns
        // Va_Lucro=1.000,50 into Va_Lucro=15.5 and leaves the other three arguments untouched.
        fields.replaceInStrings(QRegularExpression("^" + field + "=.*"), field + "=" + value);
        const Run run = fixture.rows(QStringList{"06", "add"} + fields);
        const QJsonArray rows = fixture.rows({"06", "list", "--json"}).json().array();
        if (stored.isEmpty()) {
            QCOMPARE(run.status, int(cli::Failed));
            // Every refused amount, whatever its shape, gives the same 170100 message.
            QVERIFY2(run.err.startsWith("170100: "), qPrintable(run.err));
            QVERIFY(rows.isEmpty());
        } else {
            QCOMPARE(run.status, int(cli::Success));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.at(0).toObject().value(field).toString(), stored);
        }
    }

    // Adds a July judicial compensation first and a May Tarvo one second. The list must order them
    // by month, May as 1 and July as 2, and print the type, the measure and the month in words.
    void compensationsAreWrittenWithTheirNotice() {
        RowsFixture fixture;
        const Run judicial = fixture.rows(
            {"08", "add", "In_Mes=07", "Va_Compensado_Debito=2.500,00", "No_Municipio=Natal", "Nu_Vara=2",
             "Co_UF=RN", "In_Medida_Judicial=3", "Nu_Processo=2004 1", "In_Tipo_Processo=2"});
        QCOMPARE(judicial.status, int(cli::Success));
        // The judicial entry is accepted but still prints the 001420 notice on stderr.
        QVERIFY2(judicial.err.startsWith("001420: "), qPrintable(judicial.err));
        QCOMPARE(fixture
                     .rows({"08", "add", "In_Mes=05", "Va_Compensado_Debito=10",
                            "Nu_Processo=" + tarvoNumber("12345678000195")})
                     .status,
                 int(cli::Success));
        const Run list = fixture.rows({"08", "list"});
        const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The Tarvo number is shown grouped with dots; only the part before the dash is compared,
        // since the check digits follow it.
        QVERIFY2(lines.at(0).startsWith("1\tMaio\t10,00\tTarvo\t12345.67890.000504.1.3.00-"),
                 qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1), QString("2\tJulho\t2.500,00\tProcesso Judicial\t2004 1\tLiminar em Medida "
                                      "Cautelar\t2\tNatal\tRN"));
    }

    void commandLineProblems_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // Malformed commands give UsageError; well-formed commands that the data or the rules
        // refuse give Failed.
        QTest::newRow("unknown sheet") << QStringList{"07", "list"} << int(cli::UsageError);
        QTest::newRow("unknown action") << QStringList{"06", "show"} << int(cli::UsageError);
        QTest::newRow("change without N") << QStringList{"06", "change", "No_PF=Ana"} << int(cli::UsageError);
        QTest::newRow("unknown field") << QStringList{"06", "add", "Nu_CNPJ=1"} << int(cli::UsageError);
        // N is the row's place, set by the program, so it cannot be passed as a field.
        QTest::newRow("order number as a field") << QStringList{"06", "add", "N=5"} << int(cli::UsageError);
        QTest::newRow("sheet 05 without assets abroad") << QStringList{"05", "list"} << int(cli::Failed);
        QTest::newRow("no such row") << QStringList{"06", "change", "3", "No_PF=Ana"} << int(cli::Failed);
        // Co_UF is refused when the row's type leaves that field disabled, and this counts as a
        // data failure rather than a usage error.
        QTest::newRow("field disabled by the type")
            << QStringList{"08", "add", "Co_UF=SP"} << int(cli::Failed);
        QTest::newRow("amount not a number")
            << QStringList{"09", "add", "Va_Suspenso_Debito=1x"} << int(cli::Failed);
    }

    void commandLineProblems() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        RowsFixture fixture;
        const Run run = fixture.rows(arguments);
        QCOMPARE(run.status, status);
        // Every case must also print an explanation on stderr.
        QVERIFY(!run.err.isEmpty());
    }

    void declinedDeletionKeepsTheRow() {
        RowsFixture fixture;
        QCOMPARE(fixture.rows(QStringList{"06", "add"} + partner("11111111111", "Ana Lima")).status,
                 int(cli::Success));
        // --answer is a global option, so it goes before rows. Answering Nao to the 001160
        // question cancels the deletion and makes the run fail.
        const Run declined = fixture.rows({"06", "delete", "1"}, {"--answer", "001160=Nao"});
        QCOMPARE(declined.status, int(cli::Failed));
        QCOMPARE(fixture.data.database().scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR").toInt(), 1);
    }

    void foreignAssetsWithTheirNames() {
        // Sheet 05 exists only when In_AtivosExterior is 1.
        RowsFixture fixture({{"In_AtivosExterior", "1"}});
        const Run added = fixture.rows({"05", "add", "Co_Tipo_Bem=0102", "Co_Pais=607",
                                        "No_Descricao=Casa no Porto", "Va_AnoCalendario=80.000,00"});
        QCOMPARE(added.status, int(cli::Success));
        // The list shows codes 0102 and 607 by their names; the first amount column is 0,00
        // because only Va_AnoCalendario was given.
        QCOMPARE(fixture.rows({"05", "list"}).out,
                 QString("1\tCasa\tPortugal\tCasa no Porto\t0,00\t80.000,00\n"));
        // Changing the asset type to 0000 is refused with message 001175.
        const Run heading = fixture.rows({"05", "change", "1", "Co_Tipo_Bem=0000"});
        QCOMPARE(heading.status, int(cli::Failed));
        QVERIFY(heading.err.startsWith("001175: "));
    }

    void the999RowLimit() {
        RowsFixture fixture;
        {
            // Fills the sheet with 999 rows directly, inside one transaction that is committed
            // before the block ends.
            Transaction transaction(fixture.data.database());
            for (int i = 0; i < 999; ++i)
                fixture.data.database().execute("INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, "
                                                "Va_Compensado_Debito, In_Tipo_Processo) "
                                                "VALUES (?, ?, '01', 1, '3')",
                                                {fixture.key, i + 1});
            transaction.commit();
        }
        // A thousandth row is refused, and the message mentions the 999 limit.
        const Run refused = fixture.rows({"08", "add", "In_Mes=02", "Va_Compensado_Debito=1"});
        QCOMPARE(refused.status, int(cli::Failed));
        QVERIFY(refused.err.contains("999"));
    }
};

VORA_TEST_GUILESS_MAIN(TestCliRows)
#include "tst_CliRows.moc"
