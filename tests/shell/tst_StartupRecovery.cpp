/*
 * Tests for recoverInterruptedOperations, which is run over the DECLARACAO table to settle rows
 * that an earlier run left in the middle of an operation. It reports each operation as a
 * RecoveredOperation with a text for the user, a settled flag and, on failure, the failure. Rows
 * are written and read back as "key:state:partner" strings, so tables before and after compare as
 * text. Each row inserted through insertRows also gets an import key in Chaves_TXT and a sheet row
 * in APURACAO_SIMPLES_04A, and the tests check that these follow their declaration.
 * StatementRefusal and StoreInterruption make the store fail at chosen points, and a second,
 * unhindered recovery must then finish the work.
 */
#include "StoreFaults.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "shell/StartupRecovery.h"

#include <QTest>
#include <algorithm>

using namespace vora;
using Access = test::StatementRefusal::Access;

// Registers Access so the refusal rows can carry it in a data column.
Q_DECLARE_METATYPE(Access)

namespace {

// Rows are written "key:state:partner", separated by commas.
void insertRows(test::TempDataFolder& data, const QString& rows) {
    // Empty pieces are skipped, so an empty string inserts nothing. fields[2] is read without a
    // check, so every row needs all three fields.
    for (const QString& row : rows.split(',', Qt::SkipEmptyParts)) {
        const QStringList fields = row.split(':');
        // The key returned here is the one used for the import key and the sheet row, so both
        // dependent rows point at the declaration just stored.
        const int key = data.insertDeclaration({{"In_Declaracao", fields[0].toInt()},
                                                {"In_Operacao", fields[1].toInt()},
                                                {"In_Decla_Excluida", fields[2].toInt()}});
        data.database().execute("INSERT INTO Chaves_TXT VALUES (?, 'CHAVE')", {key});
        data.database().execute(
            "INSERT INTO APURACAO_SIMPLES_04A (In_Declaracao, In_Mes, In_Coluna) VALUES (?, 1, 1)", {key});
    }
}

QString remainingRows(const Database& database) {
    QStringList rows;
    // Ordered by key, so the string matches expected values, which all list their rows in key
    // order.
    QSqlQuery query = database.query(
        "SELECT In_Declaracao, In_Operacao, In_Decla_Excluida FROM DECLARACAO ORDER BY In_Declaracao");
    while (query.next())
        rows.append(QString("%1:%2:%3")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toInt())
                        .arg(query.value(2).toInt()));
    return rows.join(',');
}

// Of rows written as remainingRows writes them, those whose keys the other rows have.
QString rowsOfKeysIn(const QString& rows, const QString& keysOf) {
    // Example: the rows "1:0:0,2:0:0,5:0:0" with keysOf "1:999:2,2:2:1" keep "1:0:0,2:0:0", the
    // rows of that one operation.
    QStringList keys;
    for (const QString& row : keysOf.split(',', Qt::SkipEmptyParts))
        keys.append(row.section(':', 0, 0));
    QStringList kept;
    for (const QString& row : rows.split(',', Qt::SkipEmptyParts)) {
        if (keys.contains(row.section(':', 0, 0)))
            kept.append(row);
    }
    return kept.join(',');
}

QString keysIn(const Database& database, const QString& table) {
    QStringList keys;
    // Keys come back in order and joined by commas, so the result of one table compares directly
    // with the result of another.
    QSqlQuery query =
        database.query(QString("SELECT In_Declaracao FROM %1 ORDER BY In_Declaracao").arg(table));
    while (query.next())
        keys.append(query.value(0).toString());
    return keys.join(',');
}

} // namespace

class TestStartupRecovery : public QObject {
    Q_OBJECT

private slots:
    // Example: in "1:999:2,2:1:1", declaration 1 is marked and row 2 names it. Recovery removes
    // row 2 together with its import key and gives row 1 back as 1:0:0. In "1:999:2,2:2:1" it is
    // the other way round: row 2 is kept and settled while row 1 goes, yet key 1 stays in
    // Chaves_TXT because the store's cascade keeps it.
    void settlesInterruptedOperations_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("importKeysAfter");

        QTest::newRow("normal rows are left alone") << "1:0:0,2:0:0"
                                                    << "1:0:0,2:0:0"
                                                    << "1,2";
        // Nothing says the replacement was whole: the stored declaration is kept.
        QTest::newRow("mark without replacing declaration is undone") << "1:999:5"
                                                                      << "1:0:0"
                                                                      << "1";
        QTest::newRow("mark naming a declaration of its own is undone") << "1:999:2,2:0:0"
                                                                        << "1:0:0,2:0:0"
                                                                        << "1,2";
        QTest::newRow("mark naming a replacement of another is undone") << "1:999:2,2:2:3,3:999:2"
                                                                        << "1:0:0,2:0:0"
                                                                        << "1,2,3";
        QTest::newRow("interrupted import gives the stored one back") << "1:999:2,2:1:1"
                                                                      << "1:0:0"
                                                                      << "1";
        QTest::newRow("interrupted restore of a new declaration") << "3:1:-1"
                                                                  << ""
                                                                  << "";
        QTest::newRow("provisional import row") << "4:3:4"
                                                << ""
                                                << "";
        QTest::newRow("interrupted change, case 7") << "1:999:2,2:7:1"
                                                    << "1:0:0"
                                                    << "1";
        QTest::newRow("interrupted change, case 9") << "1:999:2,2:9:1"
                                                    << "1:0:0"
                                                    << "1";
        QTest::newRow("replacement lacking only the removal") << "1:999:2,2:2:1"
                                                              << "2:0:0"
                                                              << "1,2";
        QTest::newRow("replacement whose old declaration is gone") << "2:2:1"
                                                                   << "2:0:0"
                                                                   << "2";
        // Row 2 names row 1, but row 1 carries no mark, so it stays and only row 2 is settled.
        QTest::newRow("replacement never removes an unmarked declaration") << "1:0:0,2:2:1"
                                                                           << "1:0:0,2:0:0"
                                                                           << "1,2";
    }
    void settlesInterruptedOperations() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, importKeysAfter);
        test::TempDataFolder data;
        QVERIFY(data.isValid());
        insertRows(data, before);

        recoverInterruptedOperations(data.database());

        QCOMPARE(remainingRows(data.database()), after);
        // The recovery removes the import keys of the rows it undoes; the store keeps them
        // when it deletes a declaration by cascade.
        QCOMPARE(keysIn(data.database(), "Chaves_TXT"), importKeysAfter);
        // Sheet rows follow their declaration.
        QCOMPARE(keysIn(data.database(), "APURACAO_SIMPLES_04A"), keysIn(data.database(), "DECLARACAO"));
    }

    // The second run must find nothing to report and must leave the rows exactly as the first run
    // left them.
    void runningTwiceChangesNothingMore() {
        test::TempDataFolder data;
        insertRows(data, "1:999:2,2:2:1,3:0:0");
        recoverInterruptedOperations(data.database());
        const QString once = remainingRows(data.database());
        QVERIFY(recoverInterruptedOperations(data.database()).isEmpty());
        QCOMPARE(remainingRows(data.database()), once);
    }

    // Each operation is told as the user knows it: what was done, to which declaration.
    void tellsEachOperationInTheUsersWords() {
        test::TempDataFolder data;
        // Unlike insertRows, this adds no import key and no sheet row, so key 6 is the only row
        // that gets an import key, inserted separately below.
        const auto insert = [&](int key, int state, int partner, const QString& name) {
            data.insertDeclaration({{"In_Declaracao", key},
                                    {"In_Operacao", state},
                                    {"In_Decla_Excluida", partner},
                                    {"No_Nome_Empresarial", name}});
        };
        insert(1, 999, 2, "ALFA LTDA");
        insert(2, 2, 1, "ALFA LTDA");
        // The rows in state 1 are told apart by what goes with them. Key 3 names 0 and is reported
        // as a new declaration. Key 4 names -1 and is reported as a restore. Key 6 names the
        // marked row 5 and has an import key, so it is reported as an import.
        insert(3, 1, 0, "BETA LTDA");
        insert(4, 1, -1, "GAMA LTDA");
        insert(5, 999, 6, "DELTA LTDA");
        insert(6, 1, 5, "DELTA LTDA");
        data.database().execute("INSERT INTO Chaves_TXT VALUES (6, 'R01')"); // written by an import
        // A row with an empty name is reported without a trailing name.
        insert(7, 3, 7, "");
        insert(8, 999, 9, "EPSILON LTDA");
        insert(9, 7, 8, "EPSILON LTDA");
        insert(10, 999, 77, "ZETA LTDA");

        QStringList told;
        for (const RecoveredOperation& operation : recoverInterruptedOperations(data.database())) {
            QVERIFY(operation.settled());
            told.append(operation.text);
        }
        // One text per operation, in key order, each ending with the masked CNPJ and the company
        // name. The pairs 1-2, 5-6 and 8-9 give one text each.
        QCOMPARE(told,
                 QStringList({
                     "Recuperação de cópia de segurança concluída: 12.345.678/0001-95 ALFA LTDA",
                     "Nova declaração interrompida removida: 12.345.678/0001-95 BETA LTDA",
                     "Recuperação de cópia de segurança interrompida desfeita: 12.345.678/0001-95 GAMA LTDA",
                     "Importação interrompida desfeita: 12.345.678/0001-95 DELTA LTDA",
                     "Importação interrompida desfeita: 12.345.678/0001-95",
                     "Alteração de identificação interrompida desfeita: 12.345.678/0001-95 EPSILON LTDA",
                     "Substituição interrompida desfeita: 12.345.678/0001-95 ZETA LTDA",
                 }));
        // Replacement 2 is kept over 1, and marked rows 5, 8 and 10 are given back. Rows 3, 4, 6,
        // 7 and 9 are gone.
        QCOMPARE(remainingRows(data.database()), QString("2:0:0,5:0:0,8:0:0,10:0:0"));
    }

    // Each statement of each step refused in turn, the statements before it having run: the
    // step leaves both declarations as they were and says so, and the next start settles it.
    // The stored declaration is then listable or its replacement whole, never neither.
    void refusedStatementLeavesTheStepUndone_data() {
        // Each row pairs a starting state with the access and the table to refuse, the start of
        // the text reported for the failed step, and the state that a later unhindered run must
        // reach.
        QTest::addColumn<QString>("before");
        QTest::addColumn<Access>("access");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("untold");
        QTest::addColumn<QString>("after");

        // The rows carry import keys: the operations are imports, or identification changes.
        const QString undoImport = "Não foi possível desfazer a importação interrompida";
        const QString undoChange = "Não foi possível desfazer a alteração de identificação interrompida";
        const QString finishImport = "Não foi possível concluir a importação";
        const QString declaration = "DECLARACAO";

        // A refused read stops the search itself, which is still reported as a single unsettled
        // operation.
        QTest::newRow("search") << "1:999:2,2:1:1" << Access::Read << declaration
                                << "Não foi possível procurar operações interrompidas"
                                << "1:0:0";
        QTest::newRow("undo creation: import keys")
            << "1:999:2,2:1:1" << Access::Delete << "Chaves_TXT" << undoImport << "1:0:0";
        QTest::newRow("undo creation: removal")
            << "1:999:2,2:1:1" << Access::Delete << declaration << undoImport << "1:0:0";
        QTest::newRow("undo creation: un-marking")
            << "1:999:2,2:1:1" << Access::Update << declaration << undoImport << "1:0:0";
        QTest::newRow("undo change 7: removal")
            << "1:999:2,2:7:1" << Access::Delete << declaration << undoChange << "1:0:0";
        QTest::newRow("undo change 9: un-marking")
            << "1:999:2,2:9:1" << Access::Update << declaration << undoChange << "1:0:0";
        QTest::newRow("provisional import row: removal")
            << "4:3:4" << Access::Delete << declaration << undoImport << "";
        QTest::newRow("finish replacement: removal of the old")
            << "1:999:2,2:2:1" << Access::Delete << declaration << finishImport << "2:0:0";
        QTest::newRow("finish replacement: settling")
            << "1:999:2,2:2:1" << Access::Update << declaration << finishImport << "2:0:0";
        QTest::newRow("mark left behind: settling") << "1:999:5" << Access::Update << declaration
                                                    << "Não foi possível desfazer a substituição interrompida"
                                                    << "1:0:0";
    }
    void refusedStatementLeavesTheStepUndone() {
        QFETCH(QString, before);
        QFETCH(Access, access);
        QFETCH(QString, table);
        QFETCH(QString, untold);
        QFETCH(QString, after);
        test::TempDataFolder data;
        insertRows(data, before);
        const QString importKeysBefore = keysIn(data.database(), "Chaves_TXT");

        QList<RecoveredOperation> recovered;
        {
            // The refusal lasts only for this scope. struck() confirms the chosen statement was
            // actually reached, so a row cannot pass without ever hitting it.
            test::StatementRefusal refusal(data.database(), access, table);
            recovered = recoverInterruptedOperations(data.database());
            QVERIFY(refusal.struck());
        }
        // The failed step is the only report, and it is not settled and carries a Permission
        // failure. Every statement before it has been undone, so rows, import keys and sheet rows
        // are exactly as they were.
        QCOMPARE(recovered.size(), 1);
        QVERIFY2(recovered.first().text.startsWith(untold), qPrintable(recovered.first().text));
        QVERIFY(!recovered.first().settled());
        QCOMPARE(recovered.first().failure->failureKind(), FailureKind::Permission);
        QCOMPARE(remainingRows(data.database()), before);
        QCOMPARE(keysIn(data.database(), "Chaves_TXT"), importKeysBefore);
        QCOMPARE(keysIn(data.database(), "APURACAO_SIMPLES_04A"), keysIn(data.database(), "DECLARACAO"));

        // With the refusal gone, the next run must report at least one operation and settle each
        // one it reports.
        const QList<RecoveredOperation> next = recoverInterruptedOperations(data.database());
        QVERIFY(!next.isEmpty());
        QVERIFY(std::all_of(next.cbegin(), next.cend(),
                            [](const auto& operation) { return operation.settled(); }));
        QCOMPARE(remainingRows(data.database()), after);
        QCOMPARE(keysIn(data.database(), "APURACAO_SIMPLES_04A"), keysIn(data.database(), "DECLARACAO"));
    }

    // A step that fails leaves its own declarations alone, and the others are settled: the
    // stored declaration that an unfinished creation still names stays marked, not given back
    // beside it.
    void oneFailingStepLeavesTheOthersToBeSettled() {
        test::TempDataFolder data;
        insertRows(data, "1:999:2,2:1:1,5:999:77");
        QList<RecoveredOperation> recovered;
        {
            test::StatementRefusal refusal(data.database(), Access::Delete, "Chaves_TXT");
            // Reports follow key order: the step for rows 1 and 2 comes first and fails on its
            // import keys, then the mark on 5 is settled to 5:0:0.
            recovered = recoverInterruptedOperations(data.database());
        }
        QCOMPARE(recovered.size(), 2);
        QVERIFY(!recovered.at(0).settled());
        QVERIFY(recovered.at(1).settled());
        QCOMPARE(remainingRows(data.database()), QString("1:999:2,2:1:1,5:0:0"));
    }

    // An I/O error anywhere in the recovery, after which the store gives up the whole
    // transaction: each operation is settled whole or left as it was, and the next start
    // settles what is left. The error strikes later at each try, until none strikes.
    void interruptedRecoveryLeavesEachOperationWholeOrAsItWas() {
        // Each pair holds an operation's starting rows and the rows it settles to, where an empty
        // string means all its rows go. Keys rise from one pair to the next, so joining the
        // settled parts gives the ordered table "2:0:0,3:0:0,5:0:0".
        const QList<std::pair<QString, QString>> operations{
            {"1:999:2,2:2:1", "2:0:0"}, {"3:999:4,4:1:3", "3:0:0"}, {"5:999:77", "5:0:0"}, {"6:3:6", ""}};
        QStringList before;
        QStringList after;
        for (const auto& [was, settled] : operations) {
            before.append(was);
            if (!settled.isEmpty())
                after.append(settled);
        }
        test::TempDataFolder data;
        data.database().execute("PRAGMA synchronous = OFF"); // many short runs; no crash to survive
        int struck = 0;
        // steps goes 0 to 10 one at a time, then 12, 14, 16, 18, 20, 23 and so on, growing by a
        // tenth of itself. Early failure points are tried one by one and later ones more sparsely,
        // up to the cap.
        for (int steps = 0; steps < 100000; steps += 1 + steps / 10) {
            // The rows are rebuilt and committed before each try, outside the interruption, so
            // every try starts from the same state.
            Transaction reset(data.database());
            data.database().execute("DELETE FROM DECLARACAO");
            data.database().execute("DELETE FROM Chaves_TXT");
            insertRows(data, before.join(','));
            reset.commit();
            bool interrupted = false;
            {
                // The interruption strikes after the given number of store steps. struck() tells
                // whether the recovery got that far.
                test::StoreInterruption interruption(data.database(), steps);
                recoverInterruptedOperations(data.database());
                interrupted = interruption.struck();
            }
            const QString rows = remainingRows(data.database());
            // Wherever the failure fell, each operation's rows are either all as before or all
            // settled, never a mix of the two.
            for (const auto& [was, settled] : operations) {
                const QString now = rowsOfKeysIn(rows, was);
                QVERIFY2(now == was || now == settled, qPrintable(rows));
            }
            // A clean second run must then reach the fully settled table.
            recoverInterruptedOperations(data.database());
            QCOMPARE(remainingRows(data.database()), after.join(','));
            // Once a run finishes before the interruption strikes, any higher count would also
            // miss it, so the loop ends.
            if (!interrupted)
                break;
            ++struck;
        }
        // Requires the interruption to have struck at more than five points before a run got
        // through.
        QVERIFY(struck > 5);
    }
};

VORA_TEST_GUILESS_MAIN(TestStartupRecovery)
#include "tst_StartupRecovery.moc"
