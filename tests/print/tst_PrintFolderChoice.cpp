/*
 * Tests PrintFolderChoice against a real store opened by test::OpenedDeclaration. MontaGridPastas
 * builds the TabImpress rows for one declaration key and returns its folders. Verifica_Selecao
 * marks the chosen folder positions and returns their names. clearMarks and clear remove marks or
 * rows. The helpers read TabImpress directly, so each check looks at what was stored and not only
 * at what the class returns. The last test interrupts the store part-way through a build to show
 * that a build writes all of its rows or none of them.
 */
#include "OpenedDeclaration.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "print/PrintFolderChoice.h"

#include <QTest>

using namespace vora;

namespace {

// Expected result of MontaGridPastas: a position number and a name for each folder, in ascending
// position order.
const QList<PrintFolder> kFolders{{1, "Cadastro"}, {4, "Simples"}, {5, "Informações"}};

// Counts the TabImpress rows of one declaration key, read straight from the store and not through
// the class under test.
int rowCount(const Database& database, int key) {
    return database.scalar("SELECT COUNT(*) FROM TabImpress WHERE DeclaSelec = ?", {key}).toInt();
}

// Returns the marked positions sorted by Nu_Pasta, so a comparison does not depend on the order
// the marks were set.
QList<int> markedPositions(const Database& database, int key) {
    QSqlQuery rows = database.query(
        "SELECT Nu_Pasta FROM TabImpress WHERE DeclaSelec = ? AND In_Selec = 1 ORDER BY Nu_Pasta", {key});
    QList<int> positions;
    while (nextRow(rows))
        positions.append(rows.value(0).toInt());
    return positions;
}

} // namespace

class TestPrintFolderChoice : public QObject {
    Q_OBJECT

private slots:
    void foldersComeInOrderAtTheirFirstSheet() {
        test::OpenedDeclaration opened;
        QCOMPARE(PrintFolderChoice(opened.session).MontaGridPastas(opened.key), kFolders);
        // One row for each of the three folders in kFolders.
        QCOMPARE(rowCount(opened.session.database(), opened.key), 3);
    }

    void rowsAreMadeOnlyTheFirstTime() {
        test::OpenedDeclaration opened;
        PrintFolderChoice choice(opened.session);
        choice.MontaGridPastas(opened.key);
        // Marking position 4 before the second call lets the test tell rows that were kept from
        // rows that were made again.
        choice.Verifica_Selecao(opened.key, {4});

        QCOMPARE(choice.MontaGridPastas(opened.key), kFolders);
        QCOMPARE(rowCount(opened.session.database(), opened.key), 3);
        // The rows kept are the same rows: the mark set on them is still there.
        QCOMPARE(markedPositions(opened.session.database(), opened.key), QList<int>{4});
    }

    void aDeclarationNotStoredHasNoFolders() {
        test::OpenedDeclaration opened;
        // Adding 100 gives a key with no stored declaration: the result is empty and no row is
        // written for it.
        QVERIFY(PrintFolderChoice(opened.session).MontaGridPastas(opened.key + 100).isEmpty());
        QCOMPARE(opened.session.database().scalar("SELECT COUNT(*) FROM TabImpress").toInt(), 0);
    }

    void theChosenFoldersComeInFolderOrder_data() {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QStringList>("names");
        // Each row gives the choice out of order, and the names still come back in folder order;
        // for example {5, 1} gives Cadastro, then Informações.
        QTest::newRow("last first") << QList<int>{5, 1} << QStringList{"Cadastro", "Informações"};
        QTest::newRow("one") << QList<int>{4} << QStringList{"Simples"};
        QTest::newRow("all backwards")
            << QList<int>{5, 4, 1} << QStringList{"Cadastro", "Simples", "Informações"};
    }
    void theChosenFoldersComeInFolderOrder() {
        QFETCH(QList<int>, chosen);
        QFETCH(QStringList, names);
        test::OpenedDeclaration opened;
        PrintFolderChoice choice(opened.session);
        choice.MontaGridPastas(opened.key);
        QCOMPARE(choice.Verifica_Selecao(opened.key, chosen), names);
    }

    void marksGoAfterThePrintingAndOnlyForThatDeclaration() {
        test::OpenedDeclaration opened;
        // A second declaration keeps its own rows in the same table, which checks that clearMarks
        // touches only one key.
        const int other = opened.data.insertDeclaration({{"Nu_CNPJ", "11222333000181"}});
        PrintFolderChoice choice(opened.session);
        choice.MontaGridPastas(opened.key);
        choice.MontaGridPastas(other);
        choice.Verifica_Selecao(opened.key, {1, 5});
        choice.Verifica_Selecao(other, {4});

        choice.clearMarks(opened.key);

        QCOMPARE(markedPositions(opened.session.database(), opened.key), QList<int>{});
        QCOMPARE(markedPositions(opened.session.database(), other), QList<int>{4});
        // Marks left by an earlier printing of the declaration are not taken for a new choice.
        QCOMPARE(choice.Verifica_Selecao(opened.key, {4}), QStringList{"Simples"});
    }

    void clearingForgetsEveryDeclaration() {
        test::OpenedDeclaration opened;
        const int other = opened.data.insertDeclaration({{"Nu_CNPJ", "11222333000181"}});
        PrintFolderChoice choice(opened.session);
        choice.MontaGridPastas(opened.key);
        choice.MontaGridPastas(other);

        // clear takes no key, and afterwards the table holds no rows for either declaration.
        choice.clear();

        QCOMPARE(opened.session.database().scalar("SELECT COUNT(*) FROM TabImpress").toInt(), 0);
    }

    // A store that fails half-way through making the rows leaves none of them, so the next
    // showing makes them all.
    void aCutShortBuildLeavesNoRows() {
        test::OpenedDeclaration opened;
        int struck = 0;
        // Each round gives StoreInterruption a different step count (1, 8, 15 and so on up to 393,
        // 57 rounds), so the failure hits the build at different points.
        for (int steps = 1; steps < 400; steps += 7) {
            bool interrupted = false;
            {
                test::StoreInterruption interruption(opened.session.database(), steps);
                // The DatabaseError is swallowed because the test only judges what the store holds
                // afterwards.
                try {
                    PrintFolderChoice(opened.session).MontaGridPastas(opened.key);
                } catch (const DatabaseError&) {
                }
                // struck() is read while the interruption is still in scope; the block then ends
                // it, so the checks below run on a working store.
                interrupted = interruption.struck();
            }
            if (interrupted) {
                ++struck;
                const int rows = rowCount(opened.session.database(), opened.key);
                // Either no rows or all three, never a partial set; the failing count is printed.
                QVERIFY2(rows == 0 || rows == 3, qPrintable(QString::number(rows)));
            }
            // After any round, a fresh build must give the full list, and clear resets the store
            // for the next round.
            QCOMPARE(PrintFolderChoice(opened.session).MontaGridPastas(opened.key), kFolders);
            PrintFolderChoice(opened.session).clear();
        }
        // At least one step count must really have interrupted a build, or the loop proved
        // nothing.
        QVERIFY(struck > 0);
    }
};

VORA_TEST_MAIN(TestPrintFolderChoice)
#include "tst_PrintFolderChoice.moc"
