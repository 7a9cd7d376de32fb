#include "StoreFaults.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/Database.h"

#include <QTest>
#include <functional>

using namespace vora;

namespace {

// Marks rows by their CNPJ: the letter of the step that wrote them, so that what is stored
// afterwards reads as the steps that stayed.
void write(const Database& database, char step, int rows = 1) {
    for (int i = 0; i < rows; ++i)
        database.execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)", {QString(14, QLatin1Char(step))});
}

QString storedSteps(const Database& database) {
    return database
        .scalar("SELECT COALESCE(GROUP_CONCAT(step, ''), '') FROM "
                "(SELECT DISTINCT substr(Nu_CNPJ, 1, 1) AS step FROM DECLARACAO ORDER BY step)")
        .toString();
}

bool throwsDatabaseError(const std::function<void()>& step) {
    try {
        step();
    } catch (const DatabaseError&) {
        return true;
    }
    return false;
}

} // namespace

class TestTransaction : public QObject {
    Q_OBJECT

private slots:
    // What a part of a transaction leaves depends on how it and the transaction around it end.
    void partsEndWithTheirTransaction_data() {
        QTest::addColumn<bool>("partCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QString>("stored");
        QTest::newRow("both commit") << true << true << "ABC";
        QTest::newRow("part rolled back, outer commits") << false << true << "AC";
        QTest::newRow("part commits, outer rolled back") << true << false << "";
        QTest::newRow("both rolled back") << false << false << "";
    }
    void partsEndWithTheirTransaction() {
        QFETCH(bool, partCommits);
        QFETCH(bool, outerCommits);
        QFETCH(QString, stored);
        test::TempDataFolder data;
        const Database& database = data.database();
        {
            Transaction outer(database);
            write(database, 'A');
            {
                Transaction part(database);
                write(database, 'B');
                if (partCommits)
                    part.commit();
            }
            write(database, 'C');
            if (outerCommits)
                outer.commit();
        }
        QVERIFY(!database.inTransaction());
        QVERIFY(!database.inOpenTransaction());
        QCOMPARE(storedSteps(database), stored);
    }

    // A part of a part undoes only its own work; committing the outer one keeps the rest.
    void partsNestAtAnyDepth() {
        test::TempDataFolder data;
        const Database& database = data.database();
        {
            Transaction outer(database);
            write(database, 'A');
            {
                Transaction part(database);
                write(database, 'B');
                {
                    Transaction inner(database);
                    write(database, 'C');
                }
                {
                    Transaction inner(database);
                    write(database, 'D');
                    inner.commit();
                }
                part.commit();
            }
            outer.commit();
        }
        QCOMPARE(storedSteps(database), QString("ABD"));
    }

    // Wherever the store cuts a part short, the outer transaction goes on without that part's
    // work, or it is lost whole: its later statements and its commit fail and nothing of it is
    // stored. The part's work is never kept without the rest, nor the rest without its end.
    void aPartCutShortNeverLeavesHalfAWrite_data() {
        QTest::addColumn<bool>("rollbackCutToo");
        QTest::newRow("the part's rollback runs") << false;
        QTest::newRow("the part's rollback is cut too") << true;
    }
    void aPartCutShortNeverLeavesHalfAWrite() {
        QFETCH(bool, rollbackCutToo);
        QSet<QString> outcomes;
        for (int steps = 0; steps < 3000; steps += 1 + steps / 8) {
            test::TempDataFolder data;
            const Database& database = data.database();
            bool partFailed = false;
            bool outerFailed = false;
            {
                Transaction outer(database);
                write(database, 'A');
                partFailed = throwsDatabaseError([&] {
                    std::optional<test::StoreInterruption> cutWithRollback;
                    if (rollbackCutToo)
                        cutWithRollback.emplace(database, steps);
                    Transaction part(database);
                    std::optional<test::StoreInterruption> cutWhileWriting;
                    if (!rollbackCutToo)
                        cutWhileWriting.emplace(database, steps);
                    write(database, 'B', 20);
                    database.scalar("SELECT COUNT(*) FROM DECLARACAO");
                    cutWhileWriting.reset();
                    part.commit();
                });
                outerFailed = throwsDatabaseError([&] {
                    write(database, 'C');
                    outer.commit();
                });
            }
            const QString stored = storedSteps(database);
            const QString expected = outerFailed ? QString() : partFailed ? QString("AC") : QString("ABC");
            QVERIFY2(stored == expected, qPrintable(QString("%1 steps: %2").arg(steps).arg(stored)));
            QVERIFY(!database.inTransaction());
            if (!partFailed)
                QCOMPARE(database.scalar("SELECT COUNT(*) FROM DECLARACAO").toInt(), 22);
            outcomes.insert(expected);
        }
        QVERIFY2(outcomes.contains("ABC") && outcomes.size() > 1, qPrintable(outcomes.values().join(' ')));
    }

    // A failure the caller swallowed may have taken the transaction with it: committing then
    // fails instead of passing for a commit of what was written before.
    void commitAfterTheStoreRolledBackFails() {
        test::TempDataFolder data;
        const Database& database = data.database();
        {
            Transaction transaction(database);
            write(database, 'A');
            database.execute("ROLLBACK"); // as the store does on an interrupted write
            QVERIFY(throwsDatabaseError([&] { write(database, 'B'); }));
            QVERIFY(throwsDatabaseError([&] { transaction.commit(); }));
        }
        QCOMPARE(storedSteps(database), QString());
    }
};

VORA_TEST_GUILESS_MAIN(TestTransaction)
#include "tst_Transaction.moc"
