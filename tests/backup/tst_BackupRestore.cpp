/*
 * Tests backing up declarations into copy files and restoring them, through the engine calls
 * backUpDeclarations, Lista_Copias and restoreCopies, through the command line run by the
 * fixture's cli, and through a CopyRestore driven one step at a time. Each test builds its own
 * BackupFixture and writes copies under a folder named by the first eight digits of the CNPJ. It
 * then damages the copy, refuses or interrupts the store, or answers the fixture's prompter by
 * message code. Many tests then run "init" as the next start and check that exactly one whole
 * declaration remains, either the stored one or the copy's.
 */
#include "BackupFixture.h"
#include "FileModes.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "backup/BackupOperation.h"
#include "backup/CopyRestore.h"
#include "backup/RestoreOperation.h"
#include "delivery/Checksums.h"
#include "shell/StartupRecovery.h"

#include <QJsonArray>
#include <QProcess>
#include <QTest>
#include <optional>
#include <sys/stat.h>

using namespace vora;
using test::BackupFixture;
using test::ScriptedCopyProgress;
using vora::test::modeOf;
using Access = test::StatementRefusal::Access;

// Registers Access with Qt's meta-type system so that QTest can hold it in a data column, as
// refusedUndoingLeavesOneWholeDeclaration_data does.
Q_DECLARE_METATYPE(Access)

namespace {

// Each CNPJ has 14 digits, and the copy folder is named by the first eight, so copies of kCnpj
// land in "11222333".
const QString kCnpj = QStringLiteral("11222333000181");
const QString kOtherCnpj = QStringLiteral("44555666000181");
// kOtherCnpj and kBranchCnpj share the root 44555666, so their copies share one folder and are
// numbered 00 and 01 in it.
const QString kBranchCnpj = QStringLiteral("44555666000262"); // another branch of the same company

// Damage done to a copy file.
using Damage = std::function<void(const QString& path)>;

// Damage done to a copy's bytes.
Damage bytes(const std::function<QByteArray(QByteArray)>& change) {
    // Reads the whole file, applies change to its bytes, and writes the result back under the same
    // path.
    return [change](const QString& path) { test::writeAll(path, change(test::readAll(path))); };
}

// The lines of a copy without their CR LF.
QList<QByteArray> copyLines(const QByteArray& copy) {
    // Splitting at LF leaves the text after the final CR LF as a last, empty element; only a
    // trailing CR is chopped, so a line without one keeps all its bytes.
    QList<QByteArray> lines = copy.split('\n');
    for (QByteArray& line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

// A copy changed on purpose and sealed again with a right checksum, as a copy made by another
// edition of the program would be.
QByteArray resealed(const QList<QByteArray>& lines) {
    // Columns 29 to 39 of the header hold the checksum; they are zeroed before the header enters
    // the CRC, so the value computed here is the one later written into them.
    QByteArray header = lines.first();
    header.replace(29, 11, "00000000000");
    QByteArray text = header + "\r\n";
    quint32 checksum = Crc32(QByteArrayView(text));
    // Each data line enters the CRC chain together with its CR LF; the loop stops at the first
    // line starting with "99", so the old trailer and anything after it are dropped.
    for (qsizetype i = 1; i < lines.size() && !lines.at(i).startsWith("99"); ++i) {
        checksum = Crc32(QByteArrayView(lines.at(i) + "\r\n"), checksum);
        text += lines.at(i) + "\r\n";
    }
    // A fixed trailer takes the old one's place and is folded into the checksum without its CR LF.
    const QByteArray trailer("99VORA2005COPSEG01\x1A");
    checksum = Crc32(QByteArrayView(trailer), checksum);
    text += trailer + "\r\n";
    const qint32 value = qint32(checksum);
    // The CRC is written as a signed 32-bit decimal, with a space before non-negative values,
    // padded on the right to 11 columns: 0xFFFFFFFF becomes "-1" and nine spaces, and 5 becomes "
    // 5" and nine spaces.
    text.replace(29, 11, ((value < 0 ? "" : " ") + QByteArray::number(value)).leftJustified(11, ' '));
    return text;
}

// A progress window that calls back once the copy is read whole and stored (the bar at 99).
class ReadThenCall : public ScriptedCopyProgress {
public:
    // Runs read when step 99 is reported, so a test can act between reading the copy whole and
    // finishing the restore.
    explicit ReadThenCall(std::function<void()> read)
        : read_(std::move(read)) {}

    // The base class sees every step first, so its scripted cancellation still applies.
    void setStep(int step) override {
        ScriptedCopyProgress::setStep(step);
        if (step == 99)
            read_();
    }

private:
    std::function<void()> read_;
};

} // namespace

// Each test builds its own BackupFixture, so no declarations, copies or prompter answers pass from
// one test to another.
class BackupRestoreTest : public QObject {
    Q_OBJECT

private:
    // Backs up one declaration through the engine and returns the copy's path.
    static QString backUp(BackupFixture& fixture, int key) {
        // qFatal ends the whole run rather than one test, because every caller needs exactly one
        // copy path.
        ScriptedCopyProgress progress;
        const BackupOutcome outcome =
            backUpDeclarations(fixture.session, progress, fixture.copyFolder(), {key});
        if (outcome.copies.size() != 1)
            qFatal("the backup wrote %lld copies", qint64(outcome.copies.size()));
        return outcome.copies.first();
    }

    // Expects exactly one copy in the copy folder and returns its listing; any other count ends
    // the run.
    static ListedCopy listedCopy(BackupFixture& fixture) {
        const QList<ListedCopy> copies = Lista_Copias(fixture.session, fixture.copyFolder());
        if (copies.size() != 1)
            qFatal("%lld copies listed", qint64(copies.size()));
        return copies.first();
    }

private slots:
    // Every row of every table comes back under a new key, and the declaration reads as before.
    void restoresEveryRowOfEveryTable() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QJsonObject before = fixture.shown(key);
        const QString copy = backUp(fixture, key);
        QCOMPARE(QFileInfo(copy).absolutePath(), QDir(fixture.copyFolder()).filePath("11222333"));
        // The declaration is deleted first, so the restore must add it rather than replace it.
        QVERIFY(fixture.cli({"delete", QString::number(key)}).status == 0);
        // Without --all, restore only lists: one line per copy with path, formatted CNPJ, name,
        // year and kind. It restores nothing, as the row count of zero confirms.
        const test::CliRun listed = fixture.cli({"restore", fixture.copyFolder()});
        QCOMPARE(listed.out, copy + "  11.222.333/0001-81  ALFA COMERCIO LTDA  2004  Original\n");
        QCOMPARE(fixture.declarationRows(), 0);

        const test::CliRun restored = fixture.cli({"restore", fixture.copyFolder(), "--all"});
        QCOMPARE(restored.status, 0);
        // With --all the command prints the key of the declaration it added.
        const int newKey = restored.out.trimmed().toInt();
        // The restored declaration gets a key above the deleted one, not the key it had before.
        QVERIFY(newKey > key);
        QCOMPARE(fixture.shown(newKey), before);
        QCOMPARE(fixture.listableKeys(), QList<int>{newKey});
        // Each table must have rows under the new key and no rows under any other key, so nothing
        // of the deleted declaration was left behind.
        for (const QString table : {"REPRESENTANTE_RESPONSAVEL", "APURACAO_SIMPLES_04A",
                                    "DIRIGENTES_SOCIOS_TITULAR", "DADOS_SIMPLES", "TRANSPORTE"}) {
            const int rows =
                fixture.data.database()
                    .scalar(QString("SELECT COUNT(*) FROM %1 WHERE In_Declaracao = ?").arg(table), {newKey})
                    .toInt();
            QVERIFY2(rows > 0, qPrintable(table));
            QCOMPARE(fixture.data.database().scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(),
                     rows);
        }
    }

    // The command line writes one copy per declaration; two of one company share its folder.
    void backsUpFromTheCommandLine() {
        BackupFixture fixture;
        const int first = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        // A second declaration of the same CNPJ, marked as rectifying, goes into the same company
        // folder under the next number.
        fixture.data.insertDeclaration({{"Nu_CNPJ", kCnpj}, {"In_Retificadora", "1"}});
        const test::CliRun run = fixture.cli({"backup", "--all", "--out", fixture.copyFolder()});
        QCOMPARE(run.status, 0);
        const QString folder = QDir(fixture.copyFolder()).filePath("11222333");
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts),
                 (QStringList{folder + "/VORA2005COPSEG00", folder + "/VORA2005COPSEG01"}));
        QCOMPARE(Lista_Copias(fixture.session, fixture.copyFolder()).size(), 2);
        // Without --out the command is a usage error with status 1.
        QCOMPARE(fixture.cli({"backup", QString::number(first)}).status, 1); // --out is required
    }

    // A second copy of the same declaration asks before it replaces the first.
    void asksBeforeReplacingACopy_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Sim replaces under the same name") << Answer::Yes << true;
        QTest::newRow("Nao keeps the first copy") << Answer::No << false;
    }
    void asksBeforeReplacingACopy() {
        QFETCH(Answer, answer);
        QFETCH(bool, replaced);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QString copy = backUp(fixture, key);
        const QByteArray first = test::readAll(copy);
        QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);

        // 101220 is the question asked when a copy of this declaration already exists under its
        // name.
        fixture.prompter.setAnswer("101220", answer);
        ScriptedCopyProgress progress;
        const BackupOutcome outcome =
            backUpDeclarations(fixture.session, progress, fixture.copyFolder(), {key});
        QVERIFY(fixture.prompter.askedCodes().contains("101220"));
        QCOMPARE(outcome.written, replaced ? 1 : 0);
        // Either way the company folder holds only the one copy name, so no other file is left
        // beside it.
        QCOMPARE(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files),
                 QStringList{"VORA2005COPSEG00"});
        QCOMPARE(test::readAll(copy) == first, !replaced);
        // The listing reads the name from the copy, so it shows which bytes ended up on disk.
        QCOMPARE(listedCopy(fixture).declaration.name, replaced ? "BETA LTDA" : "ALFA COMERCIO LTDA");
    }

    // Cancelar before one of the tables leaves nothing under a copy's name.
    void cancellingABackupWritesNothing() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        // The number given to ScriptedCopyProgress is the look at which it answers Cancelar, as
        // cancelAtLook shows further down; trying looks 1 to 10 cancels before different tables.
        for (int look = 1; look <= 10; ++look) {
            ScriptedCopyProgress progress(look);
            const BackupOutcome outcome =
                backUpDeclarations(fixture.session, progress, fixture.copyFolder(), {key});
            QCOMPARE(outcome.written, 0);
            // No entry with "VORA2005" in its name is left at the top of the copy folder.
            QVERIFY(QDir(fixture.copyFolder())
                        .entryList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot)
                        .filter("VORA2005")
                        .isEmpty());
            // Reading the copy's path must also give no bytes.
            QVERIFY(
                test::readAll(QDir(fixture.copyFolder()).filePath("11222333/VORA2005COPSEG00")).isEmpty());
        }
    }

    // A copy that could not be written fails the backup, though others were written: the
    // command names it and ends with status 2.
    void aCopyThatCannotBeWrittenFailsTheBackup() {
        BackupFixture fixture;
        const int alfa = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const int beta = fixture.data.insertDeclaration(
            {{"Nu_CNPJ", kOtherCnpj}, {"No_Nome_Empresarial", "BETA SERVICOS LTDA"}});
        // All hundred names from 00 to 99 are taken in ALFA's folder, so its copy has no free
        // name, while BETA's folder is still empty.
        const QString full = fixture.copyFolder() + "/11222333";
        for (int number = 0; number < 100; ++number)
            test::writeAll(QString("%1/VORA2005COPSEG%2").arg(full).arg(number, 2, 10, QChar('0')), "");

        const test::CliRun run = fixture.cli(
            {"backup", QString::number(alfa), QString::number(beta), "--out", fixture.copyFolder()});
        QCOMPARE(run.status, 2);
        // Standard output lists only the copy that was written; the failure goes to standard
        // error.
        QCOMPARE(run.out, fixture.copyFolder() + "/44555666/VORA2005COPSEG00\n");
        QVERIFY2(run.err.contains(QString("Cópia de segurança não gravada: declaração %1 (11.222.333/0001-81 "
                                          "ALFA COMERCIO LTDA, 2004, Original).")
                                      .arg(alfa)),
                 qPrintable(run.err));
        // The hundred placeholder files all remain, and none is overwritten.
        QCOMPARE(QDir(full).entryList(QDir::Files).size(), 100);
    }

    // A copy holds partners' CPFs and incomes: it is readable by its owner alone, also when it
    // replaces one that others could read, and the company folder the backup makes is open to
    // its owner alone.
    void copiesAreForTheirOwnerAlone() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QString copy = backUp(fixture, key);
        // The copy must be 0600 and the company folder the backup made must be 0700.
        QCOMPARE(modeOf(copy), 0600);
        QCOMPARE(modeOf(QFileInfo(copy).absolutePath()), 0700);

        // The copy is made readable by others before it is replaced; the replacement must still
        // come back as 0600.
        QCOMPARE(::chmod(QFile::encodeName(copy).constData(), 0644), 0);
        fixture.prompter.setAnswer("101220", Answer::Yes);
        QCOMPARE(backUp(fixture, key), copy);
        QCOMPARE(modeOf(copy), 0600);
        // Replacing leaves no other entry in the folder.
        QCOMPARE(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"VORA2005COPSEG00"});
    }

    // A copy that does not read back as it was written is a failed backup: the user is told
    // why, the command fails, and no copy is left under a copy's name (the one it was to replace
    // stays as it was). The medium's fault is made by changing, or failing, what the command
    // reads of the copy's files.
    void aCopyThatDoesNotReadBackIsNotWritten_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<CopyRefusal>("refusal");
        QTest::addColumn<bool>("replacing");
        QTest::newRow("read back changed") << "corrupt" << CopyRefusal::Damaged << false;
        QTest::newRow("read back fails") << "fail" << CopyRefusal::Unreadable << false;
        QTest::newRow("read back changed, replacing a copy") << "corrupt" << CopyRefusal::Damaged << true;
        QTest::newRow("read back fails, replacing a copy") << "fail" << CopyRefusal::Unreadable << true;
    }
    void aCopyThatDoesNotReadBackIsNotWritten() {
        QFETCH(QString, fault);
        QFETCH(CopyRefusal, refusal);
        QFETCH(bool, replacing);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QString company = fixture.copyFolder() + "/11222333";
        QByteArray older;
        // When replacing, a sound copy is written first and the declaration is then renamed, so a
        // copy that got through would differ from older.
        if (replacing) {
            older = test::readAll(backUp(fixture, key));
            QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);
        }

        // The command runs in its own process with the read-fault library preloaded; the two
        // variables give it the file name to act on and whether to change or fail the reads.
        QProcess command;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", VORA_READ_FAULTS_PATH);
        environment.insert("VORA_READ_FAULT_NAME", "VORA2005COPSEG");
        environment.insert("VORA_READ_FAULT", fault);
        command.setProcessEnvironment(environment);
        // --answer 101220=Sim answers the replacement question, so the replacing rows also reach
        // the read back.
        command.start(VORA_CLI_PATH, {"--data-dir", fixture.data.folder().path(), "--answer", "101220=Sim",
                                      "backup", QString::number(key), "--out", fixture.copyFolder()});
        QVERIFY(command.waitForFinished(60000));
        const QString err = QString::fromUtf8(command.readAllStandardError());
        // Status 2 and empty standard output mean no copy is reported as written.
        QCOMPARE(command.exitCode(), 2);
        QCOMPARE(command.readAllStandardOutput(), QByteArray());
        QVERIFY2(err.contains(" não foi gravada: lida de volta, ela está " + copyRefusalText(refusal) + "."),
                 qPrintable(err));
        QVERIFY(!err.contains("com sucesso"));
        // Only the old copy remains when replacing, and nothing remains otherwise, so no file that
        // failed the check is left under any name.
        QCOMPARE(QDir(company).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 replacing ? QStringList{"VORA2005COPSEG00"} : QStringList());
        // older stays empty when nothing was replaced, so this also checks that the copy's name
        // holds no bytes.
        QCOMPARE(test::readAll(company + "/VORA2005COPSEG00"), older);

        // Read back as written, the same copy is written.
        const test::CliRun sound = fixture.cli(
            {"--answer", "101220=Sim", "backup", QString::number(key), "--out", fixture.copyFolder()});
        QCOMPARE(sound.status, 0);
        QCOMPARE(sound.out, company + "/VORA2005COPSEG00\n");
        QVERIFY(listedCopy(fixture).isValid());
    }

    // An empty refusal means the folder can be written to; a missing folder is refused with the
    // text of message 991070, and the command then ends with status 2.
    void refusesATargetItCannotWrite() {
        BackupFixture fixture;
        QCOMPARE(backupTargetRefusal(fixture.session, fixture.copyFolder()), QString());
        const QString missing = backupTargetRefusal(fixture.session, fixture.copyFolder() + "/nao-existe");
        QCOMPARE(missing, fixture.session.messages().Texto_Mensagem("991070"));
        const test::CliRun run =
            fixture.cli({"backup", "--all", "--out", fixture.copyFolder() + "/nao-existe"});
        QCOMPARE(run.status, 2);
    }

    // A disk without room for the copy: the question of a full disk, and no file is left.
    void aFullDiskLeavesNoCopy() {
        // SmallDisk mounts a small disk of its own; without root it cannot, and the test is
        // skipped.
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        // The disk is filled before the backup, so writing the copy runs out of room.
        disk.fill();
        ScriptedCopyProgress progress;
        const BackupOutcome outcome = backUpDeclarations(fixture.session, progress, disk.path(), {key});
        QCOMPARE(outcome.written, 0);
        QVERIFY(fixture.prompter.askedCodes().contains("101230"));
        QVERIFY(!QFile::exists(disk.path() + "/11222333/VORA2005COPSEG00"));
        // Once room is made again, the same call writes the copy.
        disk.release();
        QCOMPARE(backUpDeclarations(fixture.session, progress, disk.path(), {key}).written, 1);
    }

    // A copy that cannot be restored is listed with the reason; --all names it on standard error
    // and fails, restoring nothing; and a copy that changed after it was listed is refused
    // without changing anything stored.
    void refusesAHostileCopy_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<CopyRefusal>("refusal");
        QTest::newRow("a changed character")
            << bytes([](QByteArray copy) { return copy.replace("ALFA", "ALFO"); }) << CopyRefusal::Damaged;
        QTest::newRow("one byte of a number changed") << bytes([](QByteArray copy) {
            // Finds the first line starting with "03" after a CR LF and sets its 21st character to
            // 1 if it was 0, or to 0 otherwise. The checksum then no longer matches, so the
            // refusal is Damaged, not Malformed.
            const qsizetype line = copy.indexOf("\r\n03") + 2;
            return copy.replace(line + 20, 1, copy.at(line + 20) == '0' ? "1" : "0");
        }) << CopyRefusal::Damaged;
        // Dropping the last 30 bytes loses the trailer, so the copy counts as cut short rather
        // than damaged.
        QTest::newRow("cut short") << bytes([](QByteArray copy) { return copy.left(copy.size() - 30); })
                                   << CopyRefusal::CutShort;
        QTest::newRow("cut after a data line") << bytes([](QByteArray copy) {
            const QList<QByteArray> lines = copyLines(copy);
            // The header and the first data line alone, each properly ended, still count as cut
            // short.
            return lines.at(0) + "\r\n" + lines.at(1) + "\r\n";
        }) << CopyRefusal::CutShort;
        QTest::newRow("empty") << bytes([](QByteArray) { return QByteArray(); }) << CopyRefusal::CutShort;
        // A new version tag goes in columns 18 to 28 with a correct checksum, so only the version
        // is wrong.
        QTest::newRow("another version, sealed again") << bytes([](QByteArray copy) {
            QList<QByteArray> lines = copyLines(copy);
            lines[0].replace(18, 11, "VORA2005099");
            return resealed(lines);
        }) << CopyRefusal::OtherVersion;
        // A space inserted at column 18 makes the header one character too long.
        QTest::newRow("header of 41 characters")
            << bytes([](QByteArray copy) { return copy.insert(18, ' '); }) << CopyRefusal::Malformed;
        // Column 31 lies inside the checksum field, which must hold a number.
        QTest::newRow("letter in the checksum")
            << bytes([](QByteArray copy) { return copy.replace(31, 1, "A"); }) << CopyRefusal::Malformed;
        // Offset 42 is just past the 40-character header and its CR LF, so a 100000-character line
        // becomes the first data line.
        QTest::newRow("line longer than any table")
            << bytes([](QByteArray copy) { return copy.insert(42, QByteArray(100000, 'X') + "\r\n"); })
            << CopyRefusal::Malformed;
        QTest::newRow("lines ended by LF alone")
            << bytes([](QByteArray copy) { return copy.replace("\r\n", "\n"); }) << CopyRefusal::Malformed;
        QTest::newRow("garbage") << bytes([](QByteArray) {
            // Fixed, repeatable bytes with no copy structure at all.
            QByteArray garbage;
            for (int i = 0; i < 5000; ++i)
                garbage.append(char((i * 7919) % 256));
            return garbage;
        }) << CopyRefusal::Malformed;
        QTest::newRow("a data line of the wrong width, sealed again") << bytes([](QByteArray copy) {
            // The second data line is one character short but resealed, so the checksum holds and
            // only the width is wrong.
            QList<QByteArray> lines = copyLines(copy);
            lines[2].chop(1);
            return resealed(lines);
        }) << CopyRefusal::Malformed;
        // A folder where the copy file was cannot be read as a file.
        QTest::newRow("a folder under the copy's name") << Damage([](const QString& path) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkdir(path));
        }) << CopyRefusal::Unreadable;
    }
    void refusesAHostileCopy() {
        QFETCH(Damage, damage);
        QFETCH(CopyRefusal, refusal);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        // The listing is taken while the copy is still sound, so restoreCopies later receives a
        // listing that no longer matches the file.
        const QString path = backUp(fixture, key);
        const ListedCopy listed = listedCopy(fixture);
        damage(path);
        const QString reason = copyRefusalText(refusal);

        // Listed again after the damage, the copy keeps its place with the refusal attached.
        const QList<ListedCopy> copies = Lista_Copias(fixture.session, fixture.copyFolder());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().fileName, path);
        QCOMPARE(copies.first().refusal, std::optional<CopyRefusal>(refusal));
        const test::CliRun shown = fixture.cli({"restore", fixture.copyFolder()});
        // Listing reports refused copies but still succeeds.
        QCOMPARE(shown.status, 0);
        QCOMPARE(shown.out, path + "  recusada: " + reason + "\n");

        const test::CliRun all = fixture.cli({"restore", fixture.copyFolder(), "--all"});
        QCOMPARE(all.status, 2);
        QCOMPARE(all.out, QString());
        // With --all, a refused copy fails the whole command: nothing appears on standard output,
        // its reason goes to standard error, and the one stored declaration is untouched.
        QCOMPARE(all.err, path + ": cópia de segurança recusada: " + reason + "\n");
        QCOMPARE(fixture.declarationRows(), 1);

        // Restored after it was listed sound, the copy is checked again and refused.
        fixture.prompter.setAnswer("101330", Answer::Yes);
        ScriptedCopyProgress progress;
        const RestoreOutcome outcome = restoreCopies(fixture.session, progress, {listed});
        QCOMPARE(outcome.restored, 0);
        QCOMPARE(outcome.failed, QStringList{path});
        // Another version has its own message; every other refusal asks 101110.
        if (refusal == CopyRefusal::OtherVersion)
            QVERIFY(fixture.prompter.asked().last().text.contains("é diferente da versão atual."));
        else
            QVERIFY(fixture.prompter.askedCodes().contains("101110"));
        // The stored declaration keeps its key and stays the only one.
        QCOMPARE(fixture.listableKeys(), QList<int>{key});
        QCOMPARE(fixture.declarationRows(), 1);
    }

    // Copies named on the command line: only those are checked and restored, and only those count
    // toward the status.
    void restoresTheNamedCopies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("restored");
        QTest::addColumn<int>("status");
        QTest::newRow("by path, a damaged copy beside it")
            << "44555666/VORA2005COPSEG00" << QStringList{"BETA SERVICOS LTDA"} << 0;
        QTest::newRow("by absolute path")
            << "{folder}/11222333/VORA2005COPSEG00" << QStringList{"ALFA COMERCIO LTDA"} << 0;
        QTest::newRow("by 14-digit CNPJ") << kCnpj << QStringList{"ALFA COMERCIO LTDA"} << 0;
        QTest::newRow("by 14-digit CNPJ, a damaged copy of another branch beside it")
            << kOtherCnpj << QStringList{"BETA SERVICOS LTDA"} << 0;
        QTest::newRow("by the 8-digit root, a damaged copy among its copies")
            << "44555666" << QStringList{"BETA SERVICOS LTDA"} << 2;
        QTest::newRow("a damaged copy by its path") << "44555666/VORA2005COPSEG01" << QStringList() << 2;
        QTest::newRow("by the CNPJ of the damaged copy") << kBranchCnpj << QStringList() << 2;
    }
    void restoresTheNamedCopies() {
        QFETCH(QString, name);
        QFETCH(QStringList, restored);
        QFETCH(int, status);
        BackupFixture fixture;
        // Three declarations: ALFA goes in 11222333, while BETA and GAMA go in 44555666 as 00 and
        // 01, in key order.
        const QList<int> keys{
            fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA"),
            fixture.data.insertDeclaration(
                {{"Nu_CNPJ", kOtherCnpj}, {"No_Nome_Empresarial", "BETA SERVICOS LTDA"}}),
            fixture.data.insertDeclaration(
                {{"Nu_CNPJ", kBranchCnpj}, {"No_Nome_Empresarial", "GAMA INDUSTRIA LTDA"}})};
        ScriptedCopyProgress progress;
        const BackupOutcome written =
            backUpDeclarations(fixture.session, progress, fixture.copyFolder(), keys);
        const QString damaged = fixture.copyFolder() + "/44555666/VORA2005COPSEG01";
        // The last copy written is GAMA's, the 01 of the shared folder.
        QCOMPARE(written.copies.last(), damaged);
        // GAMA becomes GAMO in the bytes, which the checksum then refuses as damaged.
        test::writeAll(damaged, test::readAll(damaged).replace("GAMA", "GAMO"));
        // All three declarations are deleted, so every declaration listed afterwards came from the
        // restore.
        for (const int key : keys)
            QCOMPARE(fixture.cli({"delete", QString::number(key)}).status, 0);

        const test::CliRun run =
            fixture.cli({"restore", fixture.copyFolder(), name.replace("{folder}", fixture.copyFolder())});
        QCOMPARE(run.status, status);
        QStringList names;
        for (const ListedDeclaration& declaration : listableDeclarations(fixture.session.database()))
            names.append(declaration.name);
        QCOMPARE(names, restored);
        // The command prints one output line per declaration restored.
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts).size(), restored.size());
        // The damaged copy is named on standard error exactly when the name chose it, and only
        // that sets status 2. An 8-digit root chooses both copies of its folder, so BETA is
        // restored and the status is still 2.
        QCOMPARE(
            run.err.contains(damaged + ": cópia de segurança recusada: danificada (soma de verificação)"),
            status == 2);
    }

    // A name that chooses no copy file is a usage error that names it; nothing is restored.
    void refusesANameOfNoCopy_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a CNPJ without copies") << "99888777000166";
        QTest::newRow("a root without copies") << "99888777";
        QTest::newRow("a path to no copy") << "11222333/VORA2005COPSEG07";
        QTest::newRow("a file that is no copy") << "11222333/leia-me.txt";
        QTest::newRow("neither path nor CNPJ") << "alfa";
    }
    void refusesANameOfNoCopy() {
        QFETCH(QString, name);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        backUp(fixture, key);
        // A file that is not a copy sits in the company folder for the "leia-me.txt" row.
        test::writeAll(fixture.copyFolder() + "/11222333/leia-me.txt", "texto");
        QVERIFY(fixture.cli({"delete", QString::number(key)}).status == 0);

        // The valid kCnpj is given beside the bad name, yet the whole command is refused with
        // status 1 and even ALFA is not restored.
        const test::CliRun run = fixture.cli({"restore", fixture.copyFolder(), kCnpj, name});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("corresponde a " + name), qPrintable(run.err));
        QCOMPARE(fixture.declarationRows(), 0);
        // --all together with a name is also a usage error.
        QCOMPARE(fixture.cli({"restore", fixture.copyFolder(), "--all", kCnpj}).status, 1);
    }

    // For a copy removed after it was listed, restoring it first reports the open error and then
    // asks 101110, and the stored declaration remains.
    void refusesACopyGoneSinceItWasListed() {
        BackupFixture fixture;
        const QString path = backUp(fixture, fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA"));
        const ListedCopy listed = listedCopy(fixture);
        QVERIFY(QFile::remove(path));
        // Clearing the prompter makes the restore's two questions the first two recorded.
        fixture.prompter.clear();
        ScriptedCopyProgress progress;
        QCOMPARE(restoreCopies(fixture.session, progress, {listed}).restored, 0);
        QVERIFY(fixture.prompter.asked().at(0).text.startsWith("Erro ao tentar abrir a cópia de segurança "));
        QCOMPARE(fixture.prompter.asked().at(1).code, "101110");
        QCOMPARE(fixture.declarationRows(), 1);
    }

    // The version tag is read from the copy's header and shown in the listing; restoring such a
    // copy is refused with the version message and adds nothing.
    void refusesACopyOfAnotherDatabaseVersion() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QString path = backUp(fixture, key);
        QList<QByteArray> lines = copyLines(test::readAll(path));
        lines[0].replace(18, 11, "VORA2005099");
        test::writeAll(path, resealed(lines));
        QVERIFY(fixture.cli({"delete", QString::number(key)}).status == 0);

        const ListedCopy listed = listedCopy(fixture);
        QCOMPARE(listed.versionTag, "VORA2005099");
        QCOMPARE(listed.refusal, std::optional<CopyRefusal>(CopyRefusal::OtherVersion));
        ScriptedCopyProgress progress;
        QCOMPARE(restoreCopies(fixture.session, progress, {listed}).restored, 0);
        QVERIFY(fixture.prompter.asked().last().text.contains("é diferente da versão atual."));
        QCOMPARE(fixture.declarationRows(), 0);
    }

    // Only files named with two digits inside a folder named by eight digits count as copies. A
    // copy at the top of the folder, in a seven-digit folder, or with a one-digit number is
    // ignored, even though its bytes are sound.
    void listsOnlyCopiesInCompanyFolders() {
        BackupFixture fixture;
        const QString path = backUp(fixture, fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA"));
        const QByteArray copy = test::readAll(path);
        test::writeAll(fixture.copyFolder() + "/VORA2005COPSEG05", copy);
        test::writeAll(fixture.copyFolder() + "/1122233/VORA2005COPSEG05", copy);
        test::writeAll(fixture.copyFolder() + "/11222333/VORA2005COPSEG5", copy);
        QCOMPARE(Lista_Copias(fixture.session, fixture.copyFolder()).size(), 1);
    }

    // Answering No to the replacement question leaves the stored declaration as it was.
    void declinedReplacementChangesNothing_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("stopped");
        // Nao refuses this copy and goes on, while Cancelar also sets stopped; neither restores
        // anything.
        QTest::newRow("Nao") << Answer::No << false;
        QTest::newRow("Cancelar stops") << Answer::Cancel << true;
    }
    void declinedReplacementChangesNothing() {
        QFETCH(Answer, answer);
        QFETCH(bool, stopped);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        backUp(fixture, key);
        const QJsonObject before = fixture.shown(key);
        fixture.prompter.setAnswer("101330", answer);
        ScriptedCopyProgress progress;
        const RestoreOutcome outcome = restoreCopies(fixture.session, progress, {listedCopy(fixture)});
        QCOMPARE(outcome.stopped, stopped);
        QCOMPARE(outcome.restored, 0);
        QCOMPARE(fixture.listableKeys(), QList<int>{key});
        QCOMPARE(fixture.shown(key), before);
    }

    // Replacing the open declaration closes it; its saved copy goes too, so it is not reopened.
    void replacingTheOpenDeclarationClosesIt() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        backUp(fixture, key);
        // Makes the stored declaration the open one and saves its copy, so both record its key.
        fixture.session.declaration().current().key = key;
        fixture.session.declaration().saveCopy();
        fixture.prompter.setAnswer("101330", Answer::Yes);
        ScriptedCopyProgress progress;
        const RestoreOutcome outcome = restoreCopies(fixture.session, progress, {listedCopy(fixture)});
        QCOMPARE(outcome.restored, 1);
        // Both the open declaration and its saved copy are cleared to key 0.
        QCOMPARE(fixture.session.declaration().current().key, 0);
        QCOMPARE(fixture.session.declaration().savedCopy().key, 0);
        // The only listable declaration is the one the restore added.
        QCOMPARE(fixture.listableKeys(), outcome.keys);
    }

    // Cancelar while a copy that replaces a stored declaration is read: the stored one stays
    // listable and unchanged, also once the program starts again.
    void cancelledRestoreLeavesTheStoredDeclaration_data() {
        QTest::addColumn<int>("cancelAtLook");
        // Each count is the look at which the progress answers Cancelar; the row names say where
        // in the copy that falls.
        QTest::newRow("before the reading") << 1;
        QTest::newRow("after the declaration row") << 2;
        QTest::newRow("among the monthly rows") << 6;
        QTest::newRow("among the carried values") << 25;
    }
    void cancelledRestoreLeavesTheStoredDeclaration() {
        QFETCH(int, cancelAtLook);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        backUp(fixture, key);
        // The declaration is renamed after the backup, so the stored declaration differs from the
        // copy and a wrong outcome would show.
        QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);
        const QJsonObject before = fixture.shown(key);

        fixture.prompter.setAnswer("101330", Answer::Yes);
        ScriptedCopyProgress progress(cancelAtLook);
        const RestoreOutcome outcome = restoreCopies(fixture.session, progress, {listedCopy(fixture)});
        QCOMPARE(outcome.restored, 0);
        // The last message reports the cancelled restore.
        QVERIFY(fixture.prompter.asked().last().text.contains("cancelada"));
        QCOMPARE(fixture.listableKeys(), QList<int>{key});
        QCOMPARE(fixture.declarationRows(), 1);
        QCOMPARE(fixture.shown(key), before);
        QCOMPARE(fixture.cli({"init"}).status, 0); // the next start
        QCOMPARE(fixture.listableKeys(), QList<int>{key});
        QCOMPARE(fixture.shown(key), before);
    }

    // A run that stops after any step of the restore leaves a state that the next start settles:
    // before the reading is concluded the stored declaration comes back, after it the copy's.
    void startUpSettlesARestoreStoppedAfterEachStep_data() {
        QTest::addColumn<int>("stepsDone");
        QTest::addColumn<bool>("copyWins");
        QTest::newRow("after reading the copy") << 1 << false;
        QTest::newRow("after marking it restored") << 2 << true;
        QTest::newRow("after deleting the replaced one") << 3 << true;
        QTest::newRow("after settling") << 4 << true;
    }
    void startUpSettlesARestoreStoppedAfterEachStep() {
        QFETCH(int, stepsDone);
        QFETCH(bool, copyWins);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QJsonObject copied = fixture.shown(key);
        const QString path = backUp(fixture, key);
        QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);
        const QJsonObject stored = fixture.shown(key);

        // The test drives CopyRestore itself, replacing declaration key, and stops after stepsDone
        // of its four steps.
        const CopyLayout layout = CopyLayout::read(fixture.session.database());
        CopyRestore restore(fixture.session.database(), layout, key);
        ScriptedCopyProgress progress;
        // The steps run in this order: read the copy, mark it restored, delete the replaced
        // declaration, settle.
        const std::function<void()> steps[] = {
            [&] { QCOMPARE(restore.Le_Copia(path, progress).verdict, CopyVerdict::Whole); },
            [&] { restore.markRestored(); }, [&] { restore.deleteReplaced(); }, [&] { restore.settle(); }};
        for (int step = 0; step < stepsDone; ++step)
            steps[step]();
        // Until settle runs, no declaration is listable, because the stored one and the copy's are
        // both hidden.
        QCOMPARE(fixture.listableKeys().size(), stepsDone == 4 ? 1 : 0);

        QCOMPARE(fixture.cli({"init"}).status, 0); // the next start
        const QList<int> keys = fixture.listableKeys();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(fixture.declarationRows(), 1);
        // Marking the copy's declaration restored is the point of decision: before it, the start
        // keeps the stored key; from then on, it keeps the copy's declaration under a new key.
        QCOMPARE(keys.first() == key, !copyWins);
        QCOMPARE(fixture.shown(keys.first()), copyWins ? copied : stored);
    }

    // Undoing a restore still being read gives the stored declaration back at once; one already
    // marked restored is decided, and the next start finishes it.
    void undoingARestore_data() {
        QTest::addColumn<bool>("markedRestored");
        QTest::newRow("while being read") << false;
        QTest::newRow("once marked restored") << true;
    }
    void undoingARestore() {
        QFETCH(bool, markedRestored);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QJsonObject copied = fixture.shown(key);
        const QString path = backUp(fixture, key);
        QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);
        const QJsonObject stored = fixture.shown(key);

        // The same manual restore as above, but ended by Desfaz_Recuperacao after the read or
        // after the mark.
        const CopyLayout layout = CopyLayout::read(fixture.session.database());
        CopyRestore restore(fixture.session.database(), layout, key);
        ScriptedCopyProgress progress;
        QCOMPARE(restore.Le_Copia(path, progress).verdict, CopyVerdict::Whole);
        if (markedRestored)
            restore.markRestored();
        restore.Desfaz_Recuperacao();
        // If unmarked, the stored declaration is listable again at once; if marked, nothing is
        // listable until the start finishes the copy's restore.
        QCOMPARE(fixture.listableKeys(), markedRestored ? QList<int>{} : QList<int>{key});

        QCOMPARE(fixture.cli({"init"}).status, 0);
        const QList<int> keys = fixture.listableKeys();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(fixture.declarationRows(), 1);
        QCOMPARE(fixture.shown(keys.first()), markedRestored ? copied : stored);
    }

    // The restore's end is refused, the user gives it up, and so is a statement of its
    // undoing: after the next start there is one declaration, the stored one as it was or the
    // copy's whole, and the start says which. (The undoing once stored the removal of the copy's
    // declaration without the un-marking of the stored one, which the next start then deleted.)
    void refusedUndoingLeavesOneWholeDeclaration_data() {
        QTest::addColumn<Access>("refused");
        QTest::addColumn<bool>("copyWins");
        QTest::addColumn<QString>("told");
        // The copy's declaration is never marked restored, and not given up either.
        QTest::newRow("un-marking of the stored one") << Access::Update << false
                                                      << "Recuperação de cópia de segurança interrompida "
                                                         "desfeita: 11.222.333/0001-81 ALFA COMERCIO LTDA";
        // Marked restored, the stored one not removed, the copy's not removed either.
        QTest::newRow("removal of either declaration")
            << Access::Delete << true
            << "Recuperação de cópia de segurança concluída: 11.222.333/0001-81 ALFA COMERCIO LTDA";
    }
    void refusedUndoingLeavesOneWholeDeclaration() {
        QFETCH(Access, refused);
        QFETCH(bool, copyWins);
        QFETCH(QString, told);
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QJsonObject copied = fixture.shown(key);
        backUp(fixture, key);
        const ListedCopy listed = listedCopy(fixture);
        QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);
        const QJsonObject stored = fixture.shown(key);
        fixture.prompter.setAnswer("101330", Answer::Yes);
        fixture.prompter.clear();

        // The statement refusal is armed only once the copy has been read whole (step 99), so the
        // read succeeds and what follows is refused on DECLARACAO.
        std::optional<test::StatementRefusal> refusal;
        ReadThenCall progress([&] { refusal.emplace(fixture.session.database(), refused, "DECLARACAO"); });
        const RestoreOutcome outcome = restoreCopies(fixture.session, progress, {listed});
        // The refusal must have struck; resetting it lets the checks and the next start use the
        // store normally.
        QVERIFY(refusal && refusal->struck());
        refusal.reset();
        QCOMPARE(outcome.restored, 0);
        // After 101330, only 991070 is asked, and its answer gives the restore up.
        QCOMPARE(fixture.prompter.askedCodes(), QStringList({"101330", "991070"})); // Cancelar
        // Both declarations are still stored and neither is listable, which leaves the decision to
        // the start.
        QCOMPARE(fixture.declarationRows(), 2);
        QVERIFY(fixture.listableKeys().isEmpty());

        const test::CliRun init = fixture.cli({"init"});
        QCOMPARE(init.status, 0);
        // The start's output after its first line is a single report of what it decided.
        QCOMPARE(init.out.split('\n', Qt::SkipEmptyParts).mid(1), QStringList{told});
        const QList<int> keys = fixture.listableKeys();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(fixture.declarationRows(), 1);
        QCOMPARE(keys.first() != key, copyWins);
        QCOMPARE(fixture.shown(keys.first()), copyWins ? copied : stored);
    }

    // A store that fails at any moment of the restore (an I/O error) leaves, once the program
    // starts again, one declaration: the stored one as it was or the copy's whole, never a mix.
    void aStoreFailureLeavesOneWholeDeclaration() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QJsonObject copied = fixture.shown(key);
        backUp(fixture, key);
        const ListedCopy listed = listedCopy(fixture);
        QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);
        const QJsonObject stored = fixture.shown(key);
        fixture.prompter.setAnswer("101330", Answer::Yes);
        // Counts the passes the interruption reached; more than three must have struck, or too few
        // moments were tried.
        int struck = 0;
        // Each pass interrupts the store after a later count of steps (50, 447, 844 and so on).
        // The fixture carries over between passes, so the loop only goes on while the stored
        // declaration survived.
        for (int steps = 50; steps < 20000; steps += 397) {
            ScriptedCopyProgress progress;
            RestoreOutcome outcome;
            {
                // Destroyed at the end of this block, before the outcome is judged and the start
                // runs.
                test::StoreInterruption interruption(fixture.session.database(), steps);
                outcome = restoreCopies(fixture.session, progress, {listed});
                struck += interruption.struck() ? 1 : 0;
                if (!interruption.struck())
                    QCOMPARE(outcome.restored, 1);
            }
            if (outcome.restored == 1)
                break; // the interruption came too late to matter
            // Before the restart: the restore undone, or decided and left for the start to finish.
            const bool decided = fixture.data.database()
                                     .scalar("SELECT COUNT(*) FROM DECLARACAO WHERE In_Operacao = 2")
                                     .toInt() == 1;
            QVERIFY(decided || fixture.listableKeys() == QList<int>{key});
            QCOMPARE(fixture.cli({"init"}).status, 0);
            const QList<int> keys = fixture.listableKeys();
            QCOMPARE(keys.size(), 1);
            QCOMPARE(fixture.declarationRows(), 1);
            const QJsonObject now = fixture.shown(keys.first());
            // Whatever the start kept is whole: either the stored declaration under key, or the
            // copy's under another key.
            QVERIFY(keys.first() == key ? now == stored : now == copied);
            if (keys.first() != key)
                break; // the copy replaced the stored declaration
        }
        QVERIFY(struck > 3);
    }

    // Retry after a store failure while the copy is built writes the whole copy.
    void retryAfterAStoreFailureWritesTheCopy() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QByteArray expected = test::readAll(backUp(fixture, key));
        // The replacement question is answered Sim, and the store failure 990057 is answered
        // Retry.
        fixture.prompter.setAnswer("101220", Answer::Yes);
        fixture.prompter.setAnswer("990057", Answer::Retry);
        for (int steps = 5; steps < 20000; steps += 97) {
            std::optional<test::StoreInterruption> interruption;
            interruption.emplace(fixture.session.database(), steps);
            // When 990057 is asked, the interruption is removed, so the Retry finds the store
            // working again.
            fixture.prompter.setEcho([&](const Prompt& prompt) {
                if (prompt.code == QLatin1String("990057"))
                    interruption.reset();
            });
            ScriptedCopyProgress progress;
            const BackupOutcome outcome =
                backUpDeclarations(fixture.session, progress, fixture.copyFolder(), {key});
            // An interruption that is gone was removed by the echo, so it struck; one still
            // present may never have been reached.
            const bool struck = !interruption || interruption->struck();
            interruption.reset();
            fixture.prompter.setEcho({});
            QCOMPARE(outcome.written, 1);
            // The copy written after a retry is byte for byte the one written without failures.
            QCOMPARE(test::readAll(outcome.copies.value(0)), expected);
            // Once an interruption comes too late to strike, later counts cannot strike either.
            if (!struck)
                break;
        }
    }

    // Retry after a store failure at any moment ends with the copy's declaration alone: a
    // failure once the replacement was decided finishes that restore instead of starting another.
    void retryAfterAStoreFailureRestoresOnce() {
        BackupFixture fixture;
        const int key = fixture.fillDeclaration(kCnpj, "ALFA COMERCIO LTDA");
        const QJsonObject copied = fixture.shown(key);
        backUp(fixture, key);
        const ListedCopy listed = listedCopy(fixture);
        QVERIFY(fixture.cli({"edit", QString::number(key), "No_Nome_Empresarial=BETA LTDA"}).status == 0);
        fixture.prompter.setAnswer("101330", Answer::Yes);
        fixture.prompter.setAnswer("990057", Answer::Retry);
        for (int steps = 50; steps < 20000; steps += 397) {
            std::optional<test::StoreInterruption> interruption;
            interruption.emplace(fixture.session.database(), steps);
            // The store comes back as the user answers Retry.
            fixture.prompter.setEcho([&](const Prompt& prompt) {
                if (prompt.code == QLatin1String("990057"))
                    interruption.reset();
            });
            ScriptedCopyProgress progress;
            const RestoreOutcome outcome = restoreCopies(fixture.session, progress, {listed});
            const bool struck = !interruption || interruption->struck();
            interruption.reset();
            fixture.prompter.setEcho({});
            // Every pass restores exactly once, whether the interruption struck or not.
            QCOMPARE(outcome.restored, 1);
            QCOMPARE(fixture.cli({"init"}).status, 0);
            const QList<int> keys = fixture.listableKeys();
            QCOMPARE(keys.size(), 1);
            QCOMPARE(fixture.declarationRows(), 1);
            QCOMPARE(fixture.shown(keys.first()), copied);
            if (!struck)
                break; // the restore now runs before any interruption
            // Renaming again gives the next pass a stored declaration that differs from the copy.
            QVERIFY(fixture.cli({"edit", QString::number(keys.first()), "No_Nome_Empresarial=BETA LTDA"})
                        .status == 0);
        }
    }
};

VORA_TEST_GUILESS_MAIN(BackupRestoreTest)
#include "tst_BackupRestore.moc"
