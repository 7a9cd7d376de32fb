/*
 * Drives the command line's "set", "show", "recompute" and "indicator" commands against a
 * temporary data folder, then checks the exit status and what was stored. Each test builds a
 * Folder, whose constructor inserts one declaration and creates its empty sheet rows. Commands run
 * through Folder::cli, and results are read back through "show --json" or by querying the database
 * directly. "set" takes sheet, item, period, while the JSON nests sheet, period, item, and shown()
 * follows the JSON order.
 */
#include "CliRun.h"
#include "ExitStatus.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "sheets/Dictionary.h"
#include "sheets/SheetListBuilder.h"
#include "store/DeclarationContext.h"
#include "store/SheetRows.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vora;

namespace {

using Run = test::CliRun;

// A data folder with one declaration whose empty sheet rows exist, as a new declaration has.
struct Folder {
    test::TempDataFolder data;
    int key = 0;

    // The context must be loaded by key before the sheet list is built from it and the loaded
    // dictionary, so the rows created match the profile given in columns.
    explicit Folder(const QVariantMap& columns = {}) {
        key = data.insertDeclaration(columns);
        DeclarationContext context;
        context.loadByKey(data.database(), key);
        Dictionary dictionary(data.database());
        dictionary.LoadDictionary();
        SheetRows(data.database())
            .createForNewDeclaration(context, SheetListBuilder::build(context, dictionary));
    }

    Run cli(const QStringList& arguments) { return test::runCli(data.folder().path(), arguments); }

    QString decl() const { return QString::number(key); }

    // Runs "show --json" afresh on each call, so it reflects only what was saved. A missing sheet,
    // period or item yields an undefined value whose toString() is empty.
    QJsonValue shown(const QString& sheet, const QString& period, const QString& item) {
        return cli({"show", decl(), "--json"}).json()["sheets"][sheet][period][item];
    }
};

// Profile passed to Folder by the tests that write sheet 10; setRecomputesAndSaves reads it back
// under "profile".
const QVariantMap Refis{{"In_Refis", "1"}};

} // namespace

class TestCliCalc : public QObject {
    Q_OBJECT

private slots:
    // Values typed as the windows take them come back with a point and two decimals: "1.000,00"
    // becomes 1000.00 and "2,5" becomes 2.50. Item 04 follows item 03 without being set, and the
    // expected 25.00 in item 06 agrees with 1000.00 × 2.50 / 100.
    void setRecomputesAndSaves() {
        Folder folder(Refis);
        const Run set = folder.cli({"set", folder.decl(), "10", "3", "1", "1.000,00"});
        QCOMPARE(set.status, int(cli::Success));
        QCOMPARE(set.out, QString());
        QCOMPARE(folder.cli({"set", folder.decl(), "10", "5", "1", "2,5"}).status, int(cli::Success));

        const QJsonObject json = folder.cli({"show", folder.decl(), "--json"}).json().object();
        QCOMPARE(json["id"].toInt(), folder.key);
        QCOMPARE(json["cnpj"].toString(), QString("12345678000195"));
        QCOMPARE(json["year"].toString(), QString("2004"));
        QCOMPARE(json["type"].toString(), QString("Original"));
        QCOMPARE(json["profile"]["In_Refis"].toString(), QString("1"));
        const QJsonObject january = json["sheets"]["10"]["1"].toObject();
        QCOMPARE(january["03"].toString(), QString("1000.00"));
        QCOMPARE(january["04"].toString(), QString("1000.00"));
        QCOMPARE(january["05"].toString(), QString("2.50"));
        QCOMPARE(january["06"].toString(), QString("25.00"));
        // Months and sheets never written still read 0.00, and 04A is listed although untouched,
        // so the constructor's empty rows all appear in the JSON.
        QCOMPARE(json["sheets"]["10"]["12"]["03"].toString(), QString("0.00"));
        QCOMPARE(json["sheets"]["07"]["0"]["01"].toString(), QString("0.00"));
        QVERIFY(json["sheets"]["04A"].isObject());
    }

    // Sheet 07 has one period, numbered 0, so period 1 fails. Item 11 comes back as written, "12",
    // without the two decimals seen on sheet 10.
    void annualSheetTakesPeriodZero() {
        Folder folder;
        QCOMPARE(folder.cli({"set", folder.decl(), "07", "11", "0", "12"}).status, int(cli::Success));
        QCOMPARE(folder.shown("07", "0", "11").toString(), QString("12"));
        QCOMPARE(folder.cli({"set", folder.decl(), "07", "11", "1", "12"}).status, int(cli::Failed));
    }

    // Argument shapes the command cannot take, such as month 13 or a sheet without a grid, give
    // UsageError. Values or targets the declaration refuses give Failed.
    void refusedValues_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("computed line")
            << QStringList{"10", "4", "1", "10"} << int(cli::Failed) << "valor recusado";
        QTest::newRow("negative where none is allowed")
            << QStringList{"10", "3", "1", "-10"} << int(cli::Failed) << "170100: ";
        QTest::newRow("item the sheet lacks")
            << QStringList{"10", "50", "1", "10"} << int(cli::Failed) << "item 50";
        QTest::newRow("sheet the declaration lacks")
            << QStringList{"04B", "3", "1", "10"} << int(cli::Failed) << "ficha 04B";
        QTest::newRow("month 13") << QStringList{"10", "3", "13", "10"} << int(cli::UsageError) << "período";
        QTest::newRow("list sheet") << QStringList{"06", "3", "1", "10"} << int(cli::UsageError)
                                    << "ficha sem grade";
    }
    void refusedValues() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        Folder folder(Refis);
        const Run run = folder.cli(QStringList{"set", folder.decl()} + arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Whatever the refusal, January's item 03 must still read 0.00, so no row saves part of a
        // change.
        QCOMPARE(folder.shown("10", "1", "03").toString(), QString("0.00"));
    }

    // A value is read as the windows read what is typed or pasted: stored as written, or refused
    // whole with the field's message.
    void valueIsReadAsWrittenOrRefused_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("grouped, with decimals") << "15.000,50"
                                                << "15000.50";
        QTest::newRow("a group, no decimals") << "15.000"
                                              << "15000.00";
        // A point not followed by exactly three digits is the decimal point: in "1.234.5" the
        // first point groups and the last is decimal, giving 1234.50.
        QTest::newRow("the keypad's point") << "15.5"
                                            << "15.50";
        QTest::newRow("groups, then the keypad's point") << "1.234.5"
                                                         << "1234.50";
        QTest::newRow("millions") << "1.234.567,8"
                                  << "1234567.80";
        QTest::newRow("two decimal separators") << "1.23,4"
                                                << "";
        // Refused: four digits after a point, three decimals after the comma, a group after four
        // whole digits, or ten whole digits. An empty stored value marks these rows.
        QTest::newRow("four digits after a point") << "1.2345"
                                                   << "";
        QTest::newRow("a third decimal") << "1,239"
                                         << "";
        QTest::newRow("a group out of place") << "1234.567"
                                              << "";
        QTest::newRow("too many whole digits") << "1234567890,00"
                                               << "";
        QTest::newRow("letters") << "12a"
                                 << "";
    }
    void valueIsReadAsWrittenOrRefused() {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        Folder folder(Refis);
        const Run run = folder.cli({"set", folder.decl(), "10", "3", "1", value});
        if (stored.isEmpty()) {
            QCOMPARE(run.status, int(cli::Failed));
            QVERIFY2(run.err.startsWith("170100: "), qPrintable(run.err));
            QCOMPARE(folder.shown("10", "1", "03").toString(), QString("0.00"));
        } else {
            QCOMPARE(run.status, int(cli::Success));
            QCOMPARE(folder.shown("10", "1", "03").toString(), stored);
        }
    }

    // Adds a date mask, a Linha_25 column and a dictionary line tying sheet 10 item 25 to that
    // mask, so "set" checks item 25 against it. The column is added after the rows exist, so each
    // month starts NULL and shown() gives an empty string.
    void refusedEditExitsWithItsMessage() {
        Folder folder(Refis);
        Database& db = folder.data.database();
        db.execute("INSERT INTO DIC_MASCARA VALUES (13, '@@/@@/@@@@')");
        db.execute("ALTER TABLE PJ_INFORMACOES_REFIS ADD COLUMN Linha_25 VARCHAR(8)");
        db.execute(
            "INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, Nu_Item, No_Descricao, Co_Simbolo, "
            "In_Tipo_Apresentacao, In_Captacao_Col1, In_Valor_Col1, Co_Mascara_VCol1, Co_Mascara_ICol1) "
            "VALUES ('10', 38, 25, '25.Data', 0, 0, 1, 0, 13, 13)");

        // 31022004 fills the mask but is no calendar date, so it fails with 170090 and nothing is
        // saved.
        const Run invalid = folder.cli({"set", folder.decl(), "10", "25", "2", "31022004"});
        QCOMPARE(invalid.status, int(cli::Failed));
        QVERIFY2(invalid.err.startsWith("170090: "), qPrintable(invalid.err));
        QCOMPARE(folder.shown("10", "2", "25").toString(), QString());

        // Saved as written, digits only, while standard error still carries 170095; that message
        // does not turn Success into a failure.
        const Run late = folder.cli({"set", folder.decl(), "10", "25", "2", "01012051"});
        QCOMPARE(late.status, int(cli::Success));
        QVERIFY2(late.err.startsWith("170095: "), qPrintable(late.err));
        QCOMPARE(folder.shown("10", "2", "25").toString(), QString("01012051"));
    }

    // Sheet 07 item 3 takes a negative value only once question 001580 is answered Sim, whereas
    // sheet 10 item 3 refuses negatives outright.
    void negativeValueNeedsItsConfirmation() {
        Folder folder;
        // Unanswered, the question takes its default button: No.
        const Run refused = folder.cli({"set", folder.decl(), "07", "3", "0", "-500,00"});
        QCOMPARE(refused.status, int(cli::Failed));
        QVERIFY2(refused.err.startsWith("001580: "), qPrintable(refused.err));
        QCOMPARE(folder.shown("07", "0", "03").toString(), QString("0.00"));

        const Run confirmed =
            folder.cli({"--answer", "001580=Sim", "set", folder.decl(), "07", "3", "0", "-500,00"});
        QCOMPARE(confirmed.status, int(cli::Success));
        QCOMPARE(folder.shown("07", "0", "03").toString(), QString("-500.00"));
    }

    void recomputeFetchesAndSaves() {
        Folder folder(Refis);
        folder.data.database().execute(
            "UPDATE APURACAO_SIMPLES_04A SET Linha_03 = In_Mes * 1000 WHERE In_Declaracao = ?", {folder.key});
        QCOMPARE(folder.cli({"recompute", folder.decl()}).status, int(cli::Success));
        QCOMPARE(folder.shown("10", "3", "01").toString(), QString("3000.00"));
        QCOMPARE(folder.shown("10", "3", "04").toString(), QString("3000.00"));
        QCOMPARE(folder.cli({"recompute"}).status, int(cli::UsageError));
        QCOMPARE(folder.cli({"recompute", "999"}).status, int(cli::Failed));
    }

    // Month 2 gets revenue so that item 08 depends on the IPI indicator. Clearing the indicator
    // must store "0" in In_IPI and change item 08.
    void indicatorFollowsTheMonthsCheckBoxes() {
        Folder folder({{"In_IPI", "1"}, {"In_Enquadramento", "1"}, {"Va_LimiteME", 120000.0}});
        QCOMPARE(folder.cli({"set", folder.decl(), "04A", "3", "2", "10.000,00"}).status, int(cli::Success));
        QCOMPARE(folder.cli({"set", folder.decl(), "04A", "1", "2", "0,00"}).status, int(cli::Success));
        const QString before = folder.shown("04A", "2", "08").toString();

        QCOMPARE(folder.cli({"indicator", folder.decl(), "2", "ipi", "0"}).status, int(cli::Success));
        QCOMPARE(folder.data.database()
                     .scalar("SELECT In_IPI FROM APURACAO_SIMPLES_04A WHERE In_Declaracao = ? AND In_Mes = 2",
                             {folder.key})
                     .toString(),
                 QString("0"));
        QVERIFY2(folder.shown("04A", "2", "08").toString() != before, qPrintable(before));

        // "icms" is a recognised name that fails for this declaration and names itself on standard
        // error; "cofins" is not recognised, so it is a usage error.
        const Run icms = folder.cli({"indicator", folder.decl(), "2", "icms", "1"});
        QCOMPARE(icms.status, int(cli::Failed));
        QVERIFY(icms.err.contains("icms"));
        QCOMPARE(folder.cli({"indicator", folder.decl(), "2", "cofins", "1"}).status, int(cli::UsageError));
    }

    // A failure while the sheet is read or computed ends the command with status 2 before
    // anything is saved: rate tables that cannot be read, a rate table without the row a
    // month needs.
    void failureBeforeSavingChangesNothing_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString unreadable = "ALTER TABLE CB_PERCENTUAL_IPI RENAME TO CB_PERCENTUAL_IPI_FORA";
        const QString rowless = "DELETE FROM CB_PERCENTUAL_BASICO";
        const QStringList set{"set", "04A", "3", "1", "10.000,00"};
        const QStringList indicator{"indicator", "2", "ipi", "0"};
        const QStringList recompute{"recompute"};
        QTest::newRow("set, rate tables unreadable") << set << unreadable << "991000: ";
        QTest::newRow("set, rate row missing") << set << rowless << "Nenhum registro atual.";
        QTest::newRow("indicator, rate row missing") << indicator << rowless << "Nenhum registro atual.";
        QTest::newRow("recompute, rate tables unreadable") << recompute << unreadable << "991000: ";
        QTest::newRow("recompute, rate row missing") << recompute << rowless << "Nenhum registro atual.";
    }
    void failureBeforeSavingChangesNothing() {
        QFETCH(QStringList, command);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        Folder folder(
            {{"In_Refis", "1"}, {"In_IPI", "1"}, {"In_Enquadramento", "1"}, {"Va_LimiteME", 120000.0}});
        Database& db = folder.data.database();
        db.execute("UPDATE APURACAO_SIMPLES_04A SET Linha_03 = In_Mes * 1000 WHERE In_Declaracao = ?",
                   {folder.key});
        db.execute(fault);

        // The command lists omit the declaration key, which is inserted here right after the
        // command name.
        const Run run = folder.cli(QStringList{command.constFirst(), folder.decl()} + command.mid(1));
        QCOMPARE(run.status, int(cli::Failed));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        const auto stored = [&](const QString& table, const QString& column, int month) {
            return db.scalar(
                QString("SELECT %1 FROM %2 WHERE In_Declaracao = ? AND In_Mes = ?").arg(column, table),
                {folder.key, month});
        };
        QCOMPARE(stored("APURACAO_SIMPLES_04A", "Linha_03", 1).toDouble(), 1000.0);
        QCOMPARE(stored("APURACAO_SIMPLES_04A", "Linha_05", 2).toDouble(), 0.0);
        QCOMPARE(stored("APURACAO_SIMPLES_04A", "In_IPI", 2).toString(), QString("1"));
        QCOMPARE(stored("PJ_INFORMACOES_REFIS", "Linha_01", 3).toDouble(), 0.0);
    }

    // Plain "show" prints the form the windows use: a masked CNPJ, one tab-separated line per item
    // with a column per month, and "1234,5" printed as 1.234,50.
    void showPrintsTheSheetsAsTheyAreShown() {
        Folder folder(Refis);
        QCOMPARE(folder.cli({"set", folder.decl(), "10", "3", "1", "1234,5"}).status, int(cli::Success));
        const Run run = folder.cli({"show", folder.decl()});
        QCOMPARE(run.status, int(cli::Success));
        QVERIFY(run.out.startsWith(QString("Declaração: %1\nCNPJ: 12.345.678/0001-95\n").arg(folder.key)));
        QVERIFY(run.out.contains("\nFicha 10 - Refis\nItem\tDescrição\tJaneiro\tFevereiro\t"));
        QVERIFY(
            run.out.contains("\n03\t03.Outras Receitas Integrantes da Base de Cálculo\t1.234,50\t0,00\t"));
    }
};

VORA_TEST_GUILESS_MAIN(TestCliCalc)
#include "tst_CliCalc.moc"
