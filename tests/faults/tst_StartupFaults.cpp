/*
 * Runs the command-line program on a fresh temporary data folder after planting one fault before
 * it starts: a stale or live lock file, a lock held by an InstanceLock in this process, a full
 * small disk, a damaged index, an interrupted new declaration, a read-only mount, or an exclusive
 * transaction held by another connection. Folder runs commands in this process through
 * test::runCli and reads results back through `show --json`, the log file or the database size.
 * CliProcess starts the program as a separate process, so that this process's event loop can keep
 * running and release its lock on a timer. Cases that need a SmallDisk are skipped when it cannot
 * be mounted.
 */
#include "CliRun.h"
#include "ExitStatus.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "shell/DatabaseMaintenance.h"
#include "shell/InstanceLock.h"
#include "store/DataFolder.h"
#include "store/Database.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <sys/mount.h>

using namespace vora;

namespace {

struct Run : test::CliRun {
    Run(test::CliRun run)
        : CliRun(std::move(run)) {}
    // Item 03 (total revenue) of December in sheet 04A, as `show --json` gives it.
    QString decemberRevenue() const {
        // Any key missing along the path gives an empty object and, at the end, an empty string,
        // so a run without the month compares as "" instead of failing here.
        const QJsonObject sheets = json().object().value("sheets").toObject();
        return sheets.value("04A").toObject().value("12").toObject().value("03").toString();
    }
};

// A data folder as the user meets it through the command line, run in this process.
struct Folder {
    QString path;

    // Each path helper builds a fresh DataFolder from path, so the lock, database and log paths
    // always follow the folder being tested.
    DataFolder folder() const { return DataFolder(path); }
    QString databasePath() const { return folder().databasePath(); }
    QString lockPath() const { return folder().lockPath(); }

    Run cli(const QStringList& arguments) const { return test::runCli(path, arguments); }

    // A declaration made as the user makes one, with December's revenue typed into 04A.
    QString storeDeclaration(const QString& decemberRevenue) const {
        const Run made = cli({"new", "--cnpj", "11222333000181", "--year", "2004", "--enquadramento", "1"});
        // qFatal ends the whole test binary, not only the current case.
        if (made.status != cli::Success)
            qFatal("new failed: %s", qPrintable(made.err));
        // `new` prints the declaration key on standard output; trimming drops the newline so the
        // key can be passed back as an argument.
        const QString key = made.out.trimmed();
        // Month "12" of item 3 in sheet 04A takes the value in the user's format: "50.000,00"
        // typed here is read back by `show --json` as "50000.00".
        if (cli({"set", key, "04A", "3", "12", decemberRevenue}).status != cli::Success)
            qFatal("set failed");
        return key;
    }

    QString december(const QString& key) const { return cli({"show", key, "--json"}).decemberRevenue(); }

    QString log() const {
        QFile log(folder().logPath());
        // An unreadable or missing log gives an empty string, so a later contains() check fails
        // instead of stopping the case.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

// The command line as another program, for what needs two processes (a lock held by this one).
struct CliProcess {
    QProcess process;
    QElapsedTimer clock;

    void start(const QStringList& arguments) {
        // The clock starts before the launch, so elapsed() covers the whole run, including any
        // wait for the lock.
        clock.start();
        process.start(VORA_CLI_PATH, arguments);
        QVERIFY(process.waitForStarted());
    }
    // Waits for the end while this process's events (timers) still run.
    bool finish(int timeoutMs) {
        // The spy exists before the state is checked, so an end that comes between the check and
        // the wait is still counted; wait() runs this process's event loop, which lets the
        // singleShot timer release the lock.
        QSignalSpy finished(&process, &QProcess::finished);
        return process.state() == QProcess::NotRunning || finished.wait(timeoutMs);
    }
};

void writeLockFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // QVERIFY in a void helper returns only from the helper, so a failure here is recorded while
    // the calling case goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // Left by a crash some time ago.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

qint64 pidOfAFinishedProgram() {
    QProcess program;
    // The pid of a `true` that has already exited, so the lock names a process with no living
    // owner; 0 if it could not start.
    program.start("true", {});
    if (!program.waitForStarted())
        return 0;
    const qint64 pid = program.processId();
    program.waitForFinished();
    return pid;
}

bool remount(const QString& path, unsigned long flags) {
    // MS_REMOUNT changes the flags of the existing tmpfs mount in place: MS_RDONLY makes it
    // read-only, and 0 makes it writable again.
    return ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", MS_REMOUNT | flags, nullptr) == 0;
}

QByteArray lockContent(qint64 pid, const QString& program) {
    // One field per line, each ending in a newline: the pid, the program name, then this machine's
    // host name.
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n';
}

// Ends in a space, so every comparison trims it first.
const QString kAlreadyOpen = "Já existe uma seção aberta para o aplicativo. ";

} // namespace

// Faults met between launch and the first command: the lock file, the state of the database
// file, the room on its disk and who else holds it. Each case checks what the user is told and
// what the data folder holds afterwards.
class TestStartupFaults : public QObject {
    Q_OBJECT

private slots:
    void staleLockIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("left empty by a crash") << QByteArray();
        QTest::newRow("garbled by a crash") << QByteArray("\xff\xfe\x01 lixo\n");
        QTest::newRow("of a program that died") << lockContent(pidOfAFinishedProgram(), "vora2005-cli");
    }
    void staleLockIsTakenOver() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        writeLockFile(folder.lockPath(), content);

        const Run list = folder.cli({"list"});
        QCOMPARE(list.status, int(cli::Success));
        QVERIFY2(list.err.isEmpty(), qPrintable(list.err));
        // The lock is taken over during the run and removed when the program ends, so no file
        // remains.
        QVERIFY(!QFileInfo::exists(folder.lockPath())); // taken over, then let go at the end
    }

    void lockOfALiveProgramIsRespected() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        QProcess other;
        // `sleep` gives a pid that stays alive for 30 seconds, and the lock names it as the
        // holder.
        other.start("sleep", {"30"});
        QVERIFY(other.waitForStarted());
        const QByteArray held = lockContent(other.processId(), "sleep");
        writeLockFile(folder.lockPath(), held);

        const Run list = folder.cli({"list"});
        QCOMPARE(list.status, int(cli::Failed));
        QCOMPARE(list.err.trimmed(), kAlreadyOpen.trimmed());
        QFile lock(folder.lockPath());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        // A refused start leaves the other program's lock byte for byte as it was.
        QCOMPARE(lock.readAll(), held);
        other.kill();
        other.waitForFinished();
    }

    // --wait lets a batch job wait for the program that holds the data folder.
    void waitForTheProgramThatHoldsTheFolder_data() {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("waitSeconds");
        QTest::addColumn<int>("status");
        // Released after 1 s with a 20 s wait: the command runs. Held for 60 s with a 1 s wait: it
        // gives up with the "already open" message.
        QTest::newRow("let go within the wait") << 1000 << 20 << int(cli::Success);
        QTest::newRow("held past the wait") << 60000 << 1 << int(cli::Failed);
    }
    void waitForTheProgramThatHoldsTheFolder() {
        QFETCH(int, heldMs);
        QFETCH(int, waitSeconds);
        QFETCH(int, status);
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        // Held in an optional so that the timer can destroy the lock with reset() while the other
        // process is waiting.
        std::optional<InstanceLock> running(std::in_place, folder.lockPath());
        QCOMPARE(running->acquire(), InstanceLock::Result::Acquired);
        QTimer::singleShot(heldMs, [&running] { running.reset(); });

        CliProcess waiting;
        waiting.start({"--data-dir", folder.path, "--wait", QString::number(waitSeconds), "list"});
        // The 30 s bound is above both expected ends, which come after about 1 s in either row.
        QVERIFY(waiting.finish(30000));
        QCOMPARE(waiting.process.exitCode(), status);
        // Both rows give at least 1000 ms: min(1000, 20000) and min(60000, 1000).
        QVERIFY(waiting.clock.elapsed() >= std::min(heldMs, waitSeconds * 1000));
        const QString err = QString::fromUtf8(waiting.process.readAllStandardError());
        // The message is printed only when the wait ends in failure.
        QCOMPARE(err.contains(kAlreadyOpen.trimmed()), status == cli::Failed);
    }

    void fullDiskUnderTheLockFileSaysSo() {
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        // Filled after init, so the database exists and only the new lock file lacks room.
        disk.fill();

        const Run list = folder.cli({"list"});
        QCOMPARE(list.status, int(cli::Failed));
        QVERIFY2(list.err.startsWith("990061: Disco cheio. Libere espaço ou utilize outra unidade."),
                 qPrintable(list.err));
        QVERIFY(!list.err.contains(kAlreadyOpen.trimmed()));
        // A lock that could not be written is not left behind, so the next start after release()
        // runs normally.
        QVERIFY(!QFileInfo::exists(folder.lockPath()));

        disk.release();
        QCOMPARE(folder.cli({"list"}).status, int(cli::Success));
    }

    // With one damaged index, December's revenue was read as missing and saved as 0,00; the
    // start now rebuilds the index from its table before any command reads through it.
    void damagedIndexIsMendedAtTheStartAndTheDataKept() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        const QString key = folder.storeDeclaration("50.000,00");
        // Damages the primary-key index of the 04A table, through which December's revenue is
        // read.
        QVERIFY(test::damageIndex(folder.databasePath(),
                                  test::primaryKeyIndexOf(folder.databasePath(), "APURACAO_SIMPLES_04A")));

        const Run shown = folder.cli({"show", key, "--json"});
        QCOMPARE(shown.status, int(cli::Success));
        QVERIFY2(shown.err.isEmpty(), qPrintable(shown.err));
        QCOMPARE(shown.decemberRevenue(), QString("50000.00"));
        // The log gives the index by its SQLite name; the init output on the user's screen names
        // it as the key of the table.
        QVERIFY(folder.log().contains("Índices reconstruídos: sqlite_autoindex_APURACAO_SIMPLES_04A_1"));
        // Recompute reads every month back through the rebuilt index; December keeps 50000.00
        // instead of becoming 0,00.
        QCOMPARE(folder.cli({"recompute", key}).status, int(cli::Success));
        QCOMPARE(folder.december(key), QString("50000.00"));
    }

    // A start that mended the database or settled an interrupted operation says so, one line
    // each after the first; one that found nothing to mend says nothing more.
    void initTellsWhatTheStartMended() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        folder.storeDeclaration("50.000,00");
        const Run made =
            folder.cli({"new", "--cnpj", "11444777000161", "--year", "2004", "--enquadramento", "1"});
        QCOMPARE(made.status, int(cli::Success));
        const QString interrupted = made.out.trimmed();
        {
            // Scoped so that this connection is closed before the command line opens the file.
            Database database;
            QVERIFY(database.open(folder.databasePath()));
            // In_Operacao = 1 marks the second declaration as a creation still in progress, which
            // the next start settles by removing it.
            database.execute("UPDATE DECLARACAO SET In_Operacao = 1 WHERE In_Declaracao = ?", {interrupted});
        }
        QVERIFY(test::damageIndex(folder.databasePath(),
                                  test::primaryKeyIndexOf(folder.databasePath(), "APURACAO_SIMPLES_04A")));

        const Run init = folder.cli({"init"});
        QCOMPARE(init.status, int(cli::Success));
        QVERIFY2(init.err.isEmpty(), qPrintable(init.err));
        const QStringList lines = init.out.split('\n', Qt::SkipEmptyParts);
        // One line for the check, one for the rebuilt index and one for the removed declaration,
        // in that order.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith("Banco de dados verificado: "));
        QCOMPARE(lines.at(1), QString("Índices reconstruídos: chave de APURACAO_SIMPLES_04A"));
        QCOMPARE(lines.at(2), QString("Nova declaração interrompida removida: 11.444.777/0001-61"));
        // Only the first declaration is left to list.
        QCOMPARE(folder.cli({"list"}).out.count('\n'), 1);

        const Run again = folder.cli({"init"});
        // A second start finds nothing to mend and prints only the check line.
        QCOMPARE(again.out.count('\n'), 1);
    }

    void compactionWithoutRoomIsSkipped() {
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        {
            Database database;
            QVERIFY(database.open(folder.databasePath()));
            Transaction transaction(database);
            // 3000 rows of 500 characters, about 1.5 MB, are committed and then deleted, so the
            // file keeps free pages that compaction could give back.
            for (int i = 0; i < 3000; ++i)
                database.execute("INSERT INTO ERRO_PENDENCIA (No_Mensagem) VALUES (?)", {QString(500, 'x')});
            transaction.commit();
            database.execute("DELETE FROM ERRO_PENDENCIA");
        }
        const qint64 size = QFileInfo(folder.databasePath()).size();
        // Room for the lock file and the log, none for a copy of the database.
        QFile spare(disk.path() + "/reserva");
        QVERIFY(spare.open(QIODevice::WriteOnly));
        spare.write(QByteArray(128 * 1024, '\0'));
        spare.close();
        disk.fill();
        QVERIFY(spare.remove());

        const Run list = folder.cli({"list"});
        QCOMPARE(list.status, int(cli::Success));
        QVERIFY2(list.err.isEmpty(), qPrintable(list.err));
        // An unchanged size shows that compaction was skipped and the file was not touched.
        QCOMPARE(QFileInfo(folder.databasePath()).size(), size);
        QVERIFY(folder.log().contains("Compactação do banco de dados não realizada"));

        disk.release();
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        // With room again, the start compacts the file below half of its earlier size.
        QVERIFY(QFileInfo(folder.databasePath()).size() < size / 2);
    }

    void databaseHeldByAnotherProgramIsInUse() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        Database other;
        QVERIFY(other.open(folder.databasePath()));
        // An exclusive transaction on a second connection locks the file until the ROLLBACK below.
        other.execute("BEGIN EXCLUSIVE");

        const Run list = folder.cli({"list"});
        QCOMPARE(list.status, int(cli::Failed));
        QCOMPARE(list.err.trimmed(), QString("990055: O arquivo já está aberto. Feche-o e tente novamente."));
        other.execute("ROLLBACK");
        QCOMPARE(folder.cli({"list"}).status, int(cli::Success));
    }

    // A database on a disk mounted read-only (the system refuses even root there): the reading
    // commands work, the writing ones are refused by name before they start.
    void readOnlyDatabaseOpensForViewing() {
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QCOMPARE(folder.cli({"init"}).status, int(cli::Success));
        const QString key = folder.storeDeclaration("7.000,00");
        const QString shownBefore = folder.cli({"show", key, "--json"}).out;
        // accessFor is checked before and after the remount, showing that it follows the file
        // system and not the file's permissions.
        QCOMPARE(DatabaseMaintenance::accessFor(folder.databasePath()), Database::Access::ReadWrite);
        QVERIFY(remount(disk.path(), MS_RDONLY));
        QCOMPARE(DatabaseMaintenance::accessFor(folder.databasePath()), Database::Access::ReadOnly);

        const Run init = folder.cli({"init"});
        QCOMPARE(init.status, int(cli::Success));
        QVERIFY(init.out.startsWith("Banco de dados verificado (somente leitura): "));
        const Run list = folder.cli({"list"});
        QCOMPARE(list.status, int(cli::Success));
        // A list line holds the key, a tab, and the CNPJ in its formatted form.
        QVERIFY(list.out.startsWith(key + "\t11.222.333/0001-81\t"));
        const Run show = folder.cli({"show", key, "--json"});
        QCOMPARE(show.status, int(cli::Success));
        QCOMPARE(show.out, shownBefore);

        const QList<QStringList> writing{
            {"set", key, "04A", "3", "12", "1,00"},
            {"new", "--cnpj", "11444777000161", "--year", "2004", "--enquadramento", "1"},
            {"rows", key, "06", "add", "Nu_CPF=98765432100"},
        };
        for (const QStringList& command : writing) {
            const Run refused = folder.cli(command);
            QCOMPARE(refused.status, int(cli::Failed));
            // The refusal names the command it blocked, taken from the first argument.
            QVERIFY2(refused.err.startsWith(QString("O comando %1 não foi executado: ").arg(command.first())),
                     qPrintable(refused.err));
            QVERIFY(refused.err.contains("protegido contra gravação"));
        }
        QVERIFY(remount(disk.path(), 0));
        // After the disk is writable again, the refused writes have left the declaration unchanged
        // and no new one exists.
        QCOMPARE(folder.cli({"show", key, "--json"}).out, shownBefore);
        QCOMPARE(folder.cli({"list"}).out.count('\n'), 1);
    }
};

VORA_TEST_MAIN(TestStartupFaults)
#include "tst_StartupFaults.moc"
