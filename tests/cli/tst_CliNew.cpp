/*
 * Runs the "new" and "delete" commands and checks the message codes on standard error, the key on
 * standard output and the DECLARACAO rows that result. NewRun wraps a CLI run so tests can pull
 * out the codes and the key, and CliFixture runs commands on one temporary folder. Refusals must
 * store nothing, while the answers given through --answer to existing-declaration questions decide
 * whether a run opens, replaces or adds beside the stored declaration.
 */
#include "../store/NewDeclarationFixture.h"
#include "CliRun.h"
#include "ExitStatus.h"
#include "TestMain.h"
#include "shell/Masks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vora;

namespace {

const QString Root = "11222333";

struct NewRun : test::CliRun {
    NewRun(test::CliRun run)
        : CliRun(std::move(run)) {}

    // The message codes printed on standard error, in order.
    QStringList codes() const {
        QStringList found;
        // MultilineOption lets ^ match after each newline, so one code is found per message line;
        // the expression is static and built once.
        static const QRegularExpression code(QStringLiteral("^(\\d{6}): "),
                                             QRegularExpression::MultilineOption);
        for (auto match = code.globalMatch(err); match.hasNext();)
            found.append(match.next().captured(1));
        return found;
    }
    // toInt() gives 0 when stdout is empty or not a number, so a failed run yields key 0.
    int key() const { return out.trimmed().toInt(); }
};

struct CliFixture {
    NewRun run(const QStringList& arguments) { return test::runCli(data.folder().path(), arguments); }
    // "new" for the whole year 2004 of the test CNPJ, with more options.
    NewRun create(const QStringList& more = {}) {
        return run(QStringList{"new", "--cnpj", test::cnpjEntry(Root), "--enquadramento", "1"} + more);
    }

    QString column(const QString& name, int key) {
        return data.database()
            .scalar(QStringLiteral("SELECT %1 FROM DECLARACAO WHERE In_Declaracao = ?").arg(name), {key})
            .toString();
    }
    int declarations() { return data.database().scalar("SELECT COUNT(*) FROM DECLARACAO").toInt(); }

    test::TempDataFolder data;
};

} // namespace

class TestCliNew : public QObject {
    Q_OBJECT

private slots:
    // The event date 3006 is completed with the year: Da_Evento becomes 30062005. The three
    // convênio columns concatenate to "1" ticked, "04" the month and "1" the limit flag, giving
    // "1041".
    void createsADeclaration() {
        CliFixture f;
        const NewRun run = f.run({"new",
                                  "--cnpj",
                                  maskCnpj(test::headOffice(Root)),
                                  "--year",
                                  "2005",
                                  "--event",
                                  "2",
                                  "--event-date",
                                  "3006",
                                  "--inicio",
                                  "0103",
                                  "--enquadramento",
                                  "2",
                                  "--exclusao",
                                  "3105",
                                  "--icms",
                                  "--convenio-estado",
                                  "04",
                                  "--limite-estado",
                                  "--json"});
        QCOMPARE(run.status, int(cli::Success));
        QCOMPARE(run.codes(), (QStringList{"000060", "000090", "000130"}));
        const int key = QJsonDocument::fromJson(run.out.toUtf8()).object().value("id").toInt();
        QVERIFY(key > 0);
        QCOMPARE(f.column("Nu_CNPJ", key), test::headOffice(Root));
        QCOMPARE(f.column("In_SituacaoDeclaracao", key), QString("1"));
        QCOMPARE(f.column("Da_Evento", key), QString("30062005"));
        QCOMPARE(f.column("Da_PeriodoFinal", key), QString("3105"));
        QCOMPARE(f.column("In_ConvenioEstado", key) + f.column("Da_MesInicioConvenioEstado", key) +
                     f.column("In_LimiteConvenioEstado", key),
                 QString("1041"));
    }

    void refusesWhatTheDialogRefuses_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("codes");

        // Swaps the character at index 9 between '0' and '1', so the entry differs from a valid
        // one in exactly that place.
        QString wrong = test::cnpjEntry(Root);
        wrong[9] = wrong[9] == '0' ? '1' : '0';
        QTest::newRow("check digits") << QStringList{"--cnpj", wrong} << QStringList{"000010"};
        QTest::newRow("branch other than 0001")
            << QStringList{"--cnpj", Root + "000200"} << QStringList{"000015"};
        // The check digits alone would take the letter for a 0 (10222333000119 is valid).
        QTest::newRow("letter in the root")
            << QStringList{"--cnpj", "1X222333000119"} << QStringList{"000010"};
        QTest::newRow("receipt of zeros")
            << QStringList{"--cnpj", test::cnpjEntry(Root), "--retificadora", "--recibo", "000000000000"}
            << QStringList{"000191"};
        // --inicio takes day and month, so 3002 names 30 February and is refused with 000040.
        QTest::newRow("start not a date")
            << QStringList{"--cnpj", test::cnpjEntry(Root), "--inicio", "3002"} << QStringList{"000040"};
        QTest::newRow("exclusion after the event")
            << QStringList{"--cnpj", test::cnpjEntry(Root), "--year", "2005",       "--event",
                           "2",      "--event-date",        "3006",   "--exclusao", "1507"}
            << QStringList{"000090", "001540"}; // the notice of the ticked exclusion comes first
    }
    // Each row must fail with exactly its codes in order, print nothing on stdout and leave
    // DECLARACAO empty.
    void refusesWhatTheDialogRefuses() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, codes);
        CliFixture f;
        const NewRun run = f.run(QStringList{"new", "--enquadramento", "1"} + options);
        QCOMPARE(run.status, int(cli::Failed));
        QCOMPARE(run.codes(), codes);
        QCOMPARE(run.out, QString());
        QCOMPARE(f.declarations(), 0);
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("no size classification") << QStringList{"--cnpj", test::cnpjEntry(Root)};
        QTest::newRow("2005 without event")
            << QStringList{"--cnpj", test::cnpjEntry(Root), "--enquadramento", "1", "--year", "2005"};
        QTest::newRow("convênio without ICMS") << QStringList{
            "--cnpj", test::cnpjEntry(Root), "--enquadramento", "1", "--convenio-estado", "03"};
        // A start of 0106 opens the period in June, so convênio month 03 falls before it.
        QTest::newRow("convênio month outside the period") << QStringList{"--cnpj",
                                                                          test::cnpjEntry(Root),
                                                                          "--enquadramento",
                                                                          "1",
                                                                          "--inicio",
                                                                          "0106",
                                                                          "--iss",
                                                                          "--convenio-municipio",
                                                                          "03"};
        QTest::newRow("unknown option")
            << QStringList{"--cnpj", test::cnpjEntry(Root), "--enquadramento", "1", "--filial"};
    }
    void usageErrors() {
        QFETCH(QStringList, options);
        CliFixture f;
        const NewRun run = f.run(QStringList{"new"} + options);
        QCOMPARE(run.status, int(cli::UsageError));
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(f.declarations(), 0);
    }

    // Answering Cancelar to 020160 fails. With no answer, the run opens the stored declaration: it
    // returns the same key and stores nothing new.
    void identicalDeclarationIsOpened() {
        CliFixture f;
        const int stored = f.create().key();
        NewRun again = f.run(
            {"--answer", "020160=Cancelar", "new", "--cnpj", test::cnpjEntry(Root), "--enquadramento", "1"});
        QCOMPARE(again.status, int(cli::Failed));
        QCOMPARE(again.codes(), QStringList{"020160"});

        again = f.create();
        QCOMPARE(again.status, int(cli::Success));
        QCOMPARE(again.key(), stored);
        QCOMPARE(f.declarations(), 1);
    }

    // A differing Paes flag triggers 020190, and the comparison text lists it. Abrir returns the
    // stored key. Alterar puts a new declaration with the new flag in its place, so the count
    // stays at 1.
    void changedProfileIsComparedAndReplacedOnAlterar() {
        CliFixture f;
        const int stored = f.create().key();

        NewRun run = f.create({"--paes"});
        QCOMPARE(run.status, int(cli::Failed)); // the comparison defaults to Cancelar
        QCOMPARE(run.codes(), QStringList{"020190"});
        QVERIFY(run.err.contains("Declaração Existente"));
        QVERIFY(run.err.contains("Optante pelo Paes: SIM"));
        QCOMPARE(f.column("In_Paes", stored), QString("0"));

        run = f.run({"--answer", "020190=Abrir", "new", "--cnpj", test::cnpjEntry(Root), "--enquadramento",
                     "1", "--paes"});
        QCOMPARE(run.status, int(cli::Success));
        QCOMPARE(run.key(), stored);

        run = f.run({"--answer", "020190=Alterar", "new", "--cnpj", test::cnpjEntry(Root), "--enquadramento",
                     "1", "--paes"});
        QCOMPARE(run.status, int(cli::Success));
        QVERIFY(run.key() != stored);
        QCOMPARE(f.column("In_Paes", run.key()), QString("1"));
        QCOMPARE(f.declarations(), 1);
    }

    // The name is changed in the database beforehand, so that finding PADARIA on the rectifying
    // declaration shows it copied from the stored one instead of from the command.
    void otherTypeIsIncludedBesideTheStoredOne() {
        CliFixture f;
        const int original = f.create().key();
        f.data.database().execute(
            "UPDATE DECLARACAO SET No_Nome_Empresarial = 'PADARIA' WHERE In_Declaracao = ?", {original});
        const NewRun run =
            f.run({"--answer", "020180=Incluir", "new", "--cnpj", test::cnpjEntry(Root), "--enquadramento",
                   "1", "--retificadora", "--recibo", test::receipt("1234567890")});
        QCOMPARE(run.status, int(cli::Success));
        QCOMPARE(run.codes(), QStringList{"020180"});
        QVERIFY(run.key() != original);
        QCOMPARE(f.column("In_Retificadora", run.key()), QString("1"));
        QCOMPARE(f.column("No_Nome_Empresarial", run.key()), QString("PADARIA"));
        QCOMPARE(f.declarations(), 2);
    }

    // A declaration may be named by key or as CNPJ:year. One unknown name makes the whole command
    // fail before anything is deleted. A successful delete also removes the declarations' 04A rows
    // and prints nothing.
    void deletesTheNamedDeclarations() {
        CliFixture f;
        const int first = f.create().key();
        const int second =
            f.run({"new", "--cnpj", test::cnpjEntry("44555666"), "--enquadramento", "2"}).key();
        QVERIFY(first > 0 && second > 0);

        NewRun run = f.run({"delete", QString::number(first), "99"});
        QCOMPARE(run.status, int(cli::Failed));
        QCOMPARE(f.declarations(), 2); // an unknown name deletes nothing

        run = f.run({"delete", QString::number(first), test::headOffice("44555666") + ":2004"});
        QCOMPARE(run.status, int(cli::Success));
        QCOMPARE(run.out, QString());
        QCOMPARE(f.declarations(), 0);
        QCOMPARE(f.data.database()
                     .scalar("SELECT COUNT(*) FROM APURACAO_SIMPLES_04A WHERE In_Declaracao IN (?, ?)",
                             {first, second})
                     .toInt(),
                 0);

        QCOMPARE(f.run({"delete"}).status, int(cli::UsageError));
    }
};

VORA_TEST_GUILESS_MAIN(TestCliNew)
#include "tst_CliNew.moc"
