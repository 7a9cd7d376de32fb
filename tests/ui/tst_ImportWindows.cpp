/*
 * Tests the import dialog (frmImportar) and the list of import errors (frmErroImportacao) by
 * driving the widgets directly and reading the database afterwards. DeliveredFiles writes real
 * delivery files through a separate session with its own data folder, and copies them into a
 * temporary folder. Each test points the dialog at that folder, selects files with chooseFiles,
 * clicks OK and polls until isImporting() turns false. Nested dialogs reach f.dialogs.other, whose
 * lambdas record what those dialogs show and then close them. The count helpers query the store,
 * and FullBarWatcher samples the progress bars while they paint.
 */
#include "../print/PdfReading.h"
#include "MainWindowFixture.h"
#include "RegisteredCompany.h"
#include "StoreFaults.h"
#include "TableTexts.h"
#include "TestMain.h"
#include "delivery/DeclarationDelivery.h"
#include "import/ImportIssue.h"
#include "import/frmErroImportacao.h"
#include "import/frmImportar.h"
#include "shell/DeclarationBoxes.h"
#include "store/DeclarationRegistry.h"
#include "store/SheetRows.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;
using vora::test::MainWindowFixture;
using vora::test::rowTexts;

namespace {

// Upper bound in milliseconds for each qWaitFor on the end of an import, so a stalled import fails
// the test after 60 seconds instead of hanging it.
constexpr int kWaitMs = 60000;

const QString kPlainCnpj = QStringLiteral("11222333000181");
// Company number of the declaration whose partner record the import refuses; the refusal comes
// from the partner CPF passed to deliver, not from this number.
const QString kRefusedPartnerCnpj = QStringLiteral("11444777000161");

// A company whose data the import accepts.
QVariantMap companyColumns(const QString& cnpj, const QString& name) {
    // Starts from the columns of test::registeredCompany(); QVariantMap::insert replaces existing
    // keys, so only the number and name change.
    QVariantMap columns = test::registeredCompany();
    columns.insert("Nu_CNPJ", cnpj);
    columns.insert("No_Nome_Empresarial", name);
    return columns;
}

// Delivery files made by another installation of the program, copied into a folder of their own.
struct DeliveredFiles {
    // Members are initialized in declaration order, so prompter and data exist before session is
    // built from them; reordering these fields would hand session unbuilt objects.
    ScriptedPrompter prompter;
    test::TempDataFolder data;
    Session session;
    // The copies live here; the folder and everything in it go when the struct is destroyed.
    QTemporaryDir folder;

    DeliveredFiles()
        : session(data.folder(), prompter) {
        // qFatal ends the whole run, because no delivery file can be written without the source
        // database.
        if (!session.database().open(data.folder().databasePath()))
            qFatal("the source database did not open");
        session.setYears({"2004", "2005"});
        // Loaded once here, before any call to deliver writes a declaration through this session.
        session.dictionary().LoadDictionary();
    }

    // The file of a declaration with one partner, named as the program names it, in the folder.
    QString deliver(const QString& cnpj, const QString& name, const QString& partnerCpf,
                    const QVariantMap& changedColumns = {}) {
        QVariantMap columns = companyColumns(cnpj, name);
        // Merged after the company columns so callers can override them, e.g.
        // {"In_LimiteConvenioMunicipio", ""} blanks that column for the test of a refused R01.
        columns.insert(changedColumns);
        const int key = data.insertDeclaration(columns);
        DeclarationRegistry registry(session);
        // Makes the new declaration current; the next statement reads it back through
        // session.declaration().current() to create its sheet rows.
        registry.open(key);
        SheetRows(session.database())
            .createForNewDeclaration(session.declaration().current(), session.sheetList());
        session.database().execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                                   "Nu_CPF_Representante, No_Responsavel, Nu_CPF_Responsavel) "
                                   "VALUES (?, 'ANA LIMA', '98765432100', 'JOSE DA SILVA', '12345678909')",
                                   {key});
        // Exactly one partner row, N = 1 with 100 percent; partnerCpf is the only partner value
        // the tests vary ("98765432100" for the accepted file, "98765432199" for the refused one).
        session.database().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, "
                                   "Va_Percentual_Total, Va_Lucro) VALUES (?, 1, ?, 'ANA LIMA', 100, 1000)",
                                   {key, partnerCpf});
        // The registry is closed only after the file is written, because the write reads the open
        // declaration.
        const QString written = DeclarationDelivery(session).write().path;
        registry.close();
        // Keeps the file name the program chose, so tests find the copy in the dialog's list with
        // QFileInfo(path).fileName().
        const QString path = folder.filePath(QFileInfo(written).fileName());
        // QFile::copy does not overwrite an existing file, so a name already in the folder ends
        // the run here.
        if (!QFile::copy(written, path))
            qFatal("the delivered file could not be copied");
        return path;
    }
};

// Records what the files counter says each time the bar of the file being read is painted full.
class FullBarWatcher : public QObject {
public:
    FullBarWatcher(QProgressBar* fileBar, QProgressBar* counter)
        : fileBar_(fileBar)
        , counter_(counter) {
        // Filters the bar of the current file only; paints of the files counter are not observed.
        fileBar_->installEventFilter(this);
    }

    QStringList countersSeen;

protected:
    // Returns false so every paint still reaches the bar. The counter is read at each paint of a
    // full file bar, so the same text can be recorded many times.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && fileBar_->value() == fileBar_->maximum())
            countersSeen.append(counter_->text());
        return false;
    }

private:
    // Neither bar is owned; both belong to the dialog, which has to outlive the watcher.
    QProgressBar* fileBar_;
    QProgressBar* counter_;
};

// Makes an empty file; the dialog's lists go by names alone, so no content is needed. The QFile
// closes when it leaves scope.
void putFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("the test file could not be made");
}

// Texts in row order, so comparing the result also checks the dialog's sorting.
QStringList itemTexts(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// Clearing first makes the selection exactly the given names. A name that no row matches exactly,
// or that more than one row matches, is skipped without notice.
void chooseFiles(frmImportar& dialog, const QStringList& names) {
    dialog.fileList()->clearSelection();
    for (const QString& name : names) {
        const QList<QListWidgetItem*> found = dialog.fileList()->findItems(name, Qt::MatchExactly);
        if (found.size() == 1)
            found.constFirst()->setSelected(true);
    }
}

int count(const Database& database, const QString& sql, const QVariantList& values = {}) {
    // The first value of the query as an int; toInt() gives 0 if the query returns nothing
    // convertible.
    return database.scalar(sql, values).toInt();
}

int storedIssues(const Database& database) {
    // Pending issues live in ERRO_PENDENCIA; writeImportIssues fills it, and closing the error
    // list or the import dialog empties it.
    return count(database, "SELECT COUNT(*) FROM ERRO_PENDENCIA");
}

// What the error list showed when it opened.
struct ShownList {
    QString cnpj;
    QString type;
    QString errors;
    // One entry per list row, its cells joined with "|".
    QStringList records;
};

// One row of the error list of each kind, of a refused partner record.
QList<ImportIssue> oneIssueOfEachKind() {
    QList<ImportIssue> issues;
    for (int kind = 1; kind <= 5; ++kind) {
        ImportIssue issue;
        issue.line = 10 + kind;
        issue.recordType = "R06";
        issue.sheetNumber = "06";
        issue.sheetName = "Ficha 06 - Sócios e Dirigentes";
        issue.field = 3;
        // The list shows this as "CPF do sócio\nCampo 03", so the trailing space and the carriage
        // return are dropped on display.
        issue.fieldName = "CPF do sócio \r\nCampo 03";
        issue.code = "900050";
        issue.kind = QString::number(kind);
        issue.text = QStringLiteral("Mensagem do tipo %1.").arg(kind);
        issues.append(issue);
    }
    return issues;
}

} // namespace

// Each slot builds its own MainWindowFixture, so no state carries over from one test to the next.
class TestImportWindows : public QObject {
    Q_OBJECT

private slots:
    // The files of a folder that the dialog offers, sorted; its subfolders, to open.
    void fileListOffersTheDeclarationFiles() {
        MainWindowFixture f;
        QTemporaryDir folder;
        // A mix of extensions, letter cases and digit-only names. The expected list below says
        // which of them the dialog offers; the rest must be left out.
        const QStringList names{"kovalter2005.txt", "KOVALTER2004.TXT", "DECLARA.ZEL",    "antiga.zel",
                                "ALFA.DEC",         "beta.dec",         "12345678901232", "12345678901233",
                                "1234567890123",    "1234567890123A",   "NOTAS.TXT",      "ZEL.PDF",
                                "DEC.TXT"};
        for (const QString& name : names)
            putFile(folder.filePath(name));
        // Creates Pendrive with a Declaracoes folder inside it, so Pendrive shows a subfolder as
        // well as the GAMA.DEC placed directly in it.
        QDir(folder.path()).mkpath("Pendrive/Declaracoes");
        putFile(folder.filePath("Pendrive/GAMA.DEC"));
        frmImportar dialog(f.session, f.dialogs.runner());

        dialog.setFolder(folder.path());

        // Sorted without regard to letter case, e.g. "antiga.zel" comes before "beta.dec", which
        // comes before "DECLARA.ZEL".
        QCOMPARE(itemTexts(*dialog.fileList()), (QStringList{"12345678901232", "ALFA.DEC", "antiga.zel",
                                                             "beta.dec", "DECLARA.ZEL", "kovalter2005.txt"}));
        // ".." is offered even at the top of the temporary folder, and it comes first.
        QCOMPARE(itemTexts(*dialog.folderList()), (QStringList{"..", "Pendrive"}));
        QVERIFY(dialog.nameField()->text().isEmpty());
        QVERIFY(!dialog.okButton()->isEnabled());

        // Enter on a folder opens it, and ".." goes back up.
        dialog.folderList()->setCurrentRow(1);
        // Return on the current row of the folder list opens that folder; nothing else selects it.
        QTest::keyClick(dialog.folderList(), Qt::Key_Return);
        QCOMPARE(dialog.folder(), folder.filePath("Pendrive"));
        QCOMPARE(itemTexts(*dialog.fileList()), QStringList{"GAMA.DEC"});
        QCOMPARE(itemTexts(*dialog.folderList()), (QStringList{"..", "Declaracoes"}));
        dialog.folderList()->setCurrentRow(0);
        QTest::keyClick(dialog.folderList(), Qt::Key_Return);
        // Compared with the absolute path, because the dialog keeps folders in absolute form.
        QCOMPARE(dialog.folder(), QDir(folder.path()).absolutePath());
        QCOMPARE(itemTexts(*dialog.folderList()), (QStringList{"..", "Pendrive"}));
    }

    void dialogOpensOnTheProgramFolderAndBrowsesToAnother() {
        MainWindowFixture f;
        // The delivery folder is created first so the dialog has an existing folder to open on.
        QDir().mkpath(f.session.folder().deliveryFolder());
        QTemporaryDir other;
        putFile(other.filePath("ALFA.DEC"));
        // Only the folder chooser is accepted; it selects the other folder itself as the answer.
        // Any other dialog is rejected without running.
        f.dialogs.other = [&](QDialog& dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(&dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            chooser->setDirectory(other.path());
            chooser->selectFile(other.path());
            return int(QDialog::Accepted);
        };
        frmImportar dialog(f.session, f.dialogs.runner());
        QCOMPARE(dialog.folder(), QDir(f.session.folder().deliveryFolder()).absolutePath());
        QVERIFY(dialog.unitList()->currentText().startsWith("Pasta do programa"));

        dialog.browseButton()->click();

        // The chooser ran exactly once and no other dialog ran before the folder changed.
        QCOMPARE(f.dialogs.run, QStringList{"dlgPasta"});
        QCOMPARE(dialog.folder(), QDir(other.path()).absolutePath());
        QCOMPARE(itemTexts(*dialog.fileList()), QStringList{"ALFA.DEC"});
    }

    void okIsEnabledWhileFilesAreChosen() {
        MainWindowFixture f;
        QTemporaryDir folder;
        for (const char* name : {"ALFA.DEC", "BETA.DEC", "GAMA.DEC"})
            putFile(folder.filePath(name));
        frmImportar dialog(f.session, f.dialogs.runner());
        dialog.setFolder(folder.path());

        chooseFiles(dialog, {"ALFA.DEC", "GAMA.DEC"});
        QVERIFY(dialog.okButton()->isEnabled());
        QVERIFY(dialog.okButton()->isDefault());
        // Several chosen files appear quoted and separated by spaces; a single one, as after the
        // next choice, appears bare.
        QCOMPARE(dialog.nameField()->text(), QString("\"ALFA.DEC\" \"GAMA.DEC\""));
        QCOMPARE(dialog.chosenFiles(),
                 (QStringList{folder.filePath("ALFA.DEC"), folder.filePath("GAMA.DEC")}));

        chooseFiles(dialog, {"BETA.DEC"});
        QCOMPARE(dialog.nameField()->text(), QString("BETA.DEC"));
        QVERIFY(dialog.okButton()->isEnabled());

        dialog.fileList()->clearSelection();
        QVERIFY(!dialog.okButton()->isEnabled());
        // With nothing chosen, OK is disabled and Cancel becomes the default button in its place.
        QVERIFY(dialog.cancelButton()->isDefault());
        QVERIFY(dialog.nameField()->text().isEmpty());
    }

    // Two files: one taken whole, one with a refused partner record whose list is shown before
    // the dialog is ready for more.
    void importOfTwoFilesShowsTheListOfTheFileWithErrors() {
        // Source files are built from a separate data folder before the fixture, so the fixture's
        // store starts with neither declaration.
        DeliveredFiles source;
        const QString plain = source.deliver(kPlainCnpj, "ALFA COMERCIO LTDA", "98765432100");
        const QString refused = source.deliver(kRefusedPartnerCnpj, "BETA SERVICOS LTDA", "98765432199");
        MainWindowFixture f;
        QList<ShownList> shown;
        bool panelShownDuringTheList = false;
        frmImportar* importing = nullptr;
        // Runs only during the import, after importing has been set below. It copies the list's
        // boxes and rows, closes the list through its own button and returns the resulting code.
        f.dialogs.other = [&](QDialog& dialog) {
            auto* list = qobject_cast<frmErroImportacao*>(&dialog);
            if (!list)
                return int(QDialog::Rejected);
            ShownList seen{list->cnpjBox()->text(), list->typeBox()->text(), list->errorsBox()->text(), {}};
            for (int row = 0; row < list->list()->rowCount(); ++row)
                seen.records.append(rowTexts(*list->list(), row).join("|"));
            shown.append(seen);
            // isVisibleTo measures against the dialog itself, so it tells whether the progress
            // panel stayed up behind the modal list.
            panelShownDuringTheList = importing->progressPanel()->isVisibleTo(importing);
            list->closeButton()->click();
            return list->result();
        };
        frmImportar dialog(f.session, f.dialogs.runner());
        importing = &dialog;
        dialog.show();
        dialog.setFolder(source.folder.path());
        chooseFiles(dialog, {QFileInfo(plain).fileName(), QFileInfo(refused).fileName()});

        dialog.okButton()->click();

        // The click returns while the import is still running; qWaitFor keeps the event loop going
        // until it ends.
        QVERIFY(dialog.isImporting());
        QVERIFY(dialog.progressPanel()->isVisible());
        QVERIFY(!dialog.originFrame()->isVisible());
        QCOMPARE(dialog.captionLabel()->text(), frmImportar::kImportingCaption);
        QVERIFY(!dialog.okButton()->isEnabled() && !dialog.cancelButton()->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isImporting(); }, kWaitMs));

        // The same prompt is shown once for each of the two files.
        QCOMPARE(f.prompter.askedCodes(), (QStringList{"900005", "900005"}));
        QCOMPARE(f.listableNames().size(), 2);
        // The declaration with the refused partner is still stored, with In_Operacao 0 and
        // In_Importacao '1', alongside the other one.
        QCOMPARE(count(f.session.database(),
                       "SELECT COUNT(*) FROM DECLARACAO WHERE Nu_CNPJ = ? AND "
                       "In_Operacao = 0 AND In_Importacao = '1'",
                       {kRefusedPartnerCnpj}),
                 1);
        // The list of the second file only, naming its declaration.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.constFirst().cnpj, QString("11.444.777/0001-61"));
        QCOMPARE(shown.constFirst().type, QString("Original"));
        QCOMPARE(shown.constFirst().errors, QString("Erros - 1"));
        QCOMPARE(shown.constFirst().records.size(), 1);
        const QString refusedRecord = shown.constFirst().records.constFirst();
        // The first cell is a five-digit line number. Only its form is checked, and section('|',
        // 1) compares every cell after it.
        QVERIFY(QRegularExpression("^\\d{5}\\|").match(refusedRecord).hasMatch());
        QCOMPARE(refusedRecord.section('|', 1),
                 QString("Identificação e Rendimentos dos Sócios\nR06|ERRO|CPF\nCampo 07|"
                         "CPF do sócio ou titular inválido."));
        QVERIFY(panelShownDuringTheList);
        // The last file's declaration stays in the panel; the dialog waits for more.
        QCOMPARE(dialog.declarationBoxes()->cnpjBox()->text(), QString("11.444.777/0001-61"));
        QCOMPARE(dialog.declarationBoxes()->companyNameBox()->text(), QString("BETA SERVICOS LTDA"));
        // The files counter ends at 2 and the last file's bar at 100.
        QCOMPARE(dialog.filesBar()->value(), 2);
        QCOMPARE(dialog.fileBar()->value(), 100);
        // The file's issues are gone from the store once its list has closed.
        QCOMPARE(storedIssues(f.session.database()), 0);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.originFrame()->isVisible());
        QVERIFY(!dialog.progressPanel()->isVisible());
        QCOMPARE(dialog.captionLabel()->text(), frmImportar::kChooseCaption);
        QVERIFY(dialog.okButton()->isEnabled() && dialog.cancelButton()->isEnabled());
        QVERIFY(!f.session.declaration().current().isOpen());
    }

    // The counter of files counts a file once its own bar is full: "1 de 1" beside the full bar
    // of the only file, while it is stored.
    void counterCountsTheFileWhoseBarIsFull() {
        DeliveredFiles source;
        const QString plain = source.deliver(kPlainCnpj, "ALFA COMERCIO LTDA", "98765432100");
        MainWindowFixture f;
        frmImportar dialog(f.session, f.dialogs.runner());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.setFolder(source.folder.path());
        chooseFiles(dialog, {QFileInfo(plain).fileName()});
        // Attached after the files are chosen and before OK, so it sees every paint during the
        // import.
        FullBarWatcher watcher(dialog.fileBar(), dialog.filesBar());

        dialog.okButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isImporting(); }, kWaitMs));

        QVERIFY(!watcher.countersSeen.isEmpty());
        // Compared as a set, because one text can be recorded once per paint.
        QCOMPARE(QSet<QString>(watcher.countersSeen.cbegin(), watcher.countersSeen.cend()),
                 QSet<QString>{"1 de 1"});
        QCOMPARE(f.listableNames(), QStringList{"ALFA COMERCIO LTDA"});
    }

    // A file whose R01 is refused gives no declaration; its list names the declaration all the same.
    void refusedFileShowsItsListNamingTheDeclaration() {
        DeliveredFiles source;
        const QString refused = source.deliver(kPlainCnpj, "ALFA COMERCIO LTDA", "98765432100",
                                               {{"In_LimiteConvenioMunicipio", ""}});
        MainWindowFixture f;
        QStringList shown;
        f.dialogs.other = [&](QDialog& dialog) {
            auto* list = qobject_cast<frmErroImportacao*>(&dialog);
            if (!list)
                return int(QDialog::Rejected);
            shown << list->cnpjBox()->text() << list->yearBox()->text() << list->typeBox()->text()
                  << rowTexts(*list->list(), 0).at(frmErroImportacao::RecordTypeColumn);
            list->closeButton()->click();
            return list->result();
        };
        frmImportar dialog(f.session, f.dialogs.runner());
        dialog.setFolder(source.folder.path());
        chooseFiles(dialog, {QFileInfo(refused).fileName()});

        dialog.okButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isImporting(); }, kWaitMs));

        // A single prompt, and the error list that names the declaration, even though nothing was
        // stored.
        QCOMPARE(f.prompter.askedCodes(), QStringList{"900006"});
        QCOMPARE(shown, (QStringList{"11.222.333/0001-81", "2004", "Original", "Dados Iniciais\nR01"}));
        // No declaration row at all is left by the refused file.
        QCOMPARE(count(f.session.database(), "SELECT COUNT(*) FROM DECLARACAO"), 0);
        QCOMPARE(storedIssues(f.session.database()), 0);
    }

    // Closing the dialog leaves no import error and no declaration an interrupted import left
    // being created; the stored declaration it was to replace is listed again.
    void closingRemovesWhatImportsLeft() {
        MainWindowFixture f;
        const int stored = f.declaration("ALFA COMERCIO LTDA");
        // The unfinished copy has In_Operacao 1 and points at the stored one through
        // In_Decla_Excluida.
        const int unfinished =
            f.declaration("ALFA COMERCIO LTDA", {{"In_Operacao", 1}, {"In_Decla_Excluida", stored}});
        // Then the stored one is given In_Operacao 999 and pointed back at the copy; this pair is
        // the state the dialog's close has to undo.
        f.session.database().execute("UPDATE DECLARACAO SET In_Operacao = 999, In_Decla_Excluida = ? "
                                     "WHERE In_Declaracao = ?",
                                     {unfinished, stored});
        // A key row tied to the unfinished declaration, which the close also has to remove.
        f.session.database().execute("INSERT INTO Chaves_TXT (In_Declaracao, CO_CHAVE) VALUES (?, 'R0201')",
                                     {unfinished});
        writeImportIssues(f.session.database(), oneIssueOfEachKind());
        frmImportar dialog(f.session, f.dialogs.runner());
        dialog.show();

        dialog.cancelButton()->click();

        QVERIFY(!dialog.isVisible());
        QCOMPARE(storedIssues(f.session.database()), 0);
        QCOMPARE(count(f.session.database(), "SELECT COUNT(*) FROM DECLARACAO WHERE In_Declaracao = ?",
                       {unfinished}),
                 0);
        QCOMPARE(count(f.session.database(), "SELECT COUNT(*) FROM Chaves_TXT"), 0);
        // The stored declaration is listed again once its unfinished replacement is gone.
        QCOMPARE(f.listableNames(), QStringList{"ALFA COMERCIO LTDA"});
    }

    // A store that fails while the dialog closes is told by its cause; whatever moment it struck,
    // the unfinished declaration is either gone with the stored one listed again, or still
    // there with the stored one marked, and the next close removes it.
    void closingWhenTheStoreFailsLeavesNoHalfRemoval() {
        MainWindowFixture f;
        const Database& database = f.session.database();
        bool cleared = false;
        int failures = 0;
        // Each round strikes the store at a later point: steps runs 1, 2, 3, 4, 6, 8, 11, 14, ...
        // (each step adds 1 + steps / 4). The loop ends at the first close the interruption never
        // reaches; 100000 bounds it.
        for (int steps = 1; !cleared && steps < 100000; steps += 1 + steps / 4) {
            // Every round starts from an empty DECLARACAO and rebuilds the same pair of
            // declarations.
            database.execute("DELETE FROM DECLARACAO");
            const int stored = f.declaration("ALFA COMERCIO LTDA");
            const int unfinished =
                f.declaration("ALFA COMERCIO LTDA", {{"In_Operacao", 1}, {"In_Decla_Excluida", stored}});
            database.execute(
                "UPDATE DECLARACAO SET In_Operacao = 999, In_Decla_Excluida = ? WHERE In_Declaracao = ?",
                {unfinished, stored});
            writeImportIssues(database, oneIssueOfEachKind());
            f.prompter.clear();
            {
                frmImportar dialog(f.session, f.dialogs.runner());
                // Set up after the dialog is built, so only the work of the reject below is
                // exposed to the interruption.
                test::StoreInterruption interruption(database, steps);
                dialog.reject();
                // A close the interruption never struck is the closing round.
                cleared = !interruption.struck();
            }
            // The block has ended, so the dialog and the interruption are destroyed before
            // anything is counted.
            const bool gone =
                count(database, "SELECT COUNT(*) FROM DECLARACAO WHERE In_Declaracao = ?", {unfinished}) == 0;
            // The close is all or nothing: one listed declaration if the unfinished one is gone,
            // none if it is still there.
            QCOMPARE(f.listableNames().size(), gone ? 1 : 0);
            if (cleared) {
                QVERIFY(gone);
                QCOMPARE(storedIssues(database), 0);
                break;
            }
            ++failures;
            // A struck close reports the store's failure with this one prompt.
            QCOMPARE(f.prompter.askedCodes(), QStringList{"990057"});
            // A second close with a store left intact removes what the struck one left behind.
            frmImportar(f.session, f.dialogs.runner()).reject();
            QCOMPARE(f.listableNames(), QStringList{"ALFA COMERCIO LTDA"});
            QCOMPARE(storedIssues(database), 0);
        }
        QVERIFY(cleared);
        // More than three struck rounds show that the interruption really hit the close at several
        // points.
        QVERIFY(failures > 3);
    }

    void errorListNamesAndCountsTheKinds() {
        MainWindowFixture f;
        writeImportIssues(f.session.database(), oneIssueOfEachKind());
        const DeclarationIdentification declaration{"ALFA COMERCIO LTDA", "11.222.333/0001-81", "2004",
                                                    "Retificadora"};
        // The list takes the issues and the error counts read from the store, plus the declaration
        // to name in its boxes.
        frmErroImportacao list(f.session, readImportIssues(f.session.database()),
                               countImportErrors(f.session.database()), declaration, f.dialogs.runner());

        QCOMPARE(list.windowTitle(), QString("Relação de Pendências da Importação"));
        QCOMPARE(list.cnpjBox()->text(), QString("11.222.333/0001-81"));
        QCOMPARE(list.yearBox()->text(), QString("2004"));
        QCOMPARE(list.typeBox()->text(), QString("Retificadora"));
        // Only kinds 2 and 4 are counted; every kind is listed, named ERRO or AVISO.
        QCOMPARE(list.errorsBox()->text(), QString("Erros - 1"));
        QCOMPARE(list.warningsBox()->text(), QString("Avisos - 1"));
        QCOMPARE(list.list()->rowCount(), 5);
        const QStringList kinds{"AVISO", "ERRO", "ERRO", "AVISO", "AVISO"};
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(rowTexts(*list.list(), row),
                     (QStringList{QString("000%1").arg(11 + row), "Ficha 06 - Sócios e Dirigentes\nR06",
                                  kinds.at(row), "CPF do sócio\nCampo 03",
                                  QString("Mensagem do tipo %1.").arg(row + 1)}));
        }

        list.closeButton()->click();

        // Closing the list deletes the stored issues.
        QCOMPARE(storedIssues(f.session.database()), 0);
    }

    // Without a printer the list offers a PDF file, which holds the printed list.
    void errorListPrintsToAPdfFileWithoutPrinter() {
        // The test needs a machine with no printer, since that is what triggers the offer of a PDF
        // file.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        MainWindowFixture f;
        writeImportIssues(f.session.database(), oneIssueOfEachKind());
        // The answer is preset before the list runs, so the printer question is answered Yes.
        f.prompter.setAnswer("990401", Answer::Yes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Erros.pdf");
        QString proposed;
        // The file dialog's proposed name is recorded before it is pointed at the temporary path.
        // Any other dialog runs for real through exec().
        f.dialogs.other = [&](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            return dialog.exec();
        };
        frmErroImportacao list(f.session, readImportIssues(f.session.database()),
                               countImportErrors(f.session.database()), {}, f.dialogs.runner());

        list.printButton()->click();

        QCOMPARE(f.prompter.askedCodes(), QStringList{"990401"});
        const Prompt& question = f.prompter.asked().constFirst();
        QVERIFY(question.text.startsWith("Não há impressora instalada neste computador."));
        QCOMPARE(question.style.buttons, Buttons::YesNo);
        QCOMPARE(proposed, QString("ErrosImportacao.pdf"));
        // The PDF file chooser ran first and then the print window.
        QCOMPARE(f.dialogs.run, (QStringList{"dlgArquivoPdf", "frmImprimir"}));
        const QString printed = test::pdfPages(path).join('\n');
        QVERIFY(printed.contains("RELAÇÃO DE ERROS DA IMPORTAÇÃO DO VORA 2005"));
        QCOMPARE(printed.count("Mensagem do tipo"), 5);
        // Printing, unlike closing, leaves the five issues in the store.
        QCOMPARE(storedIssues(f.session.database()), 5);
    }

    // Importar closes the open declaration, runs the dialog and leaves none open.
    void importCommandLeavesNoDeclarationOpen() {
        MainWindowFixture f;
        const int key = f.declaration("ALFA COMERCIO LTDA");
        f.openDeclaration(key);
        QCOMPARE(f.openKey(), key);
        QAction* command = f.window().action(MainCommand::Importar);
        QCOMPARE(command->text(), QString("I&mportar..."));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        bool declarationClosedDuringTheDialog = false;
        // Rejects whatever dialog the command runs, after noting whether a declaration was still
        // open at that moment.
        f.dialogs.other = [&](QDialog& dialog) {
            declarationClosedDuringTheDialog = !f.session.declaration().current().isOpen();
            dialog.reject();
            return dialog.result();
        };

        f.trigger(MainCommand::Importar);

        // The import dialog was the last dialog the command ran.
        QCOMPARE(f.dialogs.run.constLast(), QString("frmImportar"));
        QVERIFY(declarationClosedDuringTheDialog);
        QVERIFY(!f.session.declaration().current().isOpen());
        QVERIFY(!f.window().isDeclarationShown());
        QVERIFY(f.menusEnabled());
    }
};

VORA_TEST_MAIN(TestImportWindows)
#include "tst_ImportWindows.moc"
