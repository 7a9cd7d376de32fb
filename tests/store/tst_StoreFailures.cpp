/*
 * Provokes store faults one at a time: an interrupted read, a damaged index, a write to a
 * read-only file, a lock held by another connection and a full disk. Each case checks the
 * FailureKind carried by the DatabaseError that escapes. failureOf turns a step into that kind,
 * and declarationsRead walks the rows with nextRow, so a fault during iteration surfaces as an
 * exception rather than as a short count.
 */
#include "StoreFaults.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/Database.h"

#include <QFile>
#include <QTest>

using namespace vora;

// Real faults of the store reach the caller as failures named by their cause, and a read the
// store cut short is never taken for the end of the rows.
class TestStoreFailures : public QObject {
    Q_OBJECT

private:
    // Returns Application when the step completes without a DatabaseError, so a case whose fault
    // never happens fails on the comparison; any other exception type propagates.
    static FailureKind failureOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const DatabaseError& error) {
            return error.failureKind();
        }
        return FailureKind::Application;
    }

    static int declarationsRead(Database& database) {
        QSqlQuery rows = database.query("SELECT In_Declaracao FROM DECLARACAO");
        int count = 0;
        while (nextRow(rows))
            ++count;
        return count;
    }

private slots:
    void interruptedReadThrowsInsteadOfEndingTheRows() {
        test::TempDataFolder data;
        for (int i = 0; i < 50; ++i)
            data.insertDeclaration();
        // The full read succeeds before the interruption is installed, so the later failure can
        // only come from it.
        QCOMPARE(declarationsRead(data.database()), 50);
        test::StoreInterruption interruption(data.database(), 20);
        QCOMPARE(failureOf([&] { declarationsRead(data.database()); }), FailureKind::InputOutput);
        // Confirms that the interruption fired, not that the read failed for some other reason.
        QVERIFY(interruption.struck());
    }

    void damagedIndexIsReportedAsDamage() {
        test::TempDataFolder data;
        data.insertDeclaration();
        const QString path = data.folder().databasePath();
        // The connection is closed before the file is damaged, and a fresh Database reopens the
        // damaged file.
        data.database().close();
        QVERIFY(test::damageIndex(path, "DECLARACAO_CNPJ"));
        Database database;
        QVERIFY(database.open(path));
        QCOMPARE(failureOf([&] {
                     // INDEXED BY forces the query through the damaged index.
                     QSqlQuery rows = database.query(
                         "SELECT In_Declaracao FROM DECLARACAO INDEXED BY DECLARACAO_CNPJ WHERE Nu_CNPJ = ?",
                         {"12345678000195"});
                     while (nextRow(rows)) {
                     }
                 }),
                 FailureKind::EndOfFile);
    }

    void writeToReadOnlyDatabaseIsWriteProtection() {
        test::TempDataFolder data;
        Database viewer;
        QVERIFY(viewer.open(data.folder().databasePath(), Database::Access::ReadOnly));
        QVERIFY(viewer.isReadOnly());
        // Reading works on the read-only connection; only the delete must fail.
        QCOMPARE(declarationsRead(viewer), 0);
        QCOMPARE(failureOf([&] { viewer.execute("DELETE FROM DECLARACAO"); }), FailureKind::Permission);
    }

    void databaseHeldByAnotherProgramIsInUse() {
        test::TempDataFolder data;
        // The short busy timeout makes the insert give up quickly instead of waiting on the other
        // connection's exclusive lock.
        data.database().execute("PRAGMA busy_timeout = 100");
        Database other;
        QVERIFY(other.open(data.folder().databasePath()));
        other.execute("BEGIN EXCLUSIVE");
        QCOMPARE(failureOf([&] { data.insertDeclaration(); }), FailureKind::FileAlreadyOpen);
        // Releases the lock so the folder can be cleaned up.
        other.execute("ROLLBACK");
    }

    void fullDiskIsDiskFull() {
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        test::TempDataFolder data;
        const QString path = disk.path() + "/VORA2005.db";
        // The database is copied onto the small disk before the disk is filled.
        QVERIFY(QFile::copy(data.folder().databasePath(), path));
        Database database;
        QVERIFY(database.open(path));
        disk.fill();
        QCOMPARE(failureOf([&] {
                     // Each insert writes a 14-character string of one repeated digit; failureOf
                     // stops at the first error thrown.
                     for (int i = 0; i < 1000; ++i)
                         database.execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)",
                                          {QString(14, QChar(u'0' + i % 10))});
                 }),
                 FailureKind::DiskFull);
    }
};

VORA_TEST_GUILESS_MAIN(TestStoreFailures)
#include "tst_StoreFailures.moc"
