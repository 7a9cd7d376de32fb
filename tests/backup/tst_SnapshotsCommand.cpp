/*
 * Tests the snapshots command of the command-line program, each test against a fresh data folder
 * created by its own init. The SnapshotsFolder fixture owns a temporary directory and wraps runCli
 * so that every call targets that directory. Tests create declarations and take copies through the
 * CLI, then inspect the listing in JSON and tab-separated text, the restore action, and the status
 * and error text of refused or malformed calls. Restore is expected to copy the current state
 * first, and a refused restore must leave both the database and the copies folder unchanged.
 */
#include "BackupFixture.h"
#include "CliRun.h"
#include "TestMain.h"
#include "backup/AutomaticCopies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace vora;
using namespace vora::test;

namespace {

// Each instance runs init in its own temporary directory. A failure in init or in a helper aborts
// the run through qFatal instead of failing a single test.
struct SnapshotsFolder {
    QTemporaryDir dir;

    SnapshotsFolder() {
        if (runCli(dir.path(), {"init"}).status != 0)
            qFatal("init failed");
    }
    CliRun cli(const QStringList& arguments) const { return runCli(dir.path(), arguments); }
    // The folder that holds automatic copies, as the data folder reports it; it need not exist
    // yet.
    QString copies() const { return DataFolder(dir.path()).automaticCopiesFolder(); }
    QString newDeclaration(const QString& cnpj) const {
        const CliRun made = cli({"new", "--cnpj", cnpj, "--year", "2004", "--enquadramento", "1"});
        if (made.status != 0)
            qFatal("new failed: %s", qPrintable(made.err));
        return made.out.trimmed();
    }
    QString take() const {
        // The trimmed output of take is the new copy's name as the listing shows it.
        const CliRun taken = cli({"snapshots", "take"});
        if (taken.status != 0)
            qFatal("snapshots take failed: %s", qPrintable(taken.err));
        return taken.out.trimmed();
    }
    // Only plain files of the copies folder, sorted by name, are returned; this shows that a
    // refused restore adds or removes none.
    QStringList files() const { return QDir(copies()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

class TestSnapshotsCommand : public QObject {
    Q_OBJECT

private slots:
    void listsTheCopiesNewestFirst() {
        SnapshotsFolder folder;
        // The first copy is taken before any declaration exists and the second after one is added,
        // so their declaration counts are 0 and 1.
        const QString first = folder.take();
        folder.newDeclaration("11222333000181");
        const QString second = folder.take();
        QVERIFY(first != second);

        const CliRun listed = folder.cli({"snapshots", "--json"});
        QCOMPARE(listed.status, 0);
        const QJsonArray array = listed.json().array();
        QCOMPARE(array.size(), 2);
        QList<int> declarations;
        for (const QJsonValue& value : array) {
            const QJsonObject copy = value.toObject();
            // QJsonObject returns its keys sorted, so this requires exactly these four fields and
            // no others.
            QCOMPARE(copy.keys(), (QStringList{"bytes", "declarations", "name", "taken_at"}));
            const std::optional<AutomaticCopyName> name = AutomaticCopyName::parse(copy["name"].toString());
            QVERIFY(name);
            const QDateTime takenAt = QDateTime::fromString(copy["taken_at"].toString(), Qt::ISODate);
            QVERIFY2(takenAt.isValid(), qPrintable(copy["taken_at"].toString()));
            // taken_at must match the time AutomaticCopyName parses from the copy's name, and
            // bytes must match the size of the file on disk.
            QCOMPARE(takenAt, name->takenAt());
            QCOMPARE(copy["bytes"].toInteger(),
                     QFileInfo(QDir(folder.copies()).filePath(name->text())).size());
            declarations.append(copy["declarations"].toInt());
        }
        QCOMPARE(array.at(0)["name"].toString(), second);
        // Newest first: the copy with one declaration comes before the empty one.
        QCOMPARE(declarations, (QList<int>{1, 0}));

        const QStringList lines = folder.cli({"snapshots"}).out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // Plain output is one line per copy with four tab-separated fields, name first and
        // declaration count last.
        const QStringList fields = lines.at(0).split('\t');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.at(0), second);
        QCOMPARE(fields.at(3), QString("1"));
    }

    // The copy taken first holds the state the restore replaces: the restore can be undone.
    void restorePutsTheOldStateBackAfterCopyingTheCurrentOne() {
        SnapshotsFolder folder;
        folder.newDeclaration("11222333000181");
        // old holds one declaration, and listedThen and listedNow capture the listings with one
        // and with two declarations.
        const QString old = folder.take();
        const QString listedThen = folder.cli({"list"}).out;
        folder.newDeclaration("44555666000181");
        const QString listedNow = folder.cli({"list"}).out;

        const CliRun restore = folder.cli({"snapshots", "restore", old});
        QVERIFY2(restore.status == 0, qPrintable(restore.err));
        // A successful restore writes nothing to standard output.
        QVERIFY(restore.out.isEmpty());
        QCOMPARE(folder.cli({"list"}).out, listedThen);

        const QJsonArray copies = folder.cli({"snapshots", "--json"}).json().array();
        QCOMPARE(copies.size(), 2);
        const QString current = copies.at(0)["name"].toString();
        QVERIFY(current != old);
        // The restore copied the state it replaced, with both declarations, and that copy is now
        // the newest; restoring it brings back the later listing.
        QCOMPARE(copies.at(0)["declarations"].toInt(), 2);
        QCOMPARE(folder.cli({"snapshots", "restore", current}).status, 0);
        QCOMPARE(folder.cli({"list"}).out, listedNow);
        // No entry whose name contains .parcial- may remain in the data folder after the restores.
        QVERIFY(!QDir(folder.dir.path()).entryList().join(' ').contains(".parcial-"));
    }

    // Only a name as listed is taken: no text leads to a file outside the folder, and nothing
    // changes when a name is refused.
    void restoreTakesNothingButAListedName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Status 1 is for text not shaped like a copy name, including a relative path or a full
        // path. Status 2 is for a well-formed name that is not listed or whose file is damaged.
        QTest::newRow("the database itself")
            << "../VORA2005.db" << 1 << "não é o nome de uma cópia automática";
        QTest::newRow("a path to a listed copy") << "COPY" << 1 << "não é o nome de uma cópia automática";
        QTest::newRow("a name not listed")
            << "VORA2005-20200101-000000.db" << 2
            << "Não há cópia automática com o nome VORA2005-20200101-000000.db";
        QTest::newRow("a damaged copy") << "VORA2005-20200102-000000.db" << 2 << "está danificada";
    }
    void restoreTakesNothingButAListedName() {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, message);
        SnapshotsFolder folder;
        folder.newDeclaration("11222333000181");
        const QString copy = folder.take();
        // A file with a valid copy name whose content is not a usable database.
        writeAll(QDir(folder.copies()).filePath("VORA2005-20200102-000000.db"), "SQLite format 3 e lixo");
        if (name == "COPY")
            name = QDir(folder.copies()).filePath(copy);
        // The database bytes and the file list are captured first, so the test can prove the
        // refused restore changed neither.
        const QByteArray database = readAll(DataFolder(folder.dir.path()).databasePath());
        const QStringList files = folder.files();

        const CliRun restore = folder.cli({"snapshots", "restore", name});
        QCOMPARE(restore.status, status);
        QVERIFY2(restore.err.contains(message), qPrintable(restore.err));
        QCOMPARE(readAll(DataFolder(folder.dir.path()).databasePath()), database);
        QCOMPARE(folder.files(), files);
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("restore without a name") << QStringList{"snapshots", "restore"};
        QTest::newRow("restore of two names") << QStringList{"snapshots", "restore", "a", "b"};
        QTest::newRow("take with json") << QStringList{"snapshots", "take", "--json"};
        QTest::newRow("unknown action") << QStringList{"snapshots", "apagar"};
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        SnapshotsFolder folder;
        const CliRun run = folder.cli(arguments);
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains("uso: snapshots"));
        // A usage error must not create the copies folder, and init alone does not create it
        // either.
        QVERIFY(!QFileInfo::exists(folder.copies()));
    }
};

VORA_TEST_GUILESS_MAIN(TestSnapshotsCommand)
#include "tst_SnapshotsCommand.moc"
