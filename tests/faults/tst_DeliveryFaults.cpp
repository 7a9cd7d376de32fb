/*
 * Tests a declaration's delivery to a removable unit when storage fails: a full disk, a disk
 * remounted read-only, and store reads stopped after a set number of steps. Each test checks that
 * delivery reports Failed, which message codes the prompter was asked in order, and that the unit
 * holds nothing or only the older file with its old bytes. SmallDisk provides a tmpfs that can be
 * filled and released; the tests that need it are skipped when it cannot be mounted.
 */
#include "../delivery/DeliveryFixture.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "delivery/DeclarationDelivery.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/mount.h>

using namespace vora;
using vora::test::DeliveryFixture;

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder) {
    // Hidden entries are listed too, so a leftover such as a hidden temporary file would make the
    // comparisons fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A removable unit on the small disk, beside the disk's own filler.
QString unitOn(const test::SmallDisk& disk) {
    // The unit is a subfolder beside the disk's filler, so entriesOf(unit) does not see the
    // filler.
    const QString unit = disk.path() + "/unidade";
    QDir().mkpath(unit);
    return unit;
}

bool remountReadOnly(const QString& path) {
    // Remounts the tmpfs in place as read-only; this succeeds only when mount(2) returns 0, which
    // needs the same privileges as the mount itself.
    return ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) ==
           0;
}

// A declaration already delivered to a unit once, then changed, so that writing it again would
// give other bytes.
struct DeliveredOnce : DeliveryFixture {
    // An empty unitRoot writes the first delivery in the declaration's data folder, not on a unit.
    explicit DeliveredOnce(const QString& unitRoot) {
        addRepresentative();
        const DeliveryOutcome first = DeclarationDelivery(session).write(unitRoot);
        path = first.path;
        older = contentOf(path);
        // Changing the representative's name makes a second write produce different bytes, so a
        // partial or complete overwrite would show in contentOf.
        database().execute(
            "UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'BRUNO' WHERE In_Declaracao = ?", {key});
        // Only the prompts of the write under test are left to check.
        prompter.clear();
    }
    QString path;
    QByteArray older;
};

} // namespace

class TestDeliveryFaults : public QObject {
    Q_OBJECT

private slots:
    // A full unit: told as a full disk, and neither a part of the new file nor a change to the
    // older one is left behind.
    void fullDisk_data() {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("nothing there before") << false;
        QTest::newRow("replacing an older file") << true;
    }
    void fullDisk() {
        QFETCH(bool, olderFile);
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        const QString unit = unitOn(disk);
        std::unique_ptr<DeliveredOnce> declaration;
        if (olderFile) {
            declaration = std::make_unique<DeliveredOnce>(unit);
            QVERIFY(!declaration->older.isEmpty());
        } else {
            // A declaration must still exist to deliver, but its first copy is kept off the unit
            // so that the unit stays empty.
            declaration = std::make_unique<DeliveredOnce>(QString()); // written in its data folder
        }
        disk.fill();
        const DeliveryOutcome outcome = DeclarationDelivery(declaration->session).write(unit);
        QCOMPARE(outcome.status, DeliveryStatus::Failed);
        QCOMPARE(declaration->prompter.askedCodes(),
                 olderFile ? QStringList({"101130", "990061"}) : QStringList{"990061"});
        if (olderFile) {
            QCOMPARE(entriesOf(unit), QStringList{QFileInfo(declaration->path).fileName()});
            // The older file keeps its old bytes exactly.
            QCOMPARE(contentOf(declaration->path), declaration->older);
        } else {
            QCOMPARE(entriesOf(unit), QStringList());
        }
    }

    void retryAfterSpaceWasFreedWritesTheFile() {
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        DeliveryFixture declaration;
        declaration.addRepresentative();
        // The bytes of a write without faults are the reference for the write that is retried.
        const QByteArray expected = declaration.write();
        declaration.prompter.setAnswer("990061", Answer::Retry);
        // The disk is freed while the full-disk message is shown, so the scripted Retry finds
        // space available.
        declaration.prompter.setEcho([&](const Prompt& prompt) {
            if (prompt.code == "990061")
                disk.release();
        });
        const QString unit = unitOn(disk);
        disk.fill();
        const DeliveryOutcome outcome = DeclarationDelivery(declaration.session).write(unit);
        QCOMPARE(outcome.status, DeliveryStatus::Written);
        // 101190 follows the successful write.
        QCOMPARE(declaration.prompter.askedCodes(), QStringList({"990061", "101190"}));
        QCOMPARE(contentOf(outcome.path), expected);
    }

    // A write-protected unit: told as such, the older file untouched.
    void writeProtectedUnit() {
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("a write-protected unit needs a small tmpfs, which only root may mount");
        const QString unit = unitOn(disk);
        DeliveredOnce declaration(unit);
        // Remounted read-only after the first delivery, so the older file is in place but cannot
        // be replaced.
        QVERIFY(remountReadOnly(disk.path()));
        const DeliveryOutcome outcome = DeclarationDelivery(declaration.session).write(unit);
        QCOMPARE(outcome.status, DeliveryStatus::Failed);
        QCOMPARE(declaration.prompter.askedCodes(), QStringList({"101130", "990070"}));
        QCOMPARE(contentOf(declaration.path), declaration.older);
    }

    // A read of the declaration cut short at different moments: told as a failure of the
    // device, no file (or the older one as it was).
    void readCutShort_data() {
        QTest::addColumn<int>("steps");
        // Interruption points from early to late in the write.
        for (const int steps : {20, 60, 150, 400, 1000, 3000})
            QTest::newRow(qPrintable(QString::number(steps))) << steps;
    }
    void readCutShort() {
        QFETCH(int, steps);
        QTemporaryDir unit;
        DeliveredOnce declaration(unit.path());
        bool struck = false;
        DeliveryOutcome outcome;
        {
            // The interruption lives only inside this block, so the store works again for the
            // checks that follow.
            test::StoreInterruption interruption(declaration.database(), steps);
            outcome = DeclarationDelivery(declaration.session).write(unit.path());
            struck = interruption.struck();
        }
        // If the write finished within the given number of steps, nothing was interrupted and
        // there is nothing to check.
        if (!struck)
            QSKIP("the writing ran in fewer steps");
        QCOMPARE(outcome.status, DeliveryStatus::Failed);
        QVERIFY(declaration.prompter.askedCodes().contains("990057"));
        // 101190 follows a successful write, so its absence shows the write was not reported as
        // done.
        QVERIFY(!declaration.prompter.askedCodes().contains("101190"));
        QCOMPARE(entriesOf(unit.path()), QStringList{QFileInfo(declaration.path).fileName()});
        QCOMPARE(contentOf(declaration.path), declaration.older);
    }
};

VORA_TEST_MAIN(TestDeliveryFaults)
#include "tst_DeliveryFaults.moc"
