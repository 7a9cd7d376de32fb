#include "BackupFixture.h"
#include "CliRun.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "backup/AutomaticCopies.h"
#include "shell/InstanceLock.h"
#include "store/DataFolder.h"

#include <QProcess>
#include <QTest>
#include <sys/mount.h>

using namespace vora;
using namespace vora::test;

namespace {

const QString kAlreadyOpen = QStringLiteral("Já existe uma seção aberta para o aplicativo.");
const QString kGoesOn = QStringLiteral("O programa continua sem esta cópia.");

bool remount(const QString& path, unsigned long flags) {
    return ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", MS_REMOUNT | flags, nullptr) == 0;
}

// A data folder used through the command line, in this process or as another program.
struct Folder {
    QString path;

    DataFolder folder() const { return DataFolder(path); }
    QString copies() const { return folder().automaticCopiesFolder(); }
    CliRun cli(const QStringList& arguments) const { return runCli(path, arguments); }
    QStringList process(const QStringList& arguments) const {
        return QStringList{"--data-dir", path} + arguments;
    }

    QString newDeclaration(const QString& cnpj) const {
        const CliRun made = cli({"new", "--cnpj", cnpj, "--year", "2004", "--enquadramento", "1"});
        if (made.status != 0)
            qFatal("new failed: %s", qPrintable(made.err));
        return made.out.trimmed();
    }
    QString listed() const { return cli({"list"}).out; }
    QStringList files(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The copies whose name says they are whole.
    QStringList copyNames() const {
        QStringList names;
        for (const AutomaticCopyName& name : AutomaticCopies(folder()).names())
            names.append(name.text());
        return names;
    }
};

// Every copy under a final name is a sound database holding the declarations given.
void verifyEveryCopyIsWhole(const Folder& folder, int declarations) {
    for (const AutomaticCopy& copy : AutomaticCopies(folder.folder()).list()) {
        QVERIFY2(copy.declarations == declarations, qPrintable(copy.name.text()));
        Database database;
        QVERIFY(database.open(QDir(folder.copies()).filePath(copy.name.text()), Database::Access::ReadOnly));
        QCOMPARE(database.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    }
}

// Starts a command as another program and kills it (SIGKILL) as soon as a file whose name holds
// the mark shows in the folder; false when the command ended before one showed.
bool killWhenFileShows(const QStringList& arguments, const QString& folder, const QString& mark) {
    QProcess process;
    process.start(VORA_CLI_PATH, arguments);
    if (!process.waitForStarted())
        return false;
    const QDir dir(folder);
    while (process.state() == QProcess::Running) {
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
        if (std::any_of(files.cbegin(), files.cend(),
                        [&](const QString& file) { return file.contains(mark); })) {
            process.kill();
            process.waitForFinished();
            return true;
        }
    }
    return false;
}

} // namespace

// Faults met while an automatic copy of the database is written or put back: what the user is
// told, and what the data folder holds afterwards.
class TestAutomaticCopyFaults : public QObject {
    Q_OBJECT

private slots:
    // A copies folder the system will not write (a read-only disk mounted there): the start is
    // told why, once, and goes on; nothing is left in the folder.
    void readOnlyCopiesFolderAtStart() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, 0);
        folder.newDeclaration("11222333000181");
        QVERIFY(QDir().mkpath(folder.copies()));
        if (::mount("tmpfs", QFile::encodeName(folder.copies()).constData(), "tmpfs", MS_RDONLY, "size=1m") !=
            0)
            QSKIP("needs a disk of its own (root)");

        const CliRun init = folder.cli({"init"});
        ::umount2(QFile::encodeName(folder.copies()).constData(), MNT_DETACH);
        QCOMPARE(init.status, 0);
        QCOMPARE(init.err.count(kGoesOn), 1);
        QVERIFY2(init.err.contains("a pasta está protegida contra gravação"), qPrintable(init.err));
        QVERIFY(folder.files(folder.copies()).isEmpty());
        QCOMPARE(folder.cli({"list"}).out.count('\n'), 1);
    }

    // A data folder on a read-only disk: the database opens for viewing and no copy is tried.
    void readOnlyDataFolderAtStart() {
        SmallDisk disk(16 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QCOMPARE(folder.cli({"init"}).status, 0);
        folder.newDeclaration("11222333000181");
        QVERIFY(remount(disk.path(), MS_RDONLY));

        const CliRun init = folder.cli({"init"});
        const CliRun take = folder.cli({"snapshots", "take"});
        QVERIFY(remount(disk.path(), 0));
        QCOMPARE(init.status, 0);
        QVERIFY2(init.err.isEmpty(), qPrintable(init.err));
        QCOMPARE(take.status, 2);
        QVERIFY2(take.err.contains("protegido contra gravação: nenhuma cópia automática foi gravada"),
                 qPrintable(take.err));
        QVERIFY(!QFileInfo::exists(folder.copies()));
    }

    // The disk fills while the day's copy is written: told once, the start goes on, and no
    // piece of the copy stays. With room again, the next start of the day takes it.
    void diskFillsWhileTheStartCopies() {
        SmallDisk disk(16 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QCOMPARE(folder.cli({"init"}).status, 0);
        folder.newDeclaration("11222333000181");
        // Room for the lock file and the log, none for a copy of the database.
        disk.fill(64 * 1024);

        const CliRun init = folder.cli({"init"});
        QCOMPARE(init.status, 0);
        QCOMPARE(init.err.count(kGoesOn), 1);
        QVERIFY2(init.err.contains("não há espaço livre no disco"), qPrintable(init.err));
        QVERIFY(folder.files(folder.copies()).isEmpty());
        QCOMPARE(folder.cli({"list"}).out.count('\n'), 1);

        disk.release();
        QCOMPARE(folder.cli({"init"}).status, 0);
        QCOMPARE(folder.copyNames().size(), 1);
        verifyEveryCopyIsWhole(folder, 1);
    }

    // The disk fills while the copy before a restore of backup copies is written: told once,
    // and the restore goes on.
    void diskFillsWhileTheRestoreCopies() {
        SmallDisk disk(16 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QTemporaryDir backups;
        QCOMPARE(folder.cli({"init"}).status, 0);
        const QString key = folder.newDeclaration("11222333000181");
        QCOMPARE(folder.cli({"backup", key, "--out", backups.path()}).status, 0);
        QCOMPARE(folder.cli({"delete", key}).status, 0);
        disk.fill(512 * 1024);

        const CliRun restore = folder.cli({"restore", backups.path(), "--all"});
        QCOMPARE(restore.err.count(kGoesOn), 1);
        QVERIFY2(restore.err.contains("não há espaço livre no disco"), qPrintable(restore.err));
        QVERIFY(folder.files(folder.copies()).isEmpty());
        QCOMPARE(restore.status, 0);
        QCOMPARE(folder.cli({"list"}).out.count('\n'), 1);
    }

    // Without room for the copy of the current state, an automatic copy is not put back: the
    // state it would replace could not be kept.
    void diskFullRefusesPuttingACopyBack() {
        SmallDisk disk(16 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QCOMPARE(folder.cli({"init"}).status, 0);
        const QString name = folder.cli({"snapshots", "take"}).out.trimmed();
        folder.newDeclaration("11222333000181");
        const QByteArray database = readAll(folder.folder().databasePath());
        disk.fill(64 * 1024);

        const CliRun restore = folder.cli({"snapshots", "restore", name});
        QCOMPARE(restore.status, 2);
        QVERIFY2(restore.err.contains("não há espaço livre no disco"), qPrintable(restore.err));
        QVERIFY2(restore.err.contains(QString("A cópia automática %1 não foi recuperada.").arg(name)),
                 qPrintable(restore.err));
        QCOMPARE(readAll(folder.folder().databasePath()), database);
        QCOMPARE(folder.files(folder.copies()), QStringList{name});
        QCOMPARE(folder.files(folder.path).filter(".parcial-"), QStringList());
    }

    // The copy of the current state is kept (its folder on a disk with room) but the database's
    // own disk is full: the database stays as it was, whole, and no piece of the copy is left.
    void diskFullWhileACopyIsPutBack() {
        SmallDisk disk(16 * 1024 * 1024);
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const Folder folder{disk.path() + "/dados"};
        QCOMPARE(folder.cli({"init"}).status, 0);
        const QString name = folder.cli({"snapshots", "take"}).out.trimmed();
        folder.newDeclaration("11222333000181");
        const QString listed = folder.listed();
        const QByteArray database = readAll(folder.folder().databasePath());
        const QByteArray copy = readAll(QDir(folder.copies()).filePath(name));
        QVERIFY(QFile::remove(QDir(folder.copies()).filePath(name)));
        QCOMPARE(
            ::mount("tmpfs", QFile::encodeName(folder.copies()).constData(), "tmpfs", 0, "size=8m,mode=0700"),
            0);
        writeAll(QDir(folder.copies()).filePath(name), copy);
        disk.fill(64 * 1024);

        const CliRun restore = folder.cli({"snapshots", "restore", name});
        const QStringList copies = folder.files(folder.copies());
        ::umount2(QFile::encodeName(folder.copies()).constData(), MNT_DETACH);
        QCOMPARE(restore.status, 2);
        QVERIFY2(
            restore.err.contains(QString("Não foi possível recuperar a cópia automática %1: não há espaço "
                                         "livre no disco.")
                                     .arg(name)),
            qPrintable(restore.err));
        QCOMPARE(copies.size(), 2);
        QCOMPARE(readAll(folder.folder().databasePath()), database);
        QCOMPARE(folder.files(folder.path).filter(".parcial-"), QStringList());
        disk.release();
        QCOMPARE(folder.listed(), listed);
    }

    // Killed while a copy is written: no copy under a final name is cut short, and the next
    // copy clears what the killed one left.
    void killedWhileCopying() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, 0);
        folder.newDeclaration("11222333000181");
        QCOMPARE(folder.cli({"snapshots", "take"}).status, 0);

        int killed = 0;
        for (int round = 0; round < 10 && killed < 3; ++round) {
            if (killWhenFileShows(folder.process({"snapshots", "take"}), folder.copies(), ".parcial-"))
                ++killed;
            verifyEveryCopyIsWhole(folder, 1);
            QCOMPARE(folder.cli({"--wait", "5", "list"}).out.count('\n'), 1);
        }
        QVERIFY2(killed > 0, "no round killed the command while it wrote its copy");
        QVERIFY(folder.files(folder.copies()).join(' ').contains(".parcial-"));

        const CliRun take = folder.cli({"--wait", "5", "snapshots", "take"});
        QCOMPARE(take.status, 0);
        QVERIFY(!folder.files(folder.copies()).join(' ').contains(".parcial-"));
        verifyEveryCopyIsWhole(folder, 1);
    }

    // Killed while a copy is put back: the database is the old one or the restored one, whole.
    void killedWhileRestoring() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, 0);
        folder.newDeclaration("11222333000181");
        const QString name = folder.cli({"snapshots", "take"}).out.trimmed();
        folder.newDeclaration("44555666000181");
        const QString before = folder.listed();
        const QString restored = [&] {
            QTemporaryDir other;
            QFile::copy(QDir(folder.copies()).filePath(name), DataFolder(other.path()).databasePath());
            return runCli(other.path(), {"list"}).out;
        }();

        int killed = 0;
        for (int round = 0; round < 10 && killed < 3; ++round) {
            if (killWhenFileShows(folder.process({"snapshots", "restore", name}), dir.path(), ".parcial-"))
                ++killed;
            const CliRun init = folder.cli({"--wait", "5", "init"});
            QVERIFY2(init.status == 0, qPrintable(init.err));
            const QString now = folder.listed();
            QVERIFY2(now == before || now == restored, qPrintable(now));
            if (now == restored)
                break;
        }
        QVERIFY2(killed > 0, "no round killed the command while it put the copy back");
    }

    // Another program holds the data folder: the restore is refused by that cause, and neither
    // the database nor the copies change.
    void restoreRefusedWhileAnotherProgramHoldsTheFolder() {
        QTemporaryDir dir;
        const Folder folder{dir.path()};
        QCOMPARE(folder.cli({"init"}).status, 0);
        folder.newDeclaration("11222333000181");
        const QString name = folder.cli({"snapshots", "take"}).out.trimmed();
        folder.newDeclaration("44555666000181");
        const QByteArray database = readAll(folder.folder().databasePath());
        const QStringList copies = folder.files(folder.copies());

        InstanceLock running(folder.folder().lockPath());
        QCOMPARE(running.acquire(), InstanceLock::Result::Acquired);
        QProcess restore;
        restore.start(VORA_CLI_PATH, folder.process({"snapshots", "restore", name}));
        QVERIFY(restore.waitForFinished(30000));

        QCOMPARE(restore.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(restore.readAllStandardError()).trimmed(), kAlreadyOpen);
        QCOMPARE(readAll(folder.folder().databasePath()), database);
        QCOMPARE(folder.files(folder.copies()), copies);
    }
};

VORA_TEST_GUILESS_MAIN(TestAutomaticCopyFaults)
#include "tst_AutomaticCopyFaults.moc"
