/*
 * Exercises the backup and restore windows and the progress window they open, on standalone Store
 * installations and through MainWindowFixture's main window. Copies are written either by the
 * windows or directly with backUpDeclarations and a SilentProgress. copyPath locates them, and
 * companyOf reads them as Latin-1 text. A scripted prompter answers by message code and records
 * each prompt with its text and icon, so a test can check both what reached disk and what the user
 * was told. A timer or the prompter's echo hook lets a test act or look while the progress window
 * runs modally.
 */
#include "DeclarationListDriver.h"
#include "MainWindowFixture.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "backup/BackupOperation.h"
#include "backup/frmGravarCopia.h"
#include "backup/frmProgressoCopia.h"
#include "backup/frmRecuperarCopia.h"
#include "shell/DeclarationBoxes.h"
#include "shell/HelpTopics.h"
#include "store/DeclarationRegistry.h"
#include "store/DeclarationTableModel.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace vora;
using vora::test::MainWindowFixture;

namespace {

// The two CNPJs differ in their first eight digits, so their copies land in different subfolders.
const QString kCnpj = QStringLiteral("11222333000181");
const QString kOtherCnpj = QStringLiteral("44555666000181");
// A declaration without an event stores a zero date, as the program makes one.
const QString kNoEventDay = QStringLiteral("00000000");
// The text of the information message shown when a backup in progress is cancelled.
const QString kCancelledBackup = QStringLiteral("Gravação da cópia de segurança atual cancelada.");

// A store of its own, for the copies to go from one installation to another.
struct Store {
    // prompter and data are declared before session, so both are built before the session's
    // constructor receives them.
    ScriptedPrompter prompter;
    test::TempDataFolder data;
    Session session;

    Store()
        : session(data.folder(), prompter) {
        // A database that fails to open ends the test process, as nothing below could run without
        // it.
        if (!session.database().open(data.folder().databasePath()))
            qFatal("the test database did not open");
        // The session gets its years and loads its dictionary before any declaration is inserted
        // or any window is built on it.
        session.setYears({"2004", "2005"});
        session.dictionary().LoadDictionary();
    }

    // Name, CNPJ and the zero event date are inserted after columns is copied, so they override
    // any of the same keys in columns.
    int declaration(const QString& name, const QString& cnpj, const QVariantMap& columns = {}) {
        QVariantMap all = columns;
        all.insert("No_Nome_Empresarial", name);
        all.insert("Nu_CNPJ", cnpj);
        all.insert("Da_Evento", kNoEventDay);
        return data.insertDeclaration(all);
    }

    // Names in the order listableDeclarations returns them; used to see what a restore left
    // stored.
    QStringList listableNames() {
        QStringList names;
        for (const ListedDeclaration& declaration : listableDeclarations(session.database()))
            names.append(declaration.name);
        return names;
    }
};

// Copies written without a window, for the tests that start from copies.
class SilentProgress : public CopyProgress {
public:
    // Every callback does nothing and no cancel is ever requested, so backUpDeclarations runs to
    // the end without any window.
    void showDeclaration(const DeclarationIdentification&) override {}
    void setStep(int) override {}
    bool takeCancelRequest() override { return false; }
};

// The copy sits in a subfolder named by the first eight CNPJ digits, as VORA2005COPSEG plus the
// number padded to two digits. For example, kCnpj and 0 give 11222333/VORA2005COPSEG00 under
// folder.
QString copyPath(const QTemporaryDir& folder, const QString& cnpj, int number) {
    return folder.filePath(cnpj.left(8) +
                           QStringLiteral("/VORA2005COPSEG%1").arg(number, 2, 10, QLatin1Char('0')));
}

// Reads the whole file as Latin-1 text, so a company name can be searched in it; a file that
// cannot be opened gives an empty string, which contains no name.
QString companyOf(const QString& copy) {
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

// Null when no modal widget is active or when the active one is not a progress window.
frmProgressoCopia* progressWindow() {
    return qobject_cast<frmProgressoCopia*>(QApplication::activeModalWidget());
}

// The key of the listed line of a company.
int keyOfName(const DeclarationListView& list, const QString& name) {
    // Returns 0 when no listed line has that name.
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.declarationAt(row).name == name)
            return list.declarationAt(row).key;
    }
    return 0;
}

// True when any recorded prompt matches both the text and the icon.
bool wasShown(const ScriptedPrompter& prompter, const QString& text, Icon icon) {
    for (const Prompt& prompt : prompter.asked()) {
        if (prompt.text == text && prompt.style.icon == icon)
            return true;
    }
    return false;
}

} // namespace

class TestBackupWindows : public QObject {
    Q_OBJECT

private slots:
    // Copies go in the order the lines were selected: the first selected takes the first name.
    void backupWritesTheChosenDeclarationsInSelectionOrder() {
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        const int beta = store.declaration("BETA SERVICOS LTDA", kCnpj, {{"In_Retificadora", "1"}});
        QTemporaryDir target;
        frmGravarCopia window(store.session);
        window.show();
        window.chooseFolder(target.path());
        QCOMPARE(window.folder(), QDir::cleanPath(target.path()));
        QVERIFY(!window.freeSpaceLabel()->text().isEmpty());

        // What the progress window shows when the copies are done.
        QString shownName;
        int shownStep = -1;
        // Runs on every prompt. Whenever the progress window is the active modal at that moment,
        // its name box and bar value are kept, so the last capture is what it showed when the
        // copies were done.
        store.prompter.setEcho([&](const Prompt&) {
            if (frmProgressoCopia* progress = progressWindow()) {
                shownName = progress->declarationBoxes()->companyNameBox()->text();
                shownStep = progress->bar()->value();
            }
        });
        // beta is selected before alfa, so beta's copy takes number 00 and alfa's takes 01, both
        // in kCnpj's subfolder.
        window.list()->selectKeys({beta, alfa});
        QVERIFY(window.okButton()->isEnabled());
        window.okButton()->click();

        QVERIFY(companyOf(copyPath(target, kCnpj, 0)).contains("BETA SERVICOS LTDA"));
        QVERIFY(companyOf(copyPath(target, kCnpj, 1)).contains("ALFA COMERCIO LTDA"));
        QCOMPARE(shownName, QStringLiteral("ALFA COMERCIO LTDA"));
        QCOMPARE(shownStep, 99);
        // After the copies, the window stays open with the selection cleared and Ok off again.
        QVERIFY(window.isVisible());
        QCOMPARE(window.list()->selectedCount(), 0);
        QVERIFY(!window.okButton()->isEnabled());
    }

    void enterAndDoubleClickPressOk_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double-click") << true;
    }

    void enterAndDoubleClickPressOk() {
        QFETCH(bool, doubleClick);
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        QTemporaryDir target;
        frmGravarCopia window(store.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.chooseFolder(target.path());
        QVERIFY(test::clickLine(*window.list(), alfa));
        QTreeView* view = window.list()->view();
        // Column 1 of alfa's row, so the double click lands on the line itself rather than on the
        // header or empty space.
        const QRect line = view->visualRect(view->model()->index(window.list()->rowOfKey(alfa), 1));

        // Either gesture must act as Ok and write copy 00.
        if (doubleClick)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, line.center());
        else
            QTest::keyClick(view, Qt::Key_Return);

        QVERIFY(companyOf(copyPath(target, kCnpj, 0)).contains("ALFA COMERCIO LTDA"));
    }

    void helpOpensTheWindowsTopic_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("key");
        QTest::addColumn<int>("topic");
        QTest::newRow("backup, Ajuda") << false << false << HelpTopics::kBackup;
        QTest::newRow("backup, F1") << false << true << HelpTopics::kBackup;
        QTest::newRow("restore, Ajuda") << true << false << HelpTopics::kRestore;
        QTest::newRow("restore, F1") << true << true << HelpTopics::kRestore;
    }

    void helpOpensTheWindowsTopic() {
        QFETCH(bool, restore);
        QFETCH(bool, key);
        QFETCH(int, topic);
        Store store;
        // Both windows derive from CopyChoiceWindow, so one pointer and the base's helpRequested
        // signal serve every row of data.
        std::unique_ptr<CopyChoiceWindow> window;
        if (restore)
            window = std::make_unique<frmRecuperarCopia>(store.session);
        else
            window = std::make_unique<frmGravarCopia>(store.session);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy help(window.get(), &CopyChoiceWindow::helpRequested);

        // F1 goes to the list view, so the key must reach the window's help from a focused child.
        if (key)
            QTest::keyClick(window->list()->view(), Qt::Key_F1);
        else
            window->helpButton()->click();

        QCOMPARE(help.size(), 1);
        QCOMPARE(help.constFirst().constFirst().toInt(), topic);
    }

    // Todas takes every line while any is left out, even when several are selected already.
    void okFollowsTheSelectionAndTodasToggles() {
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        const int beta = store.declaration("BETA SERVICOS LTDA", kOtherCnpj);
        store.declaration("GAMA INDUSTRIA LTDA", kOtherCnpj, {{"In_Retificadora", "1"}});
        frmGravarCopia window(store.session);
        window.show();
        QVERIFY(!window.okButton()->isEnabled());
        QVERIFY(window.allButton()->isEnabled());

        QVERIFY(test::clickLine(*window.list(), alfa));
        QVERIFY(window.okButton()->isEnabled());
        // Two of the three lines are selected; Todas then selects all three because one was left
        // out, and a second click clears every line.
        QVERIFY(test::clickLine(*window.list(), beta, Qt::ControlModifier));
        window.allButton()->click();
        QCOMPARE(window.list()->selectedCount(), 3);
        QVERIFY(window.okButton()->isEnabled());
        window.allButton()->click();
        QCOMPARE(window.list()->selectedCount(), 0);
        QVERIFY(!window.okButton()->isEnabled());
    }

    void todasIsOffWithNothingToList() {
        Store store;
        frmRecuperarCopia window(store.session);
        QTemporaryDir empty;
        window.chooseFolder(empty.path());
        // An empty folder gives no lines, so Todas and Ok are both off.
        QCOMPARE(window.list()->declarationCount(), 0);
        QVERIFY(!window.allButton()->isEnabled());
        QVERIFY(!window.okButton()->isEnabled());
    }

    // A folder where no copy can be written is told with the error icon and the previous one stays.
    void refusedFolderKeepsThePreviousOne() {
        Store store;
        store.declaration("ALFA COMERCIO LTDA", kCnpj);
        QTemporaryDir target;
        frmGravarCopia window(store.session);
        // A valid folder is chosen first, so there is one to keep.
        window.chooseFolder(target.path());
        const QString chosen = window.folder();
        const QString missing = target.filePath("nao-existe");

        // The missing path is refused: the folder and its line keep the earlier one, and exactly
        // one critical prompt with backupTargetRefusal's text is shown.
        window.chooseFolder(missing);

        QCOMPARE(window.folder(), chosen);
        QCOMPARE(window.folderLine()->text(), QDir::toNativeSeparators(chosen));
        QCOMPARE(store.prompter.asked().size(), 1);
        QCOMPARE(store.prompter.asked().constFirst().text, backupTargetRefusal(store.session, missing));
        QCOMPARE(store.prompter.asked().constFirst().style.icon, Icon::Critical);
    }

    void procurarTakesTheFolderChosen() {
        Store store;
        QTemporaryDir target;
        QString offered;
        // The second constructor argument runs in place of the window's modal dialogs. Here it
        // plays the user in the folder chooser and rejects any other dialog, and any native
        // chooser.
        frmRecuperarCopia window(store.session, [&](QDialog& dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(&dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            // Qt's own chooser, which speaks Portuguese whatever the desktop's language.
            if (!chooser->testOption(QFileDialog::DontUseNativeDialog))
                return int(QDialog::Rejected);
            // Records the folder offered first, which must be the window's current folder.
            offered = chooser->directory().absolutePath();
            chooser->setDirectory(target.path());
            // Selecting the folder itself makes the chooser return it on accept.
            chooser->selectFile(target.path());
            return int(QDialog::Accepted);
        });
        const QString before = window.folder();
        window.browseButton()->click();
        QCOMPARE(offered, before);
        QCOMPARE(window.folder(), QDir::cleanPath(target.path()));
    }

    void cancelInProgressGivesUpTheDeclaration_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Esc") << true;
    }

    // Cancelar, or Esc, gives up the declaration under way; the backup window stays for more.
    void cancelInProgressGivesUpTheDeclaration() {
        QFETCH(bool, escape);
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        QTemporaryDir target;
        frmGravarCopia window(store.session);
        window.show();
        window.chooseFolder(target.path());
        window.list()->selectKeys({alfa});
        bool pressed = false;
        // Fires at a quarter of the progress window's start delay while Ok's click is still
        // running. If no progress window is modal by then, pressed stays false and the test fails.
        QTimer::singleShot(frmProgressoCopia::kStartDelayMs / 4, [&] {
            frmProgressoCopia* progress = progressWindow();
            if (!progress)
                return;
            if (escape)
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                progress->cancelButton()->click();
            pressed = true;
        });

        window.okButton()->click();

        QVERIFY(pressed);
        // Giving up leaves no copy file behind, and an information message with the cancelled text
        // is shown.
        QVERIFY(!QFile::exists(copyPath(target, kCnpj, 0)));
        QVERIFY(wasShown(store.prompter, kCancelledBackup, Icon::Information));
        QVERIFY(window.isVisible());
    }

    // The list read cut short is told by its cause; the window opens with nothing to choose.
    void unreadableListIsToldAndLeftEmpty() {
        Store store;
        store.declaration("ALFA COMERCIO LTDA", kCnpj);
        // The fault is set on the session database before the window is built; struck() confirms
        // it fired while the window read its list.
        test::StoreInterruption interruption(store.session.database(), 0);

        frmGravarCopia window(store.session);

        QVERIFY(interruption.struck());
        // Exactly one prompt, with code 990057, is recorded for the failed read.
        QCOMPARE(store.prompter.askedCodes(), QStringList{QStringLiteral("990057")});
        QCOMPARE(window.list()->declarationCount(), 0);
        QVERIFY(!window.allButton()->isEnabled());
    }

    // A full disk: the user is told, nothing is written, and the window stays for another folder.
    void fullDiskWritesNothing() {
        test::SmallDisk disk;
        // Where no small volume can be mounted, the test is skipped rather than failed.
        if (!disk.isMounted())
            QSKIP("no small disk can be mounted here");
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        frmGravarCopia window(store.session);
        window.show();
        window.chooseFolder(disk.path());
        // Filled only after the folder is accepted, so the full disk is met by the write itself.
        disk.fill();
        window.list()->selectKeys({alfa});

        window.okButton()->click();

        // Prompt 101230 must be among those asked, and no copy 00 may exist on the disk
        // afterwards.
        QVERIFY(store.prompter.askedCodes().contains(QStringLiteral("101230")));
        QVERIFY(!QFile::exists(QDir(disk.path()).filePath(kCnpj.left(8) + "/VORA2005COPSEG00")));
        QVERIFY(window.isVisible());
    }

    // Cancel to the question about a copy already there stops the operation, and the window closes.
    void stoppedBackupClosesTheWindow() {
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        QTemporaryDir target;
        SilentProgress silent;
        // Copy 00 is written without a window first, so the window's backup meets a copy that
        // already exists.
        backUpDeclarations(store.session, silent, target.path(), {alfa});
        const QByteArray first = companyOf(copyPath(target, kCnpj, 0)).toLatin1();
        // Cancel is scripted for prompt 101220, and the prompts recorded so far are cleared.
        store.prompter.setAnswer(QStringLiteral("101220"), Answer::Cancel);
        store.prompter.clear();
        frmGravarCopia window(store.session);
        window.show();
        window.chooseFolder(target.path());
        window.list()->selectKeys({alfa});

        window.okButton()->click();

        QVERIFY(store.prompter.askedCodes().contains(QStringLiteral("101220")));
        // Stopping rejects and hides the window, and copy 00 keeps the contents of the first
        // backup.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(companyOf(copyPath(target, kCnpj, 0)).toLatin1(), first);
    }

    // The copies of one installation, restored into another through the window: the line chosen
    // leads to its copy, and the window stays open listing the copies again.
    void restoreBringsBackTheChosenCopies() {
        Store source;
        const int alfa = source.declaration("ALFA COMERCIO LTDA", kCnpj);
        const int beta = source.declaration("BETA SERVICOS LTDA", kOtherCnpj);
        QTemporaryDir folder;
        SilentProgress silent;
        // written counts the copies made: two, one per CNPJ subfolder.
        QCOMPARE(backUpDeclarations(source.session, silent, folder.path(), {alfa, beta}).written, 2);

        Store store;
        frmRecuperarCopia window(store.session);
        window.show();
        window.chooseFolder(folder.path());
        QCOMPARE(window.list()->declarationCount(), 2);
        // BETA's line is found by the name it is listed under in this window.
        window.list()->selectKeys({keyOfName(*window.list(), "BETA SERVICOS LTDA")});
        window.okButton()->click();

        // Only BETA is restored into the empty store; the window then lists both copies again with
        // nothing selected.
        QCOMPARE(store.listableNames(), QStringList{"BETA SERVICOS LTDA"});
        QVERIFY(window.isVisible());
        QCOMPARE(window.list()->declarationCount(), 2);
        QCOMPARE(window.list()->selectedCount(), 0);
    }

    // A copy that cannot be restored is listed greyed, with the reason, and cannot be chosen:
    // a click leaves it out, Todas and Ctrl+A select the sound copies alone, and Ok restores them.
    void refusedCopiesAreListedButCannotBeChosen() {
        Store source;
        const int alfa = source.declaration("ALFA COMERCIO LTDA", kCnpj);
        const int beta = source.declaration("BETA SERVICOS LTDA", kOtherCnpj);
        QTemporaryDir folder;
        SilentProgress silent;
        QCOMPARE(backUpDeclarations(source.session, silent, folder.path(), {alfa, beta}).written, 2);
        // BETA's copy is rewritten with BETA changed to BETO, which keeps the length. It still
        // reads, but is listed as damaged by its checksum.
        const QString damaged = copyPath(folder, kOtherCnpj, 0);
        const QByteArray copy = companyOf(damaged).toLatin1().replace("BETA", "BETO");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(copy) == copy.size());
        file.close();
        QVERIFY(QDir().mkdir(copyPath(folder, kOtherCnpj, 1))); // named as a copy, never opens as one

        Store store;
        frmRecuperarCopia window(store.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.chooseFolder(folder.path());
        DeclarationListView& list = *window.list();
        QAbstractItemModel* lines = list.view()->model();
        // The reason is in the last column: a line with an empty reason must be enabled and
        // selectable, and a line with a reason must be neither.
        const int reasonColumn = lines->columnCount() - 1;
        QCOMPARE(lines->headerData(reasonColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Cópia recusada"));
        QMap<QString, QString> reasons; // CNPJ, name and type: the reason
        for (int row = 0; row < list.rowCount(); ++row) {
            QStringList texts;
            // The key joins the texts of column 0 through TypeColumn with '|', matching the form
            // of the expected map.
            for (int column = 0; column <= DeclarationTableModel::TypeColumn; ++column)
                texts.append(lines->index(row, column).data().toString());
            const QString line = texts.join('|');
            reasons.insert(line, lines->index(row, reasonColumn).data().toString());
            const Qt::ItemFlags flags = lines->flags(lines->index(row, 1));
            QCOMPARE(flags.testFlag(Qt::ItemIsEnabled), reasons.value(line).isEmpty());
            QCOMPARE(flags.testFlag(Qt::ItemIsSelectable), reasons.value(line).isEmpty());
        }
        // ALFA is sound, BETO is damaged, and the directory is listed by its subfolder and file
        // name, with no type, as unreadable.
        QCOMPARE(reasons,
                 (QMap<QString, QString>{
                     {"11.222.333/0001-81|ALFA COMERCIO LTDA|Original", ""},
                     {"44.555.666/0001-81|BETO SERVICOS LTDA|Original", "danificada (soma de verificação)"},
                     {"44555666|VORA2005COPSEG01|", "ilegível"},
                 }));

        // Clicking a refused line selects nothing, yet Todas stays on because ALFA can still be
        // chosen.
        QVERIFY(test::clickLine(list, keyOfName(list, "BETO SERVICOS LTDA")));
        QCOMPARE(list.selectedCount(), 0);
        QVERIFY(!window.okButton()->isEnabled());
        QVERIFY(window.allButton()->isEnabled());
        // Todas selects ALFA alone, and isEverySelected counts that as every line; a second click
        // clears it, and Ctrl+A again picks ALFA only.
        window.allButton()->click();
        QCOMPARE(list.selectedCount(), 1);
        QVERIFY(list.isEverySelected());
        window.allButton()->click();
        QCOMPARE(list.selectedCount(), 0);
        QTest::keyClick(list.view(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(window.selectedInOrder().size(), 1);
        QCOMPARE(window.selectedInOrder().constFirst().name, QStringLiteral("ALFA COMERCIO LTDA"));

        window.okButton()->click();

        QCOMPARE(store.listableNames(), QStringList{"ALFA COMERCIO LTDA"});
        // The list is read again after the restore and still shows all three copies.
        QCOMPARE(store.prompter.asked().size(), 1); // "Declaração recuperada com sucesso."
        QCOMPARE(list.declarationCount(), 3);
    }

    // Nothing but refused copies: nothing to choose, so Todas is off too.
    void todasIsOffWithOnlyRefusedCopies() {
        Store store;
        QTemporaryDir folder;
        // mkpath makes a directory where copy 00 would be; it is listed but refused, so nothing
        // can be chosen.
        QVERIFY(QDir().mkpath(copyPath(folder, kCnpj, 0)));
        frmRecuperarCopia window(store.session);
        window.chooseFolder(folder.path());
        QCOMPARE(window.list()->declarationCount(), 1);
        QVERIFY(!window.allButton()->isEnabled());
        QVERIFY(!window.okButton()->isEnabled());
    }

    void stoppedRestoreClosesTheWindow() {
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        QTemporaryDir folder;
        SilentProgress silent;
        backUpDeclarations(store.session, silent, folder.path(), {alfa});
        // Cancel is scripted for prompt 101330 in the same store that made the copy. The window
        // must close and the store must still list exactly one declaration.
        store.prompter.setAnswer(QStringLiteral("101330"), Answer::Cancel);
        frmRecuperarCopia window(store.session);
        window.show();
        window.chooseFolder(folder.path());
        window.allButton()->click();

        window.okButton()->click();

        QVERIFY(store.prompter.askedCodes().contains(QStringLiteral("101330")));
        QVERIFY(!window.isVisible());
        QCOMPARE(DeclarationRegistry(store.session).countListable(), 1);
    }

    // A folder typed into the line and taken with Enter lists its copies; Enter never reaches
    // the window's buttons, so the window stays open. A path that is no folder is told and the
    // line shows the folder in use again.
    void typedFolderIsTakenWithEnter_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("folder of copies") << true;
        QTest::newRow("no such folder") << false;
    }
    void typedFolderIsTakenWithEnter() {
        QFETCH(bool, existing);
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        QTemporaryDir copies;
        SilentProgress silent;
        backUpDeclarations(store.session, silent, copies.path(), {alfa});
        store.prompter.clear();
        QTemporaryDir elsewhere;
        frmRecuperarCopia window(store.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Starting in an empty folder means any listed copy can come only from the typed path.
        window.chooseFolder(elsewhere.path());
        QCOMPARE(window.list()->declarationCount(), 0);
        const QString typed = existing ? copies.path() : copies.filePath("nao-existe");

        QLineEdit* line = window.folderLine();
        // Focusing the line and selecting all of it makes keyClicks replace its text.
        line->setFocus(Qt::MouseFocusReason);
        line->selectAll();
        QTest::keyClicks(line, QDir::toNativeSeparators(typed));
        QTest::keyClick(line, Qt::Key_Return);

        QVERIFY(window.isVisible());
        // For a missing path, the folder and its line go back to elsewhere, and a single critical
        // message names the typed path in native separators.
        const QString inUse = existing ? QDir::cleanPath(copies.path()) : QDir::cleanPath(elsewhere.path());
        QCOMPARE(window.folder(), inUse);
        QCOMPARE(line->text(), QDir::toNativeSeparators(inUse));
        QCOMPARE(window.list()->declarationCount(), existing ? 1 : 0);
        QCOMPARE(store.prompter.asked().size(), existing ? 0 : 1);
        if (!existing)
            QVERIFY(wasShown(store.prompter, "Pasta não encontrada:\n" + QDir::toNativeSeparators(typed),
                             Icon::Critical));
    }

    // Another destination keeps the declarations chosen for copying.
    void anotherDestinationKeepsTheChoice() {
        Store store;
        store.declaration("ALFA COMERCIO LTDA", kCnpj);
        const int beta = store.declaration("BETA SERVICOS LTDA", kOtherCnpj);
        QTemporaryDir first;
        QTemporaryDir second;
        frmGravarCopia window(store.session);
        window.chooseFolder(first.path());
        // beta is chosen in the first folder; changing folder must not drop it.
        window.chooseDeclaration(beta);

        window.chooseFolder(second.path());

        QCOMPARE(window.selectedInOrder().size(), 1);
        QCOMPARE(window.selectedInOrder().constFirst().key, beta);
        QVERIFY(window.okButton()->isEnabled());
    }

    // The restore window starts where the backup window last wrote copies.
    void restoreStartsWhereCopiesWereLastWritten() {
        Store store;
        const int alfa = store.declaration("ALFA COMERCIO LTDA", kCnpj);
        QTemporaryDir target;
        {
            // The backup window is destroyed at the end of this block, before the restore window
            // is built.
            frmGravarCopia backup(store.session);
            backup.show();
            backup.chooseFolder(target.path());
            backup.list()->selectKeys({alfa});
            backup.okButton()->click();
            QVERIFY(QFileInfo::exists(copyPath(target, kCnpj, 0)));
        }

        frmRecuperarCopia restore(store.session);

        QCOMPARE(restore.folder(), QDir::cleanPath(target.path()));
        QCOMPARE(restore.list()->declarationCount(), 1);
    }

    void toolsMenuSitsBetweenDeclarationAndHelp() {
        MainWindowFixture f;
        QStringList titles;
        // Menu titles in menu-bar order, mnemonic ampersands included.
        for (QAction* menu : f.window().menuBar()->actions())
            titles.append(menu->text());
        QCOMPARE(titles, (QStringList{"&Declaração", "&Ferramentas", "A&juda"}));
        // Nothing stored: nothing to copy, but copies can be restored.
        QVERIFY(!f.window().action(MainCommand::GravarCopia)->isEnabled());
        QVERIFY(f.window().action(MainCommand::RecuperarCopia)->isEnabled());
    }

    // A backup works on other declarations: the open one is shown again afterwards.
    void backupFromTheMainWindowReopensTheOpenDeclaration() {
        MainWindowFixture f;
        const int alfa =
            f.declaration("ALFA COMERCIO LTDA", {{"Nu_CNPJ", kCnpj}, {"Da_Evento", kNoEventDay}});
        const int beta =
            f.declaration("BETA SERVICOS LTDA", {{"Nu_CNPJ", kOtherCnpj}, {"Da_Evento", kNoEventDay}});
        QTemporaryDir target;
        f.openDeclaration(alfa);
        // Acts for the backup window: it writes beta's copy, then rejects, so the command returns
        // with its result.
        f.dialogs.other = [&](QDialog& dialog) {
            auto* window = qobject_cast<frmGravarCopia*>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            window->chooseFolder(target.path());
            window->list()->selectKeys({beta});
            window->okButton()->click();
            window->reject();
            return window->result();
        };

        f.trigger(MainCommand::GravarCopia);

        QVERIFY(QFile::exists(copyPath(target, kOtherCnpj, 0)));
        // ALFA, which was open before the backup, is open and shown again.
        QCOMPARE(f.openKey(), alfa);
        QVERIFY(f.window().isDeclarationShown());
    }

    // A copy restored over the open declaration replaces it, and nothing is open afterwards.
    void restoreOverTheOpenDeclarationLeavesNoneOpen() {
        MainWindowFixture f;
        const int alfa =
            f.declaration("ALFA COMERCIO LTDA", {{"Nu_CNPJ", kCnpj}, {"Da_Evento", kNoEventDay}});
        QTemporaryDir folder;
        SilentProgress silent;
        // A copy of ALFA is made before it is opened, and prompt 101330 is answered Yes, so the
        // restore goes ahead over the open declaration.
        backUpDeclarations(f.session, silent, folder.path(), {alfa});
        f.openDeclaration(alfa);
        f.prompter.setAnswer(QStringLiteral("101330"), Answer::Yes);
        f.dialogs.other = [&](QDialog& dialog) {
            auto* window = qobject_cast<frmRecuperarCopia*>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            window->chooseFolder(folder.path());
            window->allButton()->click();
            window->okButton()->click();
            window->reject();
            return window->result();
        };

        f.trigger(MainCommand::RecuperarCopia);

        QVERIFY(!f.window().isDeclarationShown());
        QVERIFY(!f.session.declaration().current().isOpen());
        const QList<ListedDeclaration> listed = listableDeclarations(f.session.database());
        QCOMPARE(listed.size(), 1);
        // The restored ALFA is stored under a new key, so the declaration that was open no longer
        // exists and none is open.
        QVERIFY(listed.constFirst().key != alfa);
        QCOMPARE(listed.constFirst().name, QStringLiteral("ALFA COMERCIO LTDA"));
    }
};

VORA_TEST_MAIN(TestBackupWindows)
#include "tst_BackupWindows.moc"
