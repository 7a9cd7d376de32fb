/*
 * Drives the main window through tests in which the store fails in the middle of an edit: either
 * the disk under the database fills up, or the database is reopened read-only. FailingStore seeds
 * a declaration, points the session at the database file that will fail, opens the declaration and
 * activates the window. Each test then opens a sheet, types into it, calls strike(), and commits
 * the edit with OK, Tab or the Fechar command. The checks compare the codes the scripted prompter
 * was asked, what the widgets still show, and what storedStreet and storedPartners read back from
 * the database.
 */
#include "../ui/MainWindowFixture.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "sheets/EntrySheetWindow.h"
#include "sheets/ListSheetWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace vora;

namespace {

// The two ways the store is made to fail; the fixture constructor and strike() both branch on it.
enum class Fault { DiskFull, ReadOnly };

// What the user is told of each fault.
QString messageOf(Fault fault) {
    // Tests compare this code with the prompter's asked codes. A DiskFull failure must therefore
    // ask the first code and a ReadOnly failure the second.
    return fault == Fault::DiskFull ? QStringLiteral("990061") : QStringLiteral("991070");
}

// Indices as passed to OpenFolder and chooseNode in showSheet: sheet 02 is node 1 of folder 0, and
// sheet 06 is node 0 of folder 2.
constexpr int kRegistrationFolder = 0;
constexpr int kSheet02 = 1;
constexpr int kInformationFolder = 2;
constexpr int kSheet06 = 0;
// Used both as the field widget name on sheet 02 and as the DECLARACAO column that storedStreet
// reads.
const QString kStreet = QStringLiteral("No_Logradouro");
// The question asked on Fechar when an edit could not be saved; tests script its answer.
const QString kDiscardQuestion = QStringLiteral("001165");

// A declaration open in the main window over a store that fails when the test strikes: the
// disk under the database fills up, or the database can no longer be written.
class FailingStore : public test::MainWindowFixture {
public:
    // The order matters: seed the declaration, settle the database path, reopen the session
    // database there, and only then open the declaration. This way every write the window makes
    // goes to the file strike() will spoil. Setup results are kept in copied and active so tests
    // can check them with QVERIFY.
    FailingStore(Fault fault, test::SmallDisk& disk)
        : fault_(fault)
        , disk_(disk) {
        // "Rua Velha" is the value storedStreet must still return after any failed save.
        key = declaration("Padaria Central", {{kStreet, "Rua Velha"}});
        databasePath_ = data.folder().databasePath();
        if (fault == Fault::DiskFull) {
            // For DiskFull the database is copied onto the small disk, so that fill() takes the
            // space the database writes into; copied records whether the copy succeeded.
            databasePath_ = disk.path() + "/VORA2005.db";
            copied = QFile::copy(data.folder().databasePath(), databasePath_);
        }
        // Reopening here rather than after openDeclaration keeps the declaration's window bound to
        // the database at databasePath_.
        session.database().close();
        session.database().open(databasePath_);
        openDeclaration(key);
        window().activateWindow();
        // Key and mouse clicks are aimed at the active window, so tests verify this flag before
        // typing.
        active = QTest::qWaitForWindowActive(&window());
    }

    // Called after the typing, so that only the commit meets the failing store. ReadOnly reopens
    // the same file without write access. clear() drops the codes asked so far, so askedCodes
    // later holds only what the commit asked.
    void strike() {
        if (fault_ == Fault::DiskFull) {
            disk_.fill();
        } else {
            session.database().close();
            session.database().open(databasePath_, Database::Access::ReadOnly);
        }
        prompter.clear();
    }

    // Returns whatever sheet window the panel shows after choosing the node; tests cast it to the
    // expected kind and verify the result is not null.
    SheetWindow* showSheet(int folder, int node) {
        panel().OpenFolder(folder);
        panel().chooseNode(node);
        return sheetWindow();
    }

    // Reads the database directly, bypassing the window, so it shows what was actually stored and
    // not what the widget displays.
    QString storedStreet() {
        return session.database()
            .scalar("SELECT No_Logradouro FROM DECLARACAO WHERE In_Declaracao = ?", {key})
            .toString();
    }
    // Zero means the typed partner never reached the store.
    int storedPartners() {
        return session.database()
            .scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?", {key})
            .toInt();
    }

    // Key of the seeded declaration; tests compare openKey() with it to tell whether the
    // declaration is still open.
    int key = 0;
    // Starts true so that ReadOnly fixtures, which copy nothing, pass the setup check.
    bool copied = true;
    bool active = false;

private:
    Fault fault_;
    // Held by reference, so the SmallDisk must outlive the fixture; each test declares the disk
    // before the fixture.
    test::SmallDisk& disk_;
    // The file the session uses; strike() reopens this same path read-only.
    QString databasePath_;
};

// Returns null for a widget that is not a QLineEdit; callers dereference the result, so the fields
// they pass must be line edits.
QLineEdit* lineOf(QWidget* field) {
    return qobject_cast<QLineEdit*>(field);
}

// Replaces a field's text by typing, as the user does, and stays in it.
void typeInto(QWidget* field, const QString& text) {
    // The click gives the field focus. selectAll makes keyClicks replace the old text instead of
    // appending to it.
    QTest::mouseClick(field, Qt::LeftButton);
    lineOf(field)->selectAll();
    QTest::keyClicks(field, text);
}

// A partner typed into the detail area of sheet 06; the focus stays in the name.
void typePartner(ListSheetWindow& window) {
    // The Include button puts the list sheet into its "INCLUIR" detail mode. The name is typed
    // last, so focus ends in the name field with the row not yet committed.
    QTest::mouseClick(window.includeButton(), Qt::LeftButton);
    typeInto(window.fieldWidget("Nu_CPF"), "52998224725");
    typeInto(window.fieldWidget("Va_Percentual_Total"), "60");
    typeInto(window.fieldWidget("No_PF"), "Maria Souza");
}

// The detail area still holds the typed partner, reformatted by the sheet ("52998224725" shows as
// "529.982.247-25", "60" as "60,00"). The sheet is still in INCLUIR mode, and no grid row was
// added.
bool showsTypedPartner(ListSheetWindow& window) {
    return window.modeText() == "INCLUIR" &&
           lineOf(window.fieldWidget("Nu_CPF"))->text() == "529.982.247-25" &&
           lineOf(window.fieldWidget("No_PF"))->text() == "Maria Souza" &&
           lineOf(window.fieldWidget("Va_Percentual_Total"))->text() == "60,00" &&
           window.list()->rowCount() == 0;
}

} // namespace

// Registers Fault so that QTest::addColumn<Fault> and QFETCH can carry it.
Q_DECLARE_METATYPE(Fault)

class TestWindowFaults : public QObject {
    Q_OBJECT

private:
    static void addFaults() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("disk full") << Fault::DiskFull;
        QTest::newRow("read-only") << Fault::ReadOnly;
    }

    // Only DiskFull needs the small disk; ReadOnly rows run wherever the database can be reopened
    // read-only.
    static bool skipped(Fault fault, const test::SmallDisk& disk) {
        return fault == Fault::DiskFull && !disk.isMounted();
    }

private slots:
    void listRowThatCannotBeWrittenStaysAsTyped_data() { addFaults(); }
    // OK on sheet 06 after the store fails must ask exactly the fault's message, keep the typed
    // partner on screen, and store no partner row.
    void listRowThatCannotBeWrittenStaysAsTyped() {
        QFETCH(Fault, fault);
        test::SmallDisk disk;
        if (skipped(fault, disk))
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        FailingStore f(fault, disk);
        QVERIFY(f.copied && f.active);
        auto* window = qobject_cast<ListSheetWindow*>(f.showSheet(kInformationFolder, kSheet06));
        QVERIFY(window);
        typePartner(*window);
        f.strike();

        // The OK click is the only write attempted after strike().
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QCOMPARE(f.prompter.askedCodes(), QStringList{messageOf(fault)});
        QVERIFY(showsTypedPartner(*window));
        QCOMPARE(f.storedPartners(), 0);
    }

    // Retry after space was freed writes the row that was refused.
    void rowRetriedOnceTheDiskHasRoomIsWritten() {
        // Runs only with DiskFull, because a read-only database is never released. The Retry
        // answer together with an echo that frees the disk while the prompt is shown lets the
        // second attempt find room.
        test::SmallDisk disk;
        if (skipped(Fault::DiskFull, disk))
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        FailingStore f(Fault::DiskFull, disk);
        QVERIFY(f.copied && f.active);
        auto* window = qobject_cast<ListSheetWindow*>(f.showSheet(kInformationFolder, kSheet06));
        QVERIFY(window);
        typePartner(*window);
        f.strike();
        f.prompter.setAnswer(messageOf(Fault::DiskFull), Answer::Retry);
        // The echo runs when the prompt is asked, so the disk is released before Retry repeats the
        // write.
        f.prompter.setEcho([&](const Prompt&) { disk.release(); });

        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QCOMPARE(f.prompter.askedCodes(), QStringList{messageOf(Fault::DiskFull)});
        // Once the row is written, the sheet leaves INCLUIR and returns to grid mode with the row
        // listed.
        QCOMPARE(window->modeText(), QString("GRID"));
        QCOMPARE(window->list()->rowCount(), 1);
        QCOMPARE(f.storedPartners(), 1);
    }

    // The sheet's checks show nothing while it loads; a failed save is told all the same.
    void registrationFieldThatCannotBeSavedKeepsWhatWasTyped_data() { addFaults(); }
    // Tab moves focus out of the street field, which makes the sheet try to save it. processEvents
    // lets any work queued by the focus change run before the checks.
    void registrationFieldThatCannotBeSavedKeepsWhatWasTyped() {
        QFETCH(Fault, fault);
        test::SmallDisk disk;
        if (skipped(fault, disk))
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        FailingStore f(fault, disk);
        QVERIFY(f.copied && f.active);
        auto* window = qobject_cast<EntrySheetWindow*>(f.showSheet(kRegistrationFolder, kSheet02));
        QVERIFY(window);
        QWidget* street = window->fieldWidget(kStreet);
        typeInto(street, "Rua das Flores");
        f.strike();

        QTest::keyClick(street, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(f.prompter.askedCodes(), QStringList{messageOf(fault)});
        QCOMPARE(lineOf(street)->text(), QString("Rua das Flores"));
        // The field keeps the new text while the store keeps the seeded street.
        QCOMPARE(f.storedStreet(), QString("Rua Velha"));
    }

    // The four rows pair each sheet kind with each fault and each answer to the discard question.
    void fecharWithAnEditThatCannotBeSavedAsks_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("folder");
        QTest::addColumn<int>("node");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("sheet 02, disk full, kept")
            << Fault::DiskFull << kRegistrationFolder << kSheet02 << Answer::No;
        QTest::newRow("sheet 02, read-only, dropped")
            << Fault::ReadOnly << kRegistrationFolder << kSheet02 << Answer::Yes;
        QTest::newRow("row of 06, read-only, kept")
            << Fault::ReadOnly << kInformationFolder << kSheet06 << Answer::No;
        QTest::newRow("row of 06, disk full, dropped")
            << Fault::DiskFull << kInformationFolder << kSheet06 << Answer::Yes;
    }
    // Fechar first tries the save, which fails and asks the fault's message, then asks the discard
    // question; nothing is stored either way. Yes closes the declaration and removes every sheet
    // window. No keeps the same declaration and the same sheet window with the typed content.
    void fecharWithAnEditThatCannotBeSavedAsks() {
        QFETCH(Fault, fault);
        QFETCH(int, folder);
        QFETCH(int, node);
        QFETCH(Answer, answer);
        test::SmallDisk disk;
        if (skipped(fault, disk))
            QSKIP("filling a disk needs a small tmpfs, which only root may mount");
        FailingStore f(fault, disk);
        QVERIFY(f.copied && f.active);
        SheetWindow* window = f.showSheet(folder, node);
        // Exactly one of the two casts is expected to succeed for the sheet shown, and it picks
        // how the edit is typed and checked.
        auto* rows = qobject_cast<ListSheetWindow*>(window);
        auto* registration = qobject_cast<EntrySheetWindow*>(window);
        QVERIFY(rows || registration);
        if (rows)
            typePartner(*rows);
        else
            typeInto(registration->fieldWidget(kStreet), "Rua das Flores");
        f.strike();
        // Only the discard question is scripted; the fault message is left unanswered.
        f.prompter.setAnswer(kDiscardQuestion, answer);

        f.trigger(MainCommand::Fechar);
        // The order is checked too: the fault message comes before the discard question.
        QCOMPARE(f.prompter.askedCodes(), QStringList({messageOf(fault), kDiscardQuestion}));
        QCOMPARE(f.storedStreet(), QString("Rua Velha"));
        QCOMPARE(f.storedPartners(), 0);
        if (answer == Answer::Yes) {
            QCOMPARE(f.openKey(), 0);
            QVERIFY(!f.window().sheetArea()->hasSheetWindows());
            return;
        }
        QCOMPARE(f.openKey(), f.key);
        QCOMPARE(f.sheetWindow(), window);
        if (rows)
            QVERIFY(showsTypedPartner(*rows));
        else
            QCOMPARE(lineOf(registration->fieldWidget(kStreet))->text(), QString("Rua das Flores"));
        // After No, the session reports Edicao as the action origin.
        QCOMPARE(f.session.messages().actionOrigin(), ActionOrigin::Edicao);
    }

    // Nothing typed, nothing to save: a database opened for viewing shows every sheet and
    // closes without a word.
    void lookingAtEverySheetOfAReadOnlyDatabaseAsksNothing() {
        // No strike here: the database is simply reopened read-only before the declaration is
        // opened, so nothing is ever written. The expected sheet list is the one this seed, with
        // both flags set to 1, produces.
        test::MainWindowFixture f;
        const int key = f.declaration("Padaria Central", {{"In_AtivosExterior", "1"}, {"In_Refis", "1"}});
        f.session.database().close();
        QVERIFY(f.session.database().open(f.data.folder().databasePath(), Database::Access::ReadOnly));
        f.openDeclaration(key);
        QStringList shown;
        // Visits every folder and each of its top-level nodes in order, collecting the label of
        // each sheet shown.
        for (int folder = 0; folder < f.panel().folders().size(); ++folder) {
            f.panel().OpenFolder(folder);
            for (int node = 0; node < f.panel().tree()->topLevelItemCount(); ++node) {
                f.panel().chooseNode(node);
                shown.append(f.shownSheet());
            }
        }
        QCOMPARE(shown.join(' '), QString("01 02 03 04A 05 06 07 08 09 10"));
        // With nothing typed, Fechar must close the declaration without asking any question.
        f.trigger(MainCommand::Fechar);
        QCOMPARE(f.prompter.askedCodes(), QStringList());
        QCOMPARE(f.openKey(), 0);
    }
};

// GUI test main; the command-line and import tests use the GUILESS variant.
VORA_TEST_MAIN(TestWindowFaults)
#include "tst_WindowFaults.moc"
