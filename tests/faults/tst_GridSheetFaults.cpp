#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "StoreFaults.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "calc/CalculationDriver.h"
#include "sheets/CellGridModel.h"
#include "sheets/GridSheetWindow.h"
#include "sheets/SheetGridView.h"
#include "sheets/SheetListBuilder.h"
#include "sheets/frm04ApuracaoSimples.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"
#include "store/DeclarationRegistry.h"
#include "store/SheetRows.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using namespace vora;

namespace {

const QString kSheet = QStringLiteral("04A");
const QString kSheetTable = QStringLiteral("APURACAO_SIMPLES_04A");

// A data folder with one declaration of a microempresa (sheet 04A) whose revenue of each month
// is stored (January 1.000,00 to December 12.000,00) and not computed yet: saving the sheet
// changes its computed lines, so any write shows in the stored rows.
class StoredDeclaration {
public:
    StoredDeclaration() {
        key_ = data_.insertDeclaration(
            {{"In_Enquadramento", "1"}, {"Va_LimiteME", 120000.0}, {"Va_LimiteEPP", 1200000.0}});
        Database& db = data_.database();
        DeclarationContext context;
        context.loadByKey(db, key_);
        Dictionary dictionary(db);
        dictionary.LoadDictionary();
        SheetRows(db).createForNewDeclaration(context, SheetListBuilder::build(context, dictionary));
        db.execute("UPDATE APURACAO_SIMPLES_04A SET Linha_03 = In_Mes * 1000 WHERE In_Declaracao = ?",
                   {key_});
        db.close();
    }

    int key() const { return key_; }
    QString databasePath() const { return data_.folder().databasePath(); }

    // A copy of the database in a folder of its own.
    bool copyTo(const QString& folder) const {
        return QFile::copy(databasePath(), DataFolder(folder).databasePath());
    }

private:
    test::TempDataFolder data_;
    int key_ = 0;
};

// The stored declaration opened as the main window opens one, on a copy of its database.
struct OpenedCopy {
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    Session session;
    int key;

    // In a folder of its own, or in the one given (a small disk).
    explicit OpenedCopy(const StoredDeclaration& stored, const QString& folder = {})
        : session(DataFolder(folder.isEmpty() ? dir.path() : folder), prompter)
        , key(stored.key()) {
        if (!stored.copyTo(session.folder().path()) ||
            !session.database().open(session.folder().databasePath()))
            qFatal("the copy of the test database did not open");
        session.setYears({"2004", "2005"});
        session.dictionary().LoadDictionary();
        DeclarationRegistry(session).open(key);
    }

    // Everything stored of a sheet: its rows and its carried values, read past the indexes.
    QString storedSheet(const QString& table, const QString& sheetCode) {
        const QString rows = session.database()
                                 .scalar(QString("SELECT group_concat(%1, '|') FROM (SELECT * FROM %2 "
                                                 "NOT INDEXED WHERE In_Declaracao = ? ORDER BY 2) t")
                                             .arg(allColumns(table), table),
                                         {key})
                                 .toString();
        const QString carried = session.database()
                                    .scalar("SELECT group_concat(Seq_Campo || ',' || In_Periodo || ',' || "
                                            "In_Coluna || '=' || Va_Transporte, '|') FROM (SELECT * FROM "
                                            "TRANSPORTE NOT INDEXED WHERE In_Declaracao = ? AND In_Ficha = ? "
                                            "ORDER BY Seq_Campo, In_Periodo, In_Coluna)",
                                            {key, sheetCode})
                                    .toString();
        return rows + " / " + carried;
    }
    QString storedSimplesSheet() { return storedSheet(kSheetTable, kSheet); }

    double storedRevenue(int month) {
        return session.database()
            .scalar("SELECT Linha_03 FROM APURACAO_SIMPLES_04A NOT INDEXED WHERE In_Declaracao = ? AND "
                    "In_Mes = ?",
                    {key, month})
            .toDouble();
    }

private:
    QString allColumns(const QString& table) {
        QStringList quoted;
        for (const QString& column : session.database().columns(table))
            quoted.append("quote(t." + column + ")");
        return quoted.join(" || ',' || ");
    }
};

SheetListEntry entryOf(Session& session, const QString& code) {
    for (const SheetListEntry& sheet : session.sheetList())
        if (sheet.code == code)
            return sheet;
    qFatal("the declaration has no such sheet");
}

// The window of sheet 04A shown by itself, as the navigation shows it.
std::unique_ptr<GridSheetWindow> showSimplesSheet(Session& session) {
    auto window = std::make_unique<frm04ApuracaoSimples>(session, entryOf(session, kSheet));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(900, 640);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qFatal("the sheet window did not become active");
    return window;
}

// Types a value into January's revenue and leaves the cell with Enter.
void typeJanuaryRevenue(GridSheetWindow& window, const QString& keys) {
    const int row = window.driver().rowOfItem(3);
    window.grid()->setFocus();
    window.grid()->placeCursor(row, PeriodColumns::FirstColumn);
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

QString shownJanuaryRevenue(const GridSheetWindow& window) {
    const int row = window.driver().rowOfItem(3);
    return window.model()->index(row, PeriodColumns::FirstColumn).data().toString().trimmed();
}

// The declaration recomputed, or what the grid window does as it opens and is left: the sheet
// loaded for display, then saved. True when it was all done.
bool runOperation(CalculationDriver& driver, bool recomputation) {
    if (recomputation)
        return driver.RecomputeDeclaration(true);
    const bool shown = driver.ShowGridSheet(kSheet);
    return driver.SaveSheetValues(kSheet) == CalculationDriver::SaveResult::Saved && shown;
}

} // namespace

// Store failures while a grid sheet is read or saved, where the user meets them: the message
// names the cause, what was typed stays on screen, and what is stored is never a read cut
// short written back.
class TestGridSheetFaults : public QObject {
    Q_OBJECT

private:
    StoredDeclaration stored_;

    // The steps of the store an operation runs, within a factor of two.
    int stepsOf(bool recomputation) {
        for (int steps = 64;; steps *= 2) {
            OpenedCopy copy(stored_);
            CalculationDriver driver(copy.session);
            test::StoreInterruption interruption(copy.session.database(), steps);
            runOperation(driver, recomputation);
            if (!interruption.struck())
                return steps;
        }
    }

    // Sheets 04A and 07 as stored after an operation (none: as they were).
    QStringList storedSheets(std::optional<bool> recomputation) {
        OpenedCopy copy(stored_);
        CalculationDriver driver(copy.session);
        if (recomputation && !runOperation(driver, *recomputation))
            qFatal("the operation failed without a fault");
        return {copy.storedSimplesSheet(), copy.storedSheet("DADOS_SIMPLES", "07")};
    }

private slots:
    // A read interrupted at any moment of opening or recomputing a sheet: the user is told of
    // an input/output failure and, the store working again, nothing read in part is written
    // back. Each sheet holds what it held or its whole recomputation, and no sheet after one
    // that failed is saved; every month keeps its revenue.
    void readCutShortIsNeverWrittenBack_data() {
        QTest::addColumn<bool>("recomputation");
        QTest::newRow("opening the sheet's window") << false;
        QTest::newRow("recomputing the declaration") << true;
    }
    void readCutShortIsNeverWrittenBack() {
        QFETCH(bool, recomputation);
        const QStringList before = storedSheets(std::nullopt);
        const QStringList after = storedSheets(recomputation);
        QVERIFY(after.constFirst() != before.constFirst());
        const int steps = stepsOf(recomputation);
        int struck = 0;
        for (int step = 0; step < steps; step += std::max(1, steps / 40)) {
            OpenedCopy copy(stored_);
            CalculationDriver driver(copy.session);
            std::optional<test::StoreInterruption> interruption(std::in_place, copy.session.database(), step);
            copy.prompter.setEcho([&](const Prompt&) { interruption.reset(); });
            const bool completed = runOperation(driver, recomputation);
            if (completed) {
                QCOMPARE(copy.prompter.askedCodes(), QStringList());
                continue;
            }
            ++struck;
            QCOMPARE(copy.prompter.askedCodes(), QStringList{"990057"});
            const QString sheet04A = copy.storedSimplesSheet();
            const QString sheet07 = copy.storedSheet("DADOS_SIMPLES", "07");
            QVERIFY2(sheet04A == before.at(0) || sheet04A == after.at(0), qPrintable(QString::number(step)));
            QVERIFY2(sheet07 == before.at(1) || sheet07 == after.at(1), qPrintable(QString::number(step)));
            QVERIFY2(sheet04A == after.at(0) || sheet07 == before.at(1), qPrintable(QString::number(step)));
            for (int month = 1; month <= 12; ++month)
                QCOMPARE(copy.storedRevenue(month), month * 1000.0);
        }
        QVERIFY(struck > 10);
    }

    // The primary key's index of the sheet's table damaged: the window says the sheet could not
    // be read in place of a blank grid and leaves the stored rows alone; so does the
    // recomputation.
    void damagedIndexLeavesTheSheetUnread() {
        OpenedCopy copy(stored_);
        const QString before = copy.storedSimplesSheet();
        const QString path = copy.session.folder().databasePath();
        copy.session.database().close();
        QVERIFY(test::damageIndex(path, test::primaryKeyIndexOf(path, kSheetTable)));
        QVERIFY(copy.session.database().open(path));

        {
            std::unique_ptr<GridSheetWindow> window = showSimplesSheet(copy.session);
            QVERIFY(!window->isLoaded());
            QVERIFY(!window->grid()->isVisible());
            auto* notice = window->findChild<QLabel*>("lblFichaNaoLida");
            QVERIFY(notice && notice->isVisible());
            QVERIFY(window->Atualiza_Campos());
            window->close();
        }
        CalculationDriver driver(copy.session);
        QVERIFY(!driver.RecomputeDeclaration(true));
        QCOMPARE(copy.prompter.askedCodes(), QStringList({"999993", "999993"}));
        QCOMPARE(copy.storedSimplesSheet(), before);
        QCOMPARE(copy.storedRevenue(12), 12000.0);
    }

    // A save the store refuses, from the window: the message names the cause, the typed value
    // stays on screen and the stored one is the old one; the window reports that the edit was
    // not kept, so that the main window can ask before it discards it. (A database opened
    // read-only is only viewed: this is one that stops taking writes while the sheet is open.)
    void refusedSaveKeepsWhatWasTyped_data() {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("message");
        QTest::newRow("disk full") << true << "990061";
        QTest::newRow("database refusing writes") << false << "991070";
    }
    void refusedSaveKeepsWhatWasTyped() {
        QFETCH(bool, diskFull);
        QFETCH(QString, message);
        test::SmallDisk disk;
        if (diskFull && !disk.isMounted())
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        OpenedCopy copy(stored_, diskFull ? disk.path() : QString());
        std::unique_ptr<GridSheetWindow> window = showSimplesSheet(copy.session);
        typeJanuaryRevenue(*window, "50000");
        if (diskFull)
            disk.fill();
        else
            copy.session.database().execute("PRAGMA query_only = ON");

        QVERIFY(!window->Atualiza_Campos());
        QCOMPARE(copy.prompter.askedCodes(), QStringList{message});
        QCOMPARE(shownJanuaryRevenue(*window), QString("50.000,00"));
        QCOMPARE(copy.storedRevenue(1), 1000.0);

        if (diskFull)
            disk.release();
        else
            copy.session.database().execute("PRAGMA query_only = OFF");
        QVERIFY(window->Atualiza_Campos());
        QCOMPARE(copy.storedRevenue(1), 50000.0);
    }

    // "set" with the disk full by the time it saves: status 2, the message of a full disk,
    // the stored value the old one.
    void setOnAFullDiskChangesNothing() {
        test::SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        QVERIFY(stored_.copyTo(disk.path()));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QStringList shown;
        int status = 0;
        {
            cli::CliContext context(disk.path(), outStream, errStream);
            // The negative value's question comes after the sheet was read and before it is
            // saved: the disk fills up then.
            context.prompter().setAnswer("001580", Answer::Yes);
            context.prompter().setEcho([&](const Prompt& prompt) {
                shown.append(prompt.code);
                if (prompt.code == "001580")
                    disk.fill();
            });
            status = cli::runSet(context, {QString::number(stored_.key()), "07", "3", "0", "-500,00"});
        }
        disk.release();
        QCOMPARE(status, int(cli::Failed));
        QCOMPARE(shown, QStringList({"001580", "990061"}));
        Database database;
        QVERIFY(database.open(DataFolder(disk.path()).databasePath()));
        QCOMPARE(
            database.scalar("SELECT Linha_03 FROM DADOS_SIMPLES WHERE In_Declaracao = ?", {stored_.key()})
                .toDouble(),
            0.0);
    }
};

VORA_TEST_MAIN(TestGridSheetFaults)
#include "tst_GridSheetFaults.moc"
