/*
 * Drives the command-line tool end to end through test::runCli, checking its exit status and what
 * it writes to standard output and error. Each test makes a fresh temporary data folder and
 * usually runs init first. Tests then write DECLARACAO rows straight into the database through
 * insertDeclaration before running list, tables or a name lookup. The lookup test skips runCli and
 * calls cli::findDeclaration on a started CliContext whose streams write into in-memory strings.
 */
#include "TestMain.h"
#include "CliContext.h"
#include "CliRun.h"
#include "DeclarationName.h"
#include "ExitStatus.h"
#include "store/DataFolder.h"
#include "store/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vora;

namespace {

using Run = test::CliRun;
using test::runCli;

// Opens its own connection for each row. The values fill the seven placeholders in order: key,
// CNPJ, company name, situation, rectifying flag, event and operation. In_Decla_Excluida is always
// 0. Callers run init first so that DECLARACAO exists.
void insertDeclaration(const QString& folder, const QVariantList& values) {
    Database database;
    QVERIFY(database.open(DataFolder(folder).databasePath()));
    database.execute(
        "INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ, No_Nome_Empresarial, In_SituacaoDeclaracao, "
        "In_Retificadora, In_Evento, In_Operacao, In_Decla_Excluida) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
        values);
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initCreatesThenChecks() {
        QTemporaryDir dir;
        Run first = runCli({"--data-dir", dir.path(), "init"});
        QCOMPARE(first.status, int(cli::Success));
        QVERIFY(first.out.startsWith("Banco de dados criado: "));
        QVERIFY(QFileInfo::exists(DataFolder(dir.path()).databasePath()));
        // Putting init before --data-dir shows that options are accepted on either side of the
        // command. On an existing database the tool reports a check instead of a creation.
        Run second = runCli({"init", "--data-dir", dir.path()});
        QCOMPARE(second.status, int(cli::Success));
        QVERIFY(second.out.startsWith("Banco de dados verificado: "));
    }

    void listShowsListableDeclarationsInOrder() {
        QTemporaryDir dir;
        QCOMPARE(runCli({"--data-dir", dir.path(), "init"}).status, int(cli::Success));
        insertDeclaration(dir.path(), {7, "12345678000195", "ZETA LTDA", "0", "0", "0", 0});
        insertDeclaration(dir.path(), {8, "11222333000181", "ALFA ME", "1", "1", "2", 0});
        // Row 9 has a nonzero operation value and must be left out of the list; the lookup test
        // calls such a row a declaration under way.
        insertDeclaration(dir.path(), {9, "11444777000161", "BETA EM CURSO", "0", "0", "0", 7});

        Run json = runCli({"--data-dir", dir.path(), "list", "--json"});
        QCOMPARE(json.status, int(cli::Success));
        const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).array();
        // Rows 8 and 7 are expected in that order, which matches ascending CNPJ rather than key
        // order.
        QCOMPARE(list.size(), 2);
        const QJsonObject alfa = list.at(0).toObject();
        QCOMPARE(alfa.value("id").toInt(), 8);
        QCOMPARE(alfa.value("cnpj").toString(), QString("11222333000181"));
        QCOMPARE(alfa.value("name").toString(), QString("ALFA ME"));
        // Row 8 carries situation "1", rectifying "1" and event "2", and must show year 2005,
        // Retificadora and Fusão; row 7, with zeros, shows 2004, Original and Normal.
        QCOMPARE(alfa.value("year").toString(), QString("2005"));
        QCOMPARE(alfa.value("type").toString(), QString("Retificadora"));
        QCOMPARE(alfa.value("event").toString(), QString("Fusão"));
        QCOMPARE(list.at(1).toObject().value("id").toInt(), 7);

        Run text = runCli({"--data-dir", dir.path(), "list"});
        // Only the second output line is compared. It shows the CNPJ masked and the fields
        // separated by tabs.
        QCOMPARE(text.out.split('\n').value(1),
                 QString("7\t12.345.678/0001-95\tZETA LTDA\t2004\tOriginal\tNormal"));
    }

    // The filter of the windows' lists: digits (masked or not) in the CNPJ, other text in the
    // name, ignoring case and accents.
    void listFilter_data() {
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QList<int>>("ids");
        // A masked CNPJ is matched by its digits, and a bare run of digits matches anywhere in a
        // CNPJ: 5678 occurs only in 12345678000195.
        QTest::newRow("masked CNPJ") << QStringList{"--filter", "11.222.333/0001-81"} << QList<int>{8};
        QTest::newRow("bare digits") << QStringList{"--filter", "5678"} << QList<int>{7};
        // Row 7 is stored as JOÃO and row 10 as Joao, so both spellings of the filter find both
        // rows.
        QTest::newRow("name without accents") << QStringList{"--filter", "joao"} << QList<int>{7, 10};
        QTest::newRow("name with accents") << QStringList{"--filter", "JOÃO"} << QList<int>{7, 10};
        QTest::newRow("nothing found") << QStringList{"--filter", "xyz"} << QList<int>{};
        // An empty filter keeps all three rows, again in ascending CNPJ order: 8, 7, 10.
        QTest::newRow("empty text") << QStringList{"--filter", ""} << QList<int>{8, 7, 10};
    }
    void listFilter() {
        QFETCH(QStringList, filter);
        QFETCH(QList<int>, ids);
        QTemporaryDir dir;
        QCOMPARE(runCli({"--data-dir", dir.path(), "init"}).status, int(cli::Success));
        insertDeclaration(dir.path(), {7, "12345678000195", "JOÃO ZETA LTDA", "0", "0", "0", 0});
        insertDeclaration(dir.path(), {8, "11222333000181", "ALFA ME", "1", "1", "2", 0});
        insertDeclaration(dir.path(), {10, "44555666000181", "Joao Beta", "0", "1", "0", 0});

        Run run = runCli(QStringList{"--data-dir", dir.path(), "list", "--json"} + filter);
        QCOMPARE(run.status, int(cli::Success));
        QList<int> listed;
        for (const QJsonValue& declaration : QJsonDocument::fromJson(run.out.toUtf8()).array())
            listed.append(declaration.toObject().value("id").toInt());
        QCOMPARE(listed, ids);
    }

    void tablesCountsReferenceRows() {
        QTemporaryDir dir;
        // No init runs first here, yet the command still succeeds and reports the counts.
        Run run = runCli({"--data-dir", dir.path(), "tables"});
        QCOMPARE(run.status, int(cli::Success));
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // The first line must be the HEADER count, and every line must be a HEADER, CB_ or DIC_
        // table name with its row count, so a table such as DECLARACAO never appears.
        QCOMPARE(lines.constFirst(), QString("HEADER 1"));
        QVERIFY(lines.contains("CB_UF 27"));
        for (const QString& line : lines)
            QVERIFY2(QRegularExpression("^(HEADER|CB_\\w+|DIC_\\w+) \\d+$").match(line).hasMatch(), qPrintable(line));
        QVERIFY(!run.out.contains("DECLARACAO"));
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        // Every case starts with a valid --data-dir, so "data folder without value" tests a second
        // --data-dir with nothing after it.
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"bogus"};
        QTest::newRow("data folder without value") << QStringList{"list", "--data-dir"};
        // --answer is refused without an = and a button name, and also with a button name the tool
        // does not know.
        QTest::newRow("answer without button") << QStringList{"--answer", "101110", "list"};
        QTest::newRow("unknown button") << QStringList{"--answer", "101110=Talvez", "list"};
        QTest::newRow("stray argument") << QStringList{"list", "--xml"};
        QTest::newRow("filter without text") << QStringList{"list", "--filter"};
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        Run run = runCli(QStringList{"--data-dir", dir.path()} + arguments);
        // Usage mistakes get their own exit code and must also print a message on stderr.
        QCOMPARE(run.status, int(cli::UsageError));
        QVERIFY(!run.err.isEmpty());
    }

    void refusedStartExitsWithFailure() {
        QTemporaryDir dir;
        QCOMPARE(runCli({"--data-dir", dir.path(), "init"}).status, int(cli::Success));
        {
            Database database;
            QVERIFY(database.open(DataFolder(dir.path()).databasePath()));
            // An altered Versao in HEADER makes the session refuse to start. The tool then exits
            // with Failed and prints the message instead of listing.
            database.execute("UPDATE HEADER SET Versao = 'OUTRA'");
        }
        Run run = runCli({"--data-dir", dir.path(), "list"});
        QCOMPARE(run.status, int(cli::Failed));
        QCOMPARE(run.err.trimmed(), QString("Versão do banco de dados incorreta. Reinstale o aplicativo."));
    }

    void namesDeclarations_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key"); // 0: refused
        QTest::newRow("key") << "7" << 7;
        // A key that does not exist and the key of a row under way are refused alike.
        QTest::newRow("unknown key") << "70" << 0;
        QTest::newRow("key of a declaration under way") << "9" << 0;
        // Rows 7 and 10 share a CNPJ and year. The bare CNPJ picks 7, whose rectifying flag is 0,
        // while :R picks 10.
        QTest::newRow("CNPJ, default year and type") << "12345678000195" << 7;
        QTest::newRow("CNPJ with year") << "12345678000195:2004" << 7;
        QTest::newRow("rectifying") << "12345678000195:2004:R" << 10;
        QTest::newRow("special situation") << "11222333000181:2005:R" << 8;
        QTest::newRow("wrong year") << "11222333000181:2004:R" << 0;
        // A masked CNPJ is not accepted as a name, although the list filter accepts one.
        QTest::newRow("malformed") << "12.345.678/0001-95" << 0;
        // Rows 11 and 12 share a CNPJ, a year and a type and differ only in event, so the name is
        // ambiguous and refused. Row 9 is under way and does not count.
        QTest::newRow("ambiguous") << "11444777000161:2005" << 0;
    }
    void namesDeclarations() {
        QFETCH(QString, name);
        QFETCH(int, key);
        QTemporaryDir dir;
        QCOMPARE(runCli({"--data-dir", dir.path(), "init"}).status, int(cli::Success));
        insertDeclaration(dir.path(), {7, "12345678000195", "ZETA LTDA", "0", "0", "0", 0});
        insertDeclaration(dir.path(), {10, "12345678000195", "ZETA LTDA", "0", "1", "0", 0});
        insertDeclaration(dir.path(), {8, "11222333000181", "ALFA ME", "1", "1", "2", 0});
        insertDeclaration(dir.path(), {9, "11444777000161", "BETA EM CURSO", "0", "0", "0", 7});
        insertDeclaration(dir.path(), {11, "11444777000161", "BETA", "1", "0", "1", 0});
        insertDeclaration(dir.path(), {12, "11444777000161", "BETA", "1", "0", "3", 0});

        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        cli::CliContext context(dir.path(), outStream, errStream);
        // The lookup runs on the initialized folder only after the session has started.
        QVERIFY(context.startSession());
        const std::optional<int> found = cli::findDeclaration(context, name);
        QCOMPARE(found.value_or(0), key);
        // QTextStream buffers its writes, so err only holds the message once the stream is
        // flushed.
        errStream.flush();
        // A refusal must always explain itself on stderr, and a found declaration must write
        // nothing there.
        QCOMPARE(err.isEmpty(), key != 0);
    }
};

VORA_TEST_GUILESS_MAIN(TestCli)
#include "tst_Cli.moc"
