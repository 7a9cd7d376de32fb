/*
 * Tests the shell's startup sequence against real database files in temporary folders. It covers
 * first and later starts, a second session on a folder already in use, a wrong version, damaged
 * files, index repair, read-only checks, compaction, file permissions and font fallback. The
 * helpers in the anonymous namespace fill a store with many rows and then damage it in one of
 * three ways: overwriting page bytes, editing sqlite_schema under writable_schema, or changing
 * rows while an index is out of the schema. Each test then runs StartupSequence::runAll or
 * DatabaseMaintenance::run. It checks the prompts read back through prompter.asked(), the report,
 * the log and the file's hash.
 */
#include "StoreFaults.h"
#include "TestMain.h"
#include "shell/DatabaseMaintenance.h"
#include "shell/ScreenFonts.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "shell/StartupSequence.h"
#include "store/DatabaseCreator.h"

#include <QCryptographicHash>
#include <QTest>
#include <optional>
#include <sys/stat.h>

using namespace vora;

// QTest::addColumn and QFETCH can only carry types known to Qt's meta-type system, so the enum
// must be declared here before the data-driven tests use it.
Q_DECLARE_METATYPE(MaintenanceReport::Outcome)

namespace {

// Every start in these tests uses the test binary's folder, with false and 0 for the other two
// fields.
StartupEnvironment commandLine() {
    return StartupEnvironment{QCoreApplication::applicationDirPath(), false, 0};
}

// Checks for an empty list first, so a test that expected a prompt and got none fails on the
// comparison rather than on reading past the end of the list.
QString firstText(const ScriptedPrompter& prompter) {
    return prompter.asked().isEmpty() ? QString() : prompter.asked().constFirst().text;
}

// 200 declarations of 12 months each give 2400 revenue rows, which is enough to spread each index
// over several pages.
constexpr int kDeclarations = 200;
// Used both to find the table's primary-key index and, in
// otherDamageEndsTheStartBeforeTheMainWindow, to find the table's own root page.
const QString kRevenueTable = "APURACAO_SIMPLES_04A";

// Declarations with a year of monthly revenue each: enough rows for indexes of several pages.
void storeDeclarations(const QString& path) {
    // All inserts run in one transaction, so the 2600 rows reach the file in a single commit.
    Database database;
    QVERIFY(database.open(path));
    Transaction transaction(database);
    for (int key = 1; key <= kDeclarations; ++key) {
        // The CNPJ is the key zero-padded to 14 digits, so key 7 gives "00000000000007".
        database.execute("INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ, In_Operacao, In_Decla_Excluida) "
                         "VALUES (?, ?, 0, 0)",
                         {key, QString("%1").arg(key, 14, 10, QChar('0'))});
        // In_Coluna repeats the month and Linha_03 is key*1000+month, so declaration 150 in
        // December holds 150012. damageConfinedToIndexesIsMended reads this value back.
        for (int month = 1; month <= 12; ++month)
            database.execute("INSERT INTO APURACAO_SIMPLES_04A (In_Declaracao, In_Mes, In_Coluna, Linha_03) "
                             "VALUES (?, ?, ?, ?)",
                             {key, month, month, key * 1000.0 + month});
    }
    transaction.commit();
}

// What the stored rows hold, read from the tables themselves (no index).
QString storedRows(const Database& database) {
    // NOT INDEXED makes both subqueries scan the tables themselves, so a damaged index cannot
    // change the result. The text has the form "count/sum count/cnpjs" and is compared before and
    // after repair.
    return database
        .scalar("SELECT (SELECT COUNT(*) || '/' || SUM(Linha_03) FROM APURACAO_SIMPLES_04A NOT INDEXED) || ' "
                "' || "
                "(SELECT COUNT(*) || '/' || GROUP_CONCAT(Nu_CNPJ) FROM DECLARACAO NOT INDEXED)")
        .toString();
}

// Returns an empty string when the file cannot be opened, so a comparison against a real result
// then fails.
QString storedRows(const QString& path) {
    Database database;
    return database.open(path) ? storedRows(database) : QString();
}

// SQLite answers "ok" when it finds nothing wrong; otherwise it returns its first finding.
QString integrity(const Database& database) {
    return database.scalar("PRAGMA integrity_check").toString();
}

// Page numbers count from 1 and pages are taken to be 4096 bytes, so page 3 starts at byte 8192.
// The first 16 bytes of that page are overwritten with fixed bytes.
void garblePage(const QString& path, qint64 page) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek((page - 1) * 4096));
    file.write(QByteArray(1, char(0x33)) + QByteArray(15, char(0xFF)));
}

// Gives 0 when the file cannot be opened.
qint64 pageOf(const QString& path, const QString& sql, const QVariantList& values) {
    Database database;
    return database.open(path) ? database.scalar(sql, values).toLongLong() : 0;
}

// Rows stored while the index was out of the schema are missing from it, as from an index
// a crash left behind its table.
void storeBehindTheIndex(const QString& path, const QString& index) {
    // The index's schema row is saved column by column (type, name, tbl_name, rootpage, sql) so
    // that it can be put back unchanged later.
    QVariantList entry;
    {
        Database database;
        QVERIFY(database.open(path));
        QSqlQuery row = database.query(
            "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema WHERE name = ?", {index});
        QVERIFY(nextRow(row));
        for (int column = 0; column < 5; ++column)
            entry.append(row.value(column));
        // With the row deleted, the next connection sees no index. The update of row 7 and the
        // delete of row 8 therefore leave the index's entries for those rows as they were.
        database.execute("PRAGMA writable_schema = ON");
        database.execute("DELETE FROM sqlite_schema WHERE name = ?", {index});
    }
    {
        // A fresh connection is opened so these statements run against the schema without the
        // index.
        Database database;
        QVERIFY(database.open(path));
        database.execute("UPDATE DECLARACAO SET Nu_CNPJ = '99999999000191' WHERE In_Declaracao = 7");
        database.execute("DELETE FROM DECLARACAO WHERE In_Declaracao = 8");
    }
    // The saved row goes back with its old root page, so the index now disagrees with its table on
    // rows 7 and 8.
    Database database;
    QVERIFY(database.open(path));
    database.execute("PRAGMA writable_schema = ON");
    database.execute("INSERT INTO sqlite_schema VALUES (?, ?, ?, ?, ?)", entry);
}

// A unique index emptied behind its table's back (its root page swapped for that of an index
// that holds nothing) lets a duplicate row in; the index can then no longer be rebuilt.
void storeDuplicateBehindTheIndex(const QString& path, const QString& index) {
    {
        Database database;
        QVERIFY(database.open(path));
        // A partial index with WHERE 0 never holds an entry, so its root page is an empty tree
        // that can be lent to the target index.
        database.execute("CREATE INDEX lender ON APURACAO_SIMPLES_04A (In_Declaracao) WHERE 0");
        database.execute("PRAGMA writable_schema = ON");
        database.execute("UPDATE sqlite_schema SET rootpage = (SELECT rootpage FROM sqlite_schema "
                         "WHERE name = 'lender') WHERE name = ?",
                         {index});
        // Only the borrowed root remains in use; dropping the lender's schema row leaves the
        // unique index pointing at that empty tree.
        database.execute("DELETE FROM sqlite_schema WHERE name = 'lender'");
    }
    Database database;
    QVERIFY(database.open(path));
    // Declaration 1, month 1, column 1 already exists. The emptied unique index does not catch the
    // duplicate, and afterwards the index can no longer be rebuilt.
    database.execute("INSERT INTO APURACAO_SIMPLES_04A (In_Declaracao, In_Mes, In_Coluna, Linha_03) "
                     "VALUES (1, 1, 1, 5)");
}

// SHA-256 of the whole file, so any write to it shows as a different value. Gives an empty array
// when the file cannot be opened.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// Gives an empty string when the log does not exist.
QString logOf(const DataFolder& folder) {
    QFile log(folder.logPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Keeps only the permission bits, so a folder set to owner-only reads 0700. Gives -1 when stat
// fails.
int permissionsOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

// GarbledRoot overwrites the index through test::damageIndex, GarbledLeaf overwrites the index's
// last leaf page, and MissingEntries leaves rows out of the index through storeBehindTheIndex.
enum class IndexDamage { GarbledRoot, GarbledLeaf, MissingEntries };

} // namespace

Q_DECLARE_METATYPE(IndexDamage)

class TestStartupSequence : public QObject {
    Q_OBJECT

private slots:
    // The data folder is a subfolder that does not exist yet, so the start must create it before
    // building the database.
    void firstStartBuildsTheDatabase() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.filePath("dados")), prompter};
        StartupSequence startup(session, commandLine());

        QVERIFY(startup.runAll());
        QVERIFY(startup.databaseCreated());
        QVERIFY(prompter.asked().isEmpty());
        QVERIFY(startup.report().isEmpty());
        QVERIFY(session.database().isOpen());
        QCOMPARE(session.years().calendar, QString("2004"));
        QCOMPARE(session.years().exercise, QString("2005"));
        QVERIFY(QFileInfo(session.folder().deliveryFolder()).isDir());
    }

    // The first session is still in scope when the second starts on the same folder. The second
    // start is refused with one system-modal information prompt and opens no database.
    void secondStartOnTheSameFolderIsRefused() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session first{DataFolder(dir.path()), prompter};
        QVERIFY(StartupSequence(first, commandLine()).runAll());

        Session second{DataFolder(dir.path()), prompter};
        QVERIFY(!StartupSequence(second, commandLine()).runAll());
        QCOMPARE(prompter.asked().size(), 1);
        const Prompt& refusal = prompter.asked().constFirst();
        QCOMPARE(refusal.text, QString("Já existe uma seção aberta para o aplicativo. "));
        QCOMPARE(refusal.title, QString("VORA 2005 Pessoa Jurídica - Declarações Simplificadas."));
        QCOMPARE(refusal.style.icon, Icon::Information);
        QVERIFY(refusal.systemModal);
        QVERIFY(!second.database().isOpen());
    }

    // In_Operacao 7 marks an interrupted change of identification. The later start undoes it,
    // leaving DECLARACAO empty, and reports the CNPJ 12345678000195 formatted as
    // 12.345.678/0001-95.
    void laterStartChecksTheExistingDatabase() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        {
            Session session{DataFolder(dir.path()), prompter};
            QVERIFY(StartupSequence(session, commandLine()).runAll());
            session.database().execute(
                "INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao) VALUES ('12345678000195', 7)");
        }
        Session session{DataFolder(dir.path()), prompter};
        StartupSequence startup(session, commandLine());
        QVERIFY(startup.runAll());
        QVERIFY(!startup.databaseCreated());
        QCOMPARE(session.database().scalar("SELECT COUNT(*) FROM DECLARACAO").toInt(), 0); // recovered
        QCOMPARE(startup.report().mended,
                 QStringList{"Alteração de identificação interrompida desfeita: 12.345.678/0001-95"});
        QVERIFY(startup.report().leftUndone.isEmpty());
    }

    // An operation the store refuses to settle is told with its cause, and the start goes on;
    // the windows tell it with a warning.
    void operationLeftUndoneIsToldAndTheStartGoesOn() {
        // The steps are run one by one instead of through runAll. This lets the refusal on deletes
        // from DECLARACAO be put in place right after "open database" and before the step that
        // settles interrupted operations.
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        {
            Session session{DataFolder(dir.path()), prompter};
            QVERIFY(StartupSequence(session, commandLine()).runAll());
            session.database().execute("INSERT INTO DECLARACAO (Nu_CNPJ, No_Nome_Empresarial, In_Operacao, "
                                       "In_Decla_Excluida) VALUES ('12345678000195', 'ALFA LTDA', 1, 0)");
        }
        Session session{DataFolder(dir.path()), prompter};
        StartupSequence startup(session, commandLine());
        std::optional<test::StatementRefusal> refusal;
        for (const StartupSequence::Step& step : startup.steps()) {
            // QVERIFY2 names the step that failed in the test output.
            QVERIFY2(step.run(), qPrintable(step.name));
            if (step.name == "open database")
                refusal.emplace(session.database(), test::StatementRefusal::Access::Delete, "DECLARACAO");
        }
        QVERIFY(prompter.asked().isEmpty());
        QVERIFY(startup.report().mended.isEmpty());
        QCOMPARE(
            startup.report().leftUndone,
            QStringList{"Não foi possível remover a nova declaração interrompida: 12.345.678/0001-95 ALFA "
                        "LTDA. Caminho não encontrado ou acesso negado. Verifique a pasta indicada. Nova "
                        "tentativa na próxima abertura do programa."});
        QCOMPARE(startup.report().notice().style.icon, Icon::Exclamation);
        QVERIFY(logOf(session.folder()).contains("Não foi possível remover a nova declaração interrompida"));
        // The row with In_Operacao 1 is still stored, because its removal was refused.
        QCOMPARE(session.database().scalar("SELECT COUNT(*) FROM DECLARACAO").toInt(), 1);
    }

    // The database is created sound and then only its header version is changed, so the version
    // check is the only reason the start ends.
    void wrongVersionEndsTheStart() {
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        QVERIFY(DatabaseCreator::create(folder.databasePath()).isEmpty());
        {
            Database database;
            QVERIFY(database.open(folder.databasePath()));
            database.execute("UPDATE HEADER SET Versao = 'VORA2004100'");
        }
        ScriptedPrompter prompter;
        Session session{folder, prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QCOMPARE(firstText(prompter), QString("Versão do banco de dados incorreta. Reinstale o aplicativo."));
        QVERIFY(!session.database().isOpen());
    }

    // A file of 8192 'x' bytes stands where the database should be.
    void damagedFileEndsTheStartWithTheRepairMessage() {
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        QFile file(folder.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
        file.close();
        ScriptedPrompter prompter;
        Session session{folder, prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QCOMPARE(firstText(prompter), DatabaseMaintenance::damageMessage(26)); // not a database at all
        QCOMPARE(prompter.asked().constFirst().style.icon, Icon::Critical);
    }

    // The rows cover a plain index's root page, the revenue table's primary-key index at its root
    // page and at a leaf page, and a plain index missing entries.
    void damageConfinedToIndexesIsMended_data() {
        QTest::addColumn<IndexDamage>("damage");
        QTest::addColumn<bool>("uniqueIndex");
        QTest::newRow("root page of an index") << IndexDamage::GarbledRoot << false;
        QTest::newRow("root page of a unique index") << IndexDamage::GarbledRoot << true;
        QTest::newRow("leaf page of a unique index") << IndexDamage::GarbledLeaf << true;
        QTest::newRow("index behind its table") << IndexDamage::MissingEntries << false;
    }
    void damageConfinedToIndexesIsMended() {
        QFETCH(IndexDamage, damage);
        QFETCH(bool, uniqueIndex);
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        const QString path = folder.databasePath();
        QVERIFY(DatabaseCreator::create(path).isEmpty());
        storeDeclarations(path);
        // A unique-index row damages the revenue table's primary-key index; any other row damages
        // DECLARACAO_CNPJ.
        const QString index = uniqueIndex ? test::primaryKeyIndexOf(path, kRevenueTable) : "DECLARACAO_CNPJ";
        if (damage == IndexDamage::MissingEntries)
            storeBehindTheIndex(path, index);
        const QString before = storedRows(path);
        if (damage == IndexDamage::GarbledRoot)
            QVERIFY(test::damageIndex(path, index));
        if (damage == IndexDamage::GarbledLeaf)
            garblePage(path, pageOf(path,
                                    "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' "
                                    "ORDER BY pageno DESC LIMIT 1",
                                    {index}));

        ScriptedPrompter prompter;
        Session session{folder, prompter};
        StartupSequence startup(session, commandLine());
        QVERIFY(startup.runAll());
        // On failure the message shows the text of the prompt that was shown.
        QVERIFY2(prompter.asked().isEmpty(), qPrintable(firstText(prompter)));
        // Told to the user, the store's own name of the index left out.
        QCOMPARE(startup.report().mended,
                 QStringList{"Índices reconstruídos: " +
                             QString(uniqueIndex ? "chave de APURACAO_SIMPLES_04A" : "DECLARACAO_CNPJ")});
        const Prompt notice = startup.report().notice();
        QCOMPARE(notice.text, "Na abertura, o programa verificou o Banco de Dados e fez o seguinte:\n\n• " +
                                  startup.report().mended.first());
        QCOMPARE(notice.style.icon, Icon::Information);
        const Database& database = session.database();
        QCOMPARE(integrity(database), QString("ok"));
        QCOMPARE(storedRows(database), before);
        // December's revenue is found again through the mended index.
        QCOMPARE(
            database
                .scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A WHERE In_Declaracao = ? AND In_Mes = 12 "
                        "AND In_Coluna = 12",
                        {150})
                .toDouble(),
            150012.0);
        QVERIFY(logOf(folder).contains("Índices reconstruídos: " + index));
    }

    // This damages the revenue table's own root page rather than an index, which repair must not
    // try to mend.
    void otherDamageEndsTheStartBeforeTheMainWindow() {
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        const QString path = folder.databasePath();
        QVERIFY(DatabaseCreator::create(path).isEmpty());
        storeDeclarations(path);
        garblePage(path, pageOf(path, "SELECT rootpage FROM sqlite_schema WHERE name = ?", {kRevenueTable}));
        const QByteArray damaged = contentOf(path);

        ScriptedPrompter prompter;
        Session session{folder, prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QCOMPARE(prompter.asked().size(), 1);
        QCOMPARE(firstText(prompter), DatabaseMaintenance::damageMessage(11));
        QVERIFY(
            firstText(prompter).startsWith("Não foi possível reparar o Banco de Dados!\rErro numero: 11\r"));
        QCOMPARE(prompter.asked().constFirst().style.icon, Icon::Critical);
        QVERIFY(!session.database().isOpen());
        // Equal hashes prove the failed start wrote nothing to the file.
        QCOMPARE(contentOf(path), damaged); // nothing was "mended" into the tables
        QVERIFY(logOf(folder).contains("Verificação de integridade: "));
    }

    void uniqueIndexThatCannotBeRebuiltIsReported() {
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        const QString path = folder.databasePath();
        QVERIFY(DatabaseCreator::create(path).isEmpty());
        storeDeclarations(path);
        // The duplicate row makes a rebuild of the primary-key index fail, so the start ends with
        // a damage message instead of a repair.
        storeDuplicateBehindTheIndex(path, test::primaryKeyIndexOf(path, kRevenueTable));

        ScriptedPrompter prompter;
        Session session{folder, prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QCOMPARE(prompter.asked().size(), 1);
        QCOMPARE(firstText(prompter), DatabaseMaintenance::damageMessage(19));
        QVERIFY(logOf(folder).contains("Índice não reconstruído: "));
    }

    // A file opened for viewing is checked, never written: index damage is reported, and free
    // space stays in the file.
    void readOnlyCheckWritesNothing_data() {
        QTest::addColumn<bool>("damagedIndex");
        QTest::addColumn<MaintenanceReport::Outcome>("outcome");
        QTest::newRow("damaged index") << true << MaintenanceReport::Outcome::Damaged;
        QTest::newRow("much free space") << false << MaintenanceReport::Outcome::Sound;
    }
    void readOnlyCheckWritesNothing() {
        QFETCH(bool, damagedIndex);
        QFETCH(MaintenanceReport::Outcome, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath("base.db");
        QVERIFY(DatabaseCreator::create(path).isEmpty());
        storeDeclarations(path);
        {
            Database database;
            QVERIFY(database.open(path));
            // Deleting the revenue rows of declarations 11 to 200 leaves 120 of the 2400 rows and
            // much free space in the file.
            database.execute("DELETE FROM APURACAO_SIMPLES_04A WHERE In_Declaracao > 10");
        }
        if (damagedIndex)
            QVERIFY(test::damageIndex(path, test::primaryKeyIndexOf(path, kRevenueTable)));
        const QByteArray before = contentOf(path);

        // A ReadOnly run must neither compact the free space nor rebuild the damaged index; the
        // equal hash before and after checks both.
        const MaintenanceReport report = DatabaseMaintenance::run(path, Database::Access::ReadOnly);
        QCOMPARE(report.outcome, outcome);
        QCOMPARE(contentOf(path), before);
    }

    void newDataIsReadableByItsOwnerOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath("novo/dados");
        ScriptedPrompter prompter;
        Session session{DataFolder(path), prompter};
        QVERIFY(StartupSequence(session, commandLine()).runAll());
        // A line is logged so the log file exists before its permissions are read.
        session.errors().log("uma linha");
        // Both the new parent folder and the data folder are created owner-only, as is the
        // delivery folder; the database and the log are owner read-write.
        QCOMPARE(permissionsOf(dir.filePath("novo")), 0700);
        QCOMPARE(permissionsOf(path), 0700);
        QCOMPARE(permissionsOf(session.folder().deliveryFolder()), 0700);
        QCOMPARE(permissionsOf(session.folder().databasePath()), 0600);
        QCOMPARE(permissionsOf(session.folder().logPath()), 0600);
    }

    void existingDataFolderKeepsItsPermissions() {
        QTemporaryDir dir;
        // The existing folder is set to 0755 first. The start must leave it as it is, while the
        // database it creates is still 0600.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        QVERIFY(StartupSequence(session, commandLine()).runAll());
        QCOMPARE(permissionsOf(dir.path()), 0755);
        QCOMPARE(permissionsOf(session.folder().databasePath()), 0600);
    }

    void unusableDataFolderEndsTheStart() {
        ScriptedPrompter prompter;
        // A path under /dev/null cannot become a folder, so the start ends at the data-folder
        // step.
        Session session{DataFolder("/dev/null/VORA2005"), prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QVERIFY(firstText(prompter).startsWith(
            "O programa VORA 2005 não pode ser executado a partir do diretório "));
    }

    void compactsOnlyWhenMuchOfTheFileIsFree() {
        QTemporaryDir dir;
        const QString path = dir.filePath("base.db");
        QVERIFY(DatabaseCreator::create(path).isEmpty());
        {
            Database database;
            QVERIFY(database.open(path));
            Transaction transaction(database);
            // 4000 rows of 500 characters take about 2 MB. Deleting them leaves that space free
            // inside the file.
            for (int i = 0; i < 4000; ++i)
                database.execute("INSERT INTO ERRO_PENDENCIA (No_Mensagem) VALUES (?)", {QString(500, 'x')});
            transaction.commit();
            database.execute("DELETE FROM ERRO_PENDENCIA");
        }
        const qint64 before = QFileInfo(path).size();
        const MaintenanceReport compacted = DatabaseMaintenance::run(path, Database::Access::ReadWrite);
        QCOMPARE(compacted.outcome, MaintenanceReport::Outcome::Sound);
        QVERIFY(compacted.mended.isEmpty());
        const qint64 after = QFileInfo(path).size();
        // Compaction must more than halve the file, yet it is not listed in mended, because plain
        // free space is not reported.
        QVERIFY2(after < before / 2, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        // A second run finds little free space and leaves the size unchanged, which shows
        // compaction depends on how much of the file is free.
        QCOMPARE(DatabaseMaintenance::run(path, Database::Access::ReadWrite).outcome,
                 MaintenanceReport::Outcome::Sound);
        QCOMPARE(QFileInfo(path).size(), after);
    }

    // Pages that nothing uses (an index lost from the schema) are given back, and told; a
    // compaction of plain free space is not.
    void lostPagesAreGivenBackAndTold() {
        QTemporaryDir dir;
        const QString path = dir.filePath("base.db");
        QVERIFY(DatabaseCreator::create(path).isEmpty());
        storeDeclarations(path);
        {
            Database database;
            QVERIFY(database.open(path));
            // Once its schema row is gone, the pages of the index "lost" are used by nothing, and
            // maintenance reports them as given back.
            database.execute("CREATE INDEX lost ON APURACAO_SIMPLES_04A (Linha_03)");
            database.execute("PRAGMA writable_schema = ON");
            database.execute("DELETE FROM sqlite_schema WHERE name = 'lost'");
        }
        const MaintenanceReport report = DatabaseMaintenance::run(path, Database::Access::ReadWrite);
        QCOMPARE(report.outcome, MaintenanceReport::Outcome::Sound);
        QCOMPARE(report.mended, QStringList{"Páginas sem uso do arquivo do Banco de Dados liberadas"});
        // After the pages are given back, a second run has nothing more to report.
        QVERIFY(DatabaseMaintenance::run(path, Database::Access::ReadWrite).mended.isEmpty());
    }

    void fontsFallBackBeforeRefusing_data() {
        // Columns: the installed font names, the general and fixed fonts offered as fallbacks, and
        // the expected substitutes for Arial and MS Sans Serif. An empty arial means find gives no
        // result.
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("general");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("arial");
        QTest::addColumn<QString>("sansSerif");
        QTest::newRow("both installed") << QStringList{"Arial", "MS Sans Serif"} << "DejaVu Sans"
                                        << ""
                                        << "Arial"
                                        << "MS Sans Serif";
        QTest::newRow("general font stands in")
            << QStringList{"DejaVu Sans", "DejaVu Sans Mono"} << "DejaVu Sans"
            << "DejaVu Sans Mono"
            << "DejaVu Sans"
            << "DejaVu Sans";
        // Names are matched with their case, so "arial" is not taken for Arial. The fixed font
        // stands in for both because the general font is empty.
        QTest::newRow("lower-case arial is another font") << QStringList{"arial", "DejaVu Sans Mono"} << ""
                                                          << "DejaVu Sans Mono"
                                                          << "DejaVu Sans Mono"
                                                          << "DejaVu Sans Mono";
        QTest::newRow("nothing usable") << QStringList{} << "DejaVu Sans"
                                        << ""
                                        << ""
                                        << "";
    }
    void fontsFallBackBeforeRefusing() {
        QFETCH(QStringList, installed);
        QFETCH(QString, general);
        QFETCH(QString, fixed);
        QFETCH(QString, arial);
        QFETCH(QString, sansSerif);
        const std::optional<ScreenFonts> fonts = ScreenFonts::find(installed, general, fixed);
        // A result is expected exactly when the row names an Arial substitute.
        QCOMPARE(fonts.has_value(), !arial.isEmpty());
        if (fonts) {
            QCOMPARE(fonts->arial, arial);
            QCOMPARE(fonts->sansSerif, sansSerif);
        }
    }
};

// The entry point comes from TestMain.h and runs every private slot of this class.
VORA_TEST_GUILESS_MAIN(TestStartupSequence)
#include "tst_StartupSequence.moc"
