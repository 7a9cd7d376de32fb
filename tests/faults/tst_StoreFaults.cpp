#include "../sheets/ListSheetFixture.h"
#include "StoreFaults.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "calc/SheetTable.h"
#include "sheets/ListSheetContext.h"
#include "sheets/PartnerSheet.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/DeclarationRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace vora;

namespace {

const QString kCnpj = QStringLiteral("11222333000181");

struct Outcome {
    int status = -1; // -1: the program did not end by itself (a crash or an abort)
    QString out;
    QString err;
};

Outcome cli(const QString& dataDir, const QStringList& arguments) {
    QProcess process;
    process.start(VORA_CLI_PATH, QStringList{"--data-dir", dataDir} + arguments);
    process.waitForFinished(60'000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray checksumOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

QStringList partner(const QString& cpf, const QString& name) {
    return {"Nu_CPF=" + cpf, "No_PF=" + name, "Va_Percentual_Total=50"};
}

// A data folder with one declaration of the whole year 2004, made and filled through the
// command line: a company name and two partners.
struct FilledFolder {
    FilledFolder() {
        key = cli(path(), {"new", "--cnpj", kCnpj, "--enquadramento", "1"}).out.trimmed().toInt();
        cli(path(), {"edit", QString::number(key), "No_Nome_Empresarial=ALFA LTDA"});
        cli(path(),
            QStringList{"rows", QString::number(key), "06", "add"} + partner("98765432100", "Carla Dias"));
        cli(path(),
            QStringList{"rows", QString::number(key), "06", "add"} + partner("11111111111", "Ana Lima"));
    }

    QString path() const { return dir.path(); }
    QString databasePath() const { return QDir(dir.path()).filePath("VORA2005.db"); }
    Outcome run(const QStringList& arguments) const { return cli(path(), arguments); }

    // What the user's data are: the declarations with their names and partners.
    QString stored() const {
        Database database;
        if (!database.open(databasePath(), Database::Access::ReadOnly))
            return QStringLiteral("(not readable)");
        QStringList rows;
        QSqlQuery query = database.query(
            "SELECT d.In_Declaracao, d.In_Operacao, d.No_Nome_Empresarial, COUNT(s.In_Seq_REG)"
            " FROM DECLARACAO d LEFT JOIN DIRIGENTES_SOCIOS_TITULAR s ON s.In_Declaracao = d.In_Declaracao"
            " GROUP BY d.In_Declaracao ORDER BY d.In_Declaracao");
        while (nextRow(query))
            rows.append(QStringList{query.value(0).toString(), query.value(1).toString(),
                                    query.value(2).toString(), query.value(3).toString()}
                            .join(':'));
        return rows.join(',');
    }

    QTemporaryDir dir;
    int key = 0;
};

// The database of a filled folder moved to a small disk of its own, the folder keeping a link
// to it: the lock file and the log stay writable, the database's disk fills.
struct FullDiskFolder : FilledFolder {
    bool moveToDisk() {
        if (!disk.isMounted())
            return false;
        const QString moved = QDir(disk.path()).filePath("VORA2005.db");
        return QFile::copy(databasePath(), moved) && QFile::remove(databasePath()) &&
               QFile::link(moved, databasePath());
    }

    test::SmallDisk disk;
};

} // namespace

// Faults of the store where the user meets them, on the command line and in the engine: what
// the user is told, and that what was stored stays whole.
class TestStoreFaults : public QObject {
    Q_OBJECT

private slots:
    void fullDiskRefusesTheWriteAndStoresNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("list row added") << QStringList{
            "rows", "1", "06", "add", "Nu_CPF=12345678909", "No_PF=Rui Reis", "Va_Percentual_Total=10"};
        QTest::newRow("edit") << QStringList{"edit", "1", "No_Nome_Empresarial=BETA LTDA"};
        QTest::newRow("new") << QStringList{"new", "--cnpj", "12345678000195", "--enquadramento", "1"};
        QTest::newRow("delete") << QStringList{"delete", "1"};
    }
    void fullDiskRefusesTheWriteAndStoresNothing() {
        QFETCH(QStringList, arguments);
        FullDiskFolder folder;
        QCOMPARE(folder.key, 1);
        if (!folder.moveToDisk())
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        const QString before = folder.stored();
        folder.disk.fill();

        const Outcome outcome = folder.run(arguments);
        QCOMPARE(outcome.status, 2);
        QVERIFY2(outcome.err.contains("990061: "), qPrintable(outcome.err));
        QVERIFY2(!outcome.err.contains("SQL") && !outcome.err.contains("disk"), qPrintable(outcome.err));
        QCOMPARE(outcome.out, QString());

        folder.disk.release();
        QCOMPARE(folder.stored(), before);
        QCOMPARE(folder.run({"list"}).out.count('\n'), 1); // no other declaration listed
    }

    // A damaged index is mended by the start, or the command refuses by its cause; never an
    // abort, and nothing of the user's data is lost or half-changed.
    void damagedIndexNeverAbortsACommand_data() {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("list") << "DECLARACAO_OPERACAO" << QStringList{"list"} << "1:0:ALFA LTDA:2";
        QTest::newRow("show") << "DIRIGENTES_SOCIOS_TITULAR_DECLARACAO" << QStringList{"show", "1"}
                              << "1:0:ALFA LTDA:2";
        QTest::newRow("rows list") << "DIRIGENTES_SOCIOS_TITULAR_DECLARACAO"
                                   << QStringList{"rows", "1", "06", "list"} << "1:0:ALFA LTDA:2";
        QTest::newRow("edit") << "DECLARACAO_CNPJ" << QStringList{"edit", kCnpj + ":2004", "No_Bairro=Centro"}
                              << "1:0:ALFA LTDA:2";
        QTest::newRow("delete") << "DIRIGENTES_SOCIOS_TITULAR_DECLARACAO" << QStringList{"delete", "1"} << "";
    }
    void damagedIndexNeverAbortsACommand() {
        QFETCH(QString, index);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        FilledFolder folder;
        const QString before = folder.stored();
        QCOMPARE(before, QString("1:0:ALFA LTDA:2"));
        QVERIFY(test::damageIndex(folder.databasePath(), index));

        const Outcome outcome = folder.run(arguments);
        QVERIFY2(outcome.status == 0 || outcome.status == 2, qPrintable(outcome.err));
        if (outcome.status == 2) {
            QVERIFY2(outcome.err.contains("999993: "), qPrintable(outcome.err));
            QCOMPARE(folder.stored(), before);
        } else {
            QCOMPARE(folder.stored(), expected);
        }
        QVERIFY2(!outcome.err.contains("SQL"), qPrintable(outcome.err));
    }

    // Looking at a declaration leaves the file as it was, byte for byte.
    void lookingLeavesTheFileAsItWas() {
        FilledFolder folder;
        QCOMPARE(folder.run({"list"}).status, 0);
        const QByteArray before = checksumOf(folder.databasePath());
        for (const QStringList& arguments :
             {QStringList{"show", "1"}, QStringList{"show", "1", "--json"},
              QStringList{"rows", "1", "06", "list"}, QStringList{"rows", "1", "08", "list", "--json"}}) {
            const Outcome outcome = folder.run(arguments);
            QVERIFY2(outcome.status == 0, qPrintable(outcome.err));
        }
        QCOMPARE(checksumOf(folder.databasePath()), before);
    }

    // A read cut short while a list sheet opens is a failure, never a shorter list, and the
    // opening writes nothing whatever happens.
    void interruptedReadOpeningAListSheet() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        for (int i = 0; i < 30; ++i)
            data.database().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF)"
                                    " VALUES (?, ?, ?, 'Sócio')",
                                    {key, 30 - i, QString("%1").arg(i, 11, 10, QChar('0'))});
        const ListSheetContext context = *ListSheetContext::load(data.database(), key);
        const auto changes = [&] { return data.database().scalar("SELECT total_changes()").toInt(); };
        const int changesBefore = changes();
        int failures = 0;
        bool opened = false;
        for (int steps = 0; !opened && steps < 100000; steps += 1 + steps / 20) {
            PartnerSheet sheet(data.database(), context);
            test::StoreInterruption interruption(data.database(), steps);
            try {
                sheet.open();
                opened = true;
                QCOMPARE(sheet.rowCount(), 30);
            } catch (const DatabaseError& error) {
                QCOMPARE(error.failureKind(), FailureKind::InputOutput);
                ++failures;
            }
        }
        QVERIFY(opened);
        QVERIFY(failures > 5);
        QCOMPARE(changes(), changesBefore);
    }

    // A row whose write or read-back is cut short is not stored, and the editor still holds it:
    // the same "Ok" repeated once the store works again (what Retry does) stores it once.
    void interruptedRowWriteRepeatedStoresTheRowOnce() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        const ListSheetContext context = *ListSheetContext::load(data.database(), key);
        const auto storedRows = [&] {
            return data.database()
                .scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?", {key})
                .toInt();
        };
        int failures = 0;
        for (int steps = 0;; steps += 1 + steps / 20) {
            PartnerSheet sheet(data.database(), context);
            sheet.open();
            QVERIFY(sheet.include());
            QVERIFY(test::typeFields(sheet, partner("98765432100", "Carla Dias")));
            bool struck = false;
            try {
                test::StoreInterruption interruption(data.database(), steps);
                QVERIFY(sheet.ok().written);
            } catch (const DatabaseError&) {
                struck = true;
                QCOMPARE(storedRows(), 0);
                QVERIFY(sheet.ok().written);
            }
            QCOMPARE(storedRows(), 1);
            QCOMPARE(sheet.rowCount(), 1);
            if (!struck)
                break;
            ++failures;
            data.database().execute("DELETE FROM DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?", {key});
        }
        QVERIFY(failures > 3);
    }

    // A sheet table whose rows are not selected by the declaration key is refused rather than
    // emptied for every declaration.
    void sheetDeleteRefusesATableWithoutTheDeclarationKey() {
        test::TempDataFolder data;
        for (int i = 0; i < 2; ++i)
            data.database().execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem) VALUES (?, 1)",
                                    {data.insertDeclaration()});
        const SheetTable table(data.database(), "PJ_BENS_EXTERIOR");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.deleteRows(data.database(), 1, "05"));
        QCOMPARE(data.database().scalar("SELECT COUNT(*) FROM PJ_BENS_EXTERIOR").toInt(), 2);
    }

    // Deleting several declarations is one transaction: wherever the store stops it, all are
    // still there, with their rows, or none is.
    void interruptedDeleteOfSeveralDeclarations() {
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        Session session(data.folder(), prompter);
        QVERIFY(session.database().open(data.folder().databasePath()));
        QList<int> keys;
        for (int i = 0; i < 3; ++i) {
            keys.append(data.insertDeclaration());
            for (int n = 1; n <= 5; ++n)
                data.database().execute(
                    "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N) VALUES (?, ?)",
                    {keys.last(), n});
        }
        const auto remaining = [&] {
            return session.database()
                .scalar("SELECT COUNT(*) FROM DECLARACAO d JOIN DIRIGENTES_SOCIOS_TITULAR s"
                        " ON s.In_Declaracao = d.In_Declaracao")
                .toInt();
        };
        int failures = 0;
        bool deleted = false;
        for (int steps = 0; !deleted && steps < 100000; steps += 1 + steps / 20) {
            {
                test::StoreInterruption interruption(session.database(), steps);
                try {
                    DeclarationRegistry(session).deleteDeclarations(keys);
                    deleted = true;
                } catch (const DatabaseError&) {
                    ++failures;
                }
            }
            QCOMPARE(remaining(), deleted ? 0 : 15);
        }
        QVERIFY(deleted);
        QVERIFY(failures > 5);
        QCOMPARE(session.database().scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR").toInt(), 0);
    }
};

VORA_TEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_StoreFaults.moc"
