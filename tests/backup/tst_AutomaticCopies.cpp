/*
 * Tests the automatic copies of the database: taking one on demand, at the start of the day,
 * before a restore of backup copies and before an import of several files, plus how copies are
 * named, pruned and put back. Each test builds a data folder through a fixture or the command
 * line, acts through the engine or the command line, then looks at the copies folder through
 * AutomaticCopies. Clocks are fixed on each Session, so the times in copy names and the day check
 * can be predicted.
 */
#include "../import/ImportFixture.h"
#include "BackupFixture.h"
#include "FileModes.h"
#include "TestMain.h"
#include "backup/AutomaticCopies.h"
#include "backup/AutomaticCopyRestore.h"
#include "backup/BackupOperation.h"
#include "backup/RestoreOperation.h"
#include "backup/SafetyCopies.h"
#include "shell/StartupSequence.h"
#include "store/DeclarationTables.h"

#include <QTest>
#include <sys/stat.h>

using namespace vora;
using namespace vora::test;

namespace {

// Two different CNPJs, so that two declarations in one folder can be told apart.
const QString kAlfa = QStringLiteral("11222333000181");
const QString kBeta = QStringLiteral("44555666000181");

// Only the names AutomaticCopies accepts as copies, in its order; the numbered-copies test shows
// that order is newest first.
QStringList namesIn(const DataFolder& folder) {
    QStringList names;
    for (const AutomaticCopyName& name : AutomaticCopies(folder).names())
        names.append(name.text());
    return names;
}

// Every file, hidden ones included, sorted by name: unlike namesIn, this also shows leftovers and
// files that are not copies.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A start of the program on the data folder at the given time: the windows' start and `init`
// take the day's copy, the other commands do not.
bool startAt(const DataFolder& folder, const QDateTime& now, bool dailyCopy, ScriptedPrompter& prompter) {
    // A fresh Session for each start, as a new run of the program would have, sharing the prompter
    // so a test can check every question asked over several starts.
    Session session(folder, prompter);
    // The fixed clock sets both the time in the copy's name and the day the once-a-day rule
    // compares.
    session.setClock([now] { return now; });
    return StartupSequence(session,
                           StartupEnvironment{.programFolder = QCoreApplication::applicationDirPath(),
                                              .dailyCopy = dailyCopy})
        .runAll();
}

} // namespace

class TestAutomaticCopies : public QObject {
    Q_OBJECT

private slots:
    // The copy is the whole database: in a data folder of its own it lists and shows the same
    // declarations, row for row. It holds partners' CPFs: it and its folder are the owner's.
    void copyIsTheWholeDatabase() {
        BackupFixture fixture;
        const int alfa = fixture.fillDeclaration(kAlfa, "ALFA COMERCIO LTDA");
        const int beta = fixture.fillDeclaration(kBeta, "BETA SERVICOS LTDA");

        // The fixture leaves takeNow's time to the Session's own clock, so only the copy's name,
        // not its text, is known in advance.
        const TakenCopy taken = SafetyCopies::takeNow(fixture.session);
        QVERIFY(!taken.failure);
        const QString copy = QDir(AutomaticCopies(fixture.data.folder()).path()).filePath(taken.name->text());
        // The copy holds partners' CPFs, so only the owner may read it (0600) or enter its folder
        // (0700).
        QCOMPARE(modeOf(copy), 0600);
        QCOMPARE(modeOf(AutomaticCopies(fixture.data.folder()).path()), 0700);

        QTemporaryDir other;
        // Placing the copy as the database of an empty folder checks that it opens as a data
        // folder on its own.
        QVERIFY(QFile::copy(copy, DataFolder(other.path()).databasePath()));
        const auto inCopy = [&](const QStringList& arguments) { return runCli(other.path(), arguments).out; };
        QCOMPARE(inCopy({"list", "--json"}), fixture.cli({"list", "--json"}).out);
        for (const int key : {alfa, beta})
            QCOMPARE(inCopy({"show", QString::number(key), "--json"}),
                     fixture.cli({"show", QString::number(key), "--json"}).out);

        const QList<AutomaticCopy> listed = AutomaticCopies(fixture.data.folder()).list();
        QCOMPARE(listed.size(), 1);
        // The listing reports the file's size in bytes and reads the declaration count from the
        // copy itself: 2, alfa and beta.
        QCOMPARE(listed.constFirst().bytes, QFileInfo(copy).size());
        QCOMPARE(listed.constFirst().declarations, std::optional<int>(2));
    }

    void copiesOfOneSecondAreNumbered() {
        BackupFixture fixture;
        // All three copies fall in 03:15:00, with the 400 ms dropped, so they get sequences 1, 2
        // and 3; only 2 and 3 show in the name, newest first.
        fixture.session.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(3, 15, 0, 400)); });
        for (int i = 0; i < 3; ++i)
            QVERIFY(!SafetyCopies::takeNow(fixture.session).failure);
        QCOMPARE(namesIn(fixture.data.folder()),
                 (QStringList{"VORA2005-20261214-031500-3.db", "VORA2005-20261214-031500-2.db",
                              "VORA2005-20261214-031500.db"}));
    }

    void startTakesOneCopyADay() {
        TempDataFolder data;
        ScriptedPrompter prompter;
        const QDate monday(2026, 12, 14);
        QVERIFY(startAt(data.folder(), QDateTime(monday, QTime(9, 0)), true, prompter));
        QCOMPARE(namesIn(data.folder()), QStringList{"VORA2005-20261214-090000.db"});

        // Same calendar day, 8½ hours later: no second copy.
        QVERIFY(startAt(data.folder(), QDateTime(monday, QTime(17, 30)), true, prompter));
        QCOMPARE(namesIn(data.folder()).size(), 1);

        // 00:05 the next day is only 6 h 35 min after 17:30, yet it takes a copy, so the rule goes
        // by calendar date, not by 24 hours.
        QVERIFY(startAt(data.folder(), QDateTime(monday.addDays(1), QTime(0, 5)), true, prompter));
        QCOMPARE(namesIn(data.folder()),
                 (QStringList{"VORA2005-20261215-000500.db", "VORA2005-20261214-090000.db"}));

        // A command other than init starts without a copy.
        QVERIFY(startAt(data.folder(), QDateTime(monday.addDays(2), QTime(8, 0)), false, prompter));
        QCOMPARE(namesIn(data.folder()).size(), 2);
        // No start asked the user anything, so taking the day's copy is silent.
        QVERIFY(prompter.asked().isEmpty());
    }

    // A database just built from the program's own data holds nothing to keep.
    void newDatabaseIsNotCopied() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        QVERIFY(startAt(DataFolder(dir.path()), QDateTime::currentDateTime(), true, prompter));
        QVERIFY(QFileInfo::exists(DataFolder(dir.path()).databasePath()));
        QVERIFY(namesIn(DataFolder(dir.path())).isEmpty());
    }

    // After each copy the rule lets old copies go; files that are not copies stay, and what a
    // copy cut short left behind goes.
    void copyingRemovesWhatTheRuleLetsGo() {
        BackupFixture fixture;
        // With the clock at 31 March 12:00, the new copy is VORA2005-20260331-120000.db.
        const QDateTime now(QDate(2026, 3, 31), QTime(12, 0));
        fixture.session.setClock([now] { return now; });
        const QString folder = AutomaticCopies(fixture.data.folder()).path();
        QVERIFY(fixture.data.folder().createAutomaticCopiesFolder());
        const QStringList old{"VORA2005-20260330-080000.db", "VORA2005-20260320-080000.db",
                              "VORA2005-20260319-080000.db", "VORA2005-20260101-080000.db"};
        // A file that is not a copy, and a partial file whose name starts like a copy's, both
        // placed beside the four old copies.
        for (const QString& name :
             old + QStringList{"notas.txt", "VORA2005-20260331-115959.db.parcial-Ab12Cd"})
            writeAll(QDir(folder).filePath(name), "x");

        const TakenCopy taken = SafetyCopies::takeNow(fixture.session);
        QVERIFY(!taken.failure);
        // The copies of 30 and 20 March stay and those of 19 March and 1 January go; notas.txt
        // stays and the partial file goes. Name order puts the uppercase V names before notas.txt.
        QCOMPARE(filesIn(folder), (QStringList{"VORA2005-20260320-080000.db", "VORA2005-20260330-080000.db",
                                               taken.name->text(), "notas.txt"}));
    }

    // A restore of backup copies replaces many rows: the copy holds the state before it.
    void copyBeforeRestoringBackupCopies() {
        BackupFixture fixture;
        const int alfa = fixture.fillDeclaration(kAlfa, "ALFA COMERCIO LTDA");
        ScriptedCopyProgress progress;
        QCOMPARE(backUpDeclarations(fixture.session, progress, fixture.copyFolder(), {alfa}).written, 1);
        // The deleted declaration is no longer counted, so the copy taken before the restore
        // records 0 declarations.
        QCOMPARE(fixture.cli({"delete", QString::number(alfa)}).status, 0);
        const QList<ListedCopy> listed = Lista_Copias(fixture.session, fixture.copyFolder());

        // An empty restore changes nothing, so it takes no copy.
        QCOMPARE(restoreCopies(fixture.session, progress, {}).restored, 0);
        QVERIFY(namesIn(fixture.data.folder()).isEmpty());

        // This restore takes the copy first, so the copy keeps the state without alfa while the
        // database now lists alfa again.
        QCOMPARE(restoreCopies(fixture.session, progress, listed).restored, 1);
        const QList<AutomaticCopy> copies = AutomaticCopies(fixture.data.folder()).list();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.constFirst().declarations, std::optional<int>(0));
        QCOMPARE(fixture.listableKeys().size(), 1);
    }

    // A program that does not hold the data folder's lock replaces nothing: another one may be
    // using the database. The refusal names the folder.
    void restoreNeedsTheDataFolderLock() {
        BackupFixture fixture;
        const TakenCopy taken = SafetyCopies::takeNow(fixture.session);
        QVERIFY(taken.name);
        // The copy was taken before this insert, so a restore would drop the new declaration.
        fixture.data.insertDeclaration();
        QVERIFY(!fixture.session.instanceLock().isHeld());

        // Without the lock the refusal comes before any copy of the current state: the count of
        // copies stays at 1 below.
        QVERIFY(!restoreAutomaticCopy(fixture.session, taken.name->text()));
        QCOMPARE(fixture.prompter.asked().size(), 1);
        const Prompt& refusal = fixture.prompter.asked().constFirst();
        QCOMPARE(refusal.style.icon, Icon::Critical);
        QVERIFY2(refusal.text.contains("A pasta de dados " + fixture.data.folder().path() +
                                       " não está reservada para este programa"),
                 qPrintable(refusal.text));
        QCOMPARE(fixture.listableKeys().size(), 1);
        QCOMPARE(namesIn(fixture.data.folder()).size(), 1);

        QCOMPARE(fixture.session.instanceLock().acquire(), InstanceLock::Result::Acquired);
        // Once the lock is held the restore goes through and the database is back to the copy's
        // state, with no listable declaration.
        QVERIFY(restoreAutomaticCopy(fixture.session, taken.name->text()));
        QCOMPARE(DeclarationTables(fixture.session.database()).countListable(), 0);
    }

    void copyBeforeImportingSeveralFiles_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("copies");
        // A single file takes no copy; two or more take exactly one, not one per file.
        QTest::newRow("one file") << 1 << 0;
        QTest::newRow("two files") << 2 << 1;
        QTest::newRow("three files") << 3 << 1;
    }
    void copyBeforeImportingSeveralFiles() {
        QFETCH(int, files);
        QFETCH(int, copies);
        CliFolder folder;
        QTemporaryDir sources;
        QStringList paths;
        for (int i = 0; i < files; ++i) {
            paths.append(sources.filePath(QStringLiteral("ARQUIVO%1.DEC").arg(i)));
            writeAll(paths.constLast(), plainDeliveryFile());
        }
        // The scripted answer lets the import run from the command line without waiting for the
        // user.
        const CliRun imported = folder.cli(QStringList{"--answer", "900010=Sim", "import"} + paths);
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        QCOMPARE(namesIn(DataFolder(folder.dir.path())).size(), copies);
    }
};

VORA_TEST_GUILESS_MAIN(TestAutomaticCopies)
#include "tst_AutomaticCopies.moc"
