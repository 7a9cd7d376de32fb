/*
 * Tests the declaration print dialog, the print-progress window and the main window's print
 * commands. ThreeDeclarations builds a store with three listed declarations. RecordedOutput takes
 * the place of the dialog's print and preview outputs, so a test can read each PrintRequest and
 * the TabImpress marks that were set while output ran. CancelledOnceBegun wraps a PDF file target
 * and schedules the window's Cancelar as soon as a job opens. Without a printer, tests answer the
 * no-printer question with Yes and accept file choosers through a dialog runner, then read the
 * printed PDF pages.
 */
#include "../print/PdfReading.h"
#include "DeclarationListDriver.h"
#include "MainWindowFixture.h"
#include "OpenedDeclaration.h"
#include "TestMain.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/PrintTarget.h"
#include "print/frmImprimir_Decla.h"
#include "print/frmMsgImpressao.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

using namespace vora;

namespace {

// The prompter is given its answer by this exact text, so the text must match the question word
// for word. Answering Yes sends printing to a PDF file, which the PDF tests need.
const QString kNoPrinterQuestion =
    QStringLiteral("Não há impressora instalada.\nDeseja gravar a impressão em um arquivo PDF?");

// Two listable declarations besides the opened one's: keys first, second, third in list order.
struct ThreeDeclarations {
    // Members are initialised in declaration order, so opened builds its store before second and
    // third insert into opened.data. Moving these fields would insert into data that does not
    // exist yet.
    test::OpenedDeclaration opened{{{"No_Nome_Empresarial", "ALFA COMERCIO LTDA"}}};
    int second =
        opened.data.insertDeclaration({{"Nu_CNPJ", "11222333000181"}, {"No_Nome_Empresarial", "BETA"}});
    int third =
        opened.data.insertDeclaration({{"Nu_CNPJ", "11444777000161"}, {"No_Nome_Empresarial", "GAMA"}});
    // All three declarations are in the store behind this one session.
    Session& session() { return opened.session; }
};

// Counts every TabImpress row, marked or not. Tests use it to see folder rows made only once (3
// for the three folders) and removed again on Cancelar.
int tabImpressRows(Session& session) {
    return session.database().scalar("SELECT COUNT(*) FROM TabImpress").toInt();
}

// Names of the top-level folder items in the order the tree shows them.
QStringList folderNames(const QTreeWidget* folders) {
    QStringList names;
    for (int row = 0; row < folders->topLevelItemCount(); ++row)
        names.append(folders->topLevelItem(row)->text(0));
    return names;
}

// Selects each top-level item whose text matches but never clears any, so successive calls add to
// the selection.
void chooseFolder(QTreeWidget* folders, const QString& name) {
    for (int row = 0; row < folders->topLevelItemCount(); ++row) {
        if (folders->topLevelItem(row)->text(0) == name)
            folders->topLevelItem(row)->setSelected(true);
    }
}

// What a dialog sent out, and the folder marks of the store while it went out.
struct RecordedOutput {
    // One entry for each time the output is called.
    QList<PrintRequest> requests;
    // Read at the moment the output runs, because the marks are cleared once it returns; e.g. two
    // folders chosen gives 2 here while the table shows 0 afterwards.
    QList<int> markedWhilePrinting;

    // The lambda captures this, so the RecordedOutput must live as long as the dialog can call it.
    // It records and never prints.
    frmImprimir_Decla::Output recorder() {
        return [this](QWidget*, Session& session, const PrintRequest& request, const DialogRunner&) {
            requests.append(request);
            markedWhilePrinting.append(
                session.database().scalar("SELECT COUNT(*) FROM TabImpress WHERE In_Selec = 1").toInt());
        };
    }
};

// A PDF file whose job the window's Cancelar interrupts as soon as it has begun.
class CancelledOnceBegun : public PrintTarget {
public:
    // The cancel callback is stored and only run from the timer that open() schedules.
    CancelledOnceBegun(const QString& path, std::function<void()> cancel)
        : pdf_(path)
        , cancel_(std::move(cancel)) {}
    QPagedPaintDevice& open() override {
        // With a zero delay the cancel runs at the next turn of the event loop, after open() has
        // returned and the job has begun, not inside open().
        QTimer::singleShot(0, cancel_);
        ++jobs;
        return pdf_.open();
    }
    void checkOutput() override { pdf_.checkOutput(); }
    void deliver(QPainter& painter) override { pdf_.deliver(painter); }
    void abort(QPainter& painter) override { pdf_.abort(painter); }
    // Counts calls to open(): one per print job begun.
    int jobs = 0;

private:
    PdfFileTarget pdf_;
    std::function<void()> cancel_;
};

} // namespace

class TestPrintDialog : public QObject {
    Q_OBJECT

private slots:
    // The dialog opens with all three declarations listed, the box checked and locked, Ok and
    // Visualizar off, Cancelar as the default button, and the folder list off.
    void opensOnWholeDeclarationsWithNothingChosen() {
        ThreeDeclarations store;
        frmImprimir_Decla dialog(store.session());
        QCOMPARE(dialog.windowTitle(), QString("Imprimir Declaração"));
        QCOMPARE(dialog.list()->rowCount(), 3);
        QCOMPARE(dialog.list()->view()->model()->headerData(3, Qt::Horizontal).toString(),
                 QString("Ano- calendário"));
        QVERIFY(dialog.wholeDeclarationBox()->isChecked());
        QVERIFY(!dialog.wholeDeclarationBox()->isEnabled());
        QVERIFY(!dialog.okButton()->isEnabled());
        QVERIFY(!dialog.previewButton()->isEnabled());
        QVERIFY(dialog.cancelButton()->isDefault());
        QVERIFY(!dialog.folderList()->isEnabled());
    }

    // No selection enables nothing. Exactly one selection lets the box be cleared. Two or three
    // keep the box locked in its checked state but enable Ok.
    void selectionSetsTheBoxAndOk_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("boxEnabled");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("one") << 1 << true << true;
        QTest::newRow("two") << 2 << false << true;
        QTest::newRow("three") << 3 << false << true;
    }
    void selectionSetsTheBoxAndOk() {
        QFETCH(int, selected);
        QFETCH(bool, boxEnabled);
        QFETCH(bool, okEnabled);
        ThreeDeclarations store;
        frmImprimir_Decla dialog(store.session());
        dialog.show();
        // Start from the folder mode of one declaration: any change returns to whole declarations.
        QVERIFY(test::clickLine(*dialog.list(), store.opened.key));
        dialog.wholeDeclarationBox()->click();
        QVERIFY(!dialog.wholeDeclarationBox()->isChecked());
        dialog.list()->clearSelection();
        // mid(0, selected) takes the first selected keys, e.g. 2 gives opened.key and second.
        const QList<int> keys{store.opened.key, store.second, store.third};
        dialog.list()->selectKeys(keys.mid(0, selected));

        // Whatever the count, a change of selection puts the box back on and the mode back to
        // whole declarations.
        QVERIFY(dialog.wholeDeclarationBox()->isChecked());
        QCOMPARE(dialog.mode(), PrintMode::WholeDeclarations);
        QCOMPARE(dialog.wholeDeclarationBox()->isEnabled(), boxEnabled);
        QCOMPARE(dialog.okButton()->isEnabled(), okEnabled);
        // The default button moves to Ok when Ok is on and back to Cancelar when it is off.
        QCOMPARE(dialog.okButton()->isDefault(), okEnabled);
        QCOMPARE(dialog.cancelButton()->isDefault(), !okEnabled);
        QCOMPARE(dialog.previewButton()->isEnabled(), okEnabled);
        QVERIFY(!dialog.folderList()->isEnabled());
    }

    void clearingTheBoxListsTheFoldersMadeOnce() {
        ThreeDeclarations store;
        frmImprimir_Decla dialog(store.session());
        dialog.show();
        QVERIFY(test::clickLine(*dialog.list(), store.second));
        // Taken before the folder list appears, to check that the dialog grows and then returns to
        // exactly this height.
        const int shortHeight = dialog.height();

        dialog.wholeDeclarationBox()->click();
        // Clearing the box with a single declaration switches to folder mode. Ok then waits until
        // some folder is chosen.
        QCOMPARE(dialog.mode(), PrintMode::ChosenFolders);
        QCOMPARE(folderNames(dialog.folderList()), (QStringList{"Cadastro", "Simples", "Informações"}));
        QVERIFY(dialog.folderList()->isEnabled());
        QVERIFY(dialog.folderList()->isVisible());
        QVERIFY(dialog.height() > shortHeight);
        QVERIFY(!dialog.okButton()->isEnabled());
        chooseFolder(dialog.folderList(), "Simples");
        QVERIFY(dialog.okButton()->isEnabled());
        QVERIFY(dialog.okButton()->isDefault());
        dialog.folderList()->clearSelection();
        QVERIFY(!dialog.okButton()->isEnabled());
        QVERIFY(dialog.cancelButton()->isDefault());

        dialog.wholeDeclarationBox()->click();
        QCOMPARE(dialog.mode(), PrintMode::WholeDeclarations);
        QVERIFY(!dialog.folderList()->isEnabled());
        QCOMPARE(dialog.height(), shortHeight);
        QVERIFY(dialog.okButton()->isEnabled());

        dialog.wholeDeclarationBox()->click();
        QCOMPARE(folderNames(dialog.folderList()), (QStringList{"Cadastro", "Simples", "Informações"}));
        // Three rows after clearing the box twice: the second clearing lists the folders again
        // without adding rows.
        QCOMPARE(tabImpressRows(store.session()), 3);
    }

    void todasSelectsEveryLineOrNone() {
        ThreeDeclarations store;
        frmImprimir_Decla dialog(store.session());
        dialog.show();
        QVERIFY(test::clickLine(*dialog.list(), store.third));

        // The button toggles. The first click selects every line, and the second click selects
        // none.
        dialog.allButton()->click();
        QCOMPARE(dialog.list()->selectedCount(), 3);
        QVERIFY(dialog.okButton()->isEnabled());
        QVERIFY(dialog.wholeDeclarationBox()->isChecked());
        QVERIFY(!dialog.wholeDeclarationBox()->isEnabled());

        dialog.allButton()->click();
        QCOMPARE(dialog.list()->selectedCount(), 0);
        QVERIFY(!dialog.okButton()->isEnabled());
        QVERIFY(!dialog.wholeDeclarationBox()->isEnabled());
    }

    void wholeDeclarationsGoOutInTheOrderChosen_data() {
        QTest::addColumn<QString>("button");
        // The row name picks the button by its object name: cmdOk for printing, cmdVisualizar for
        // preview.
        QTest::newRow("Ok") << "cmdOk";
        QTest::newRow("Visualizar") << "cmdVisualizar";
    }
    void wholeDeclarationsGoOutInTheOrderChosen() {
        QFETCH(QString, button);
        ThreeDeclarations store;
        frmImprimir_Decla dialog(store.session());
        RecordedOutput printed;
        RecordedOutput previewed;
        dialog.setOutputs(printed.recorder(), previewed.recorder());
        dialog.show();
        QVERIFY(test::clickLine(*dialog.list(), store.third));
        // Ctrl adds opened after third, so the keys follow the order of the clicks, third then
        // opened, not the list order.
        QVERIFY(test::clickLine(*dialog.list(), store.opened.key, Qt::ControlModifier));

        dialog.findChild<QPushButton*>(button)->click();

        // The test picks the recorder that belongs to the clicked button. The total of 1 proves
        // the other output got nothing.
        const RecordedOutput& sent = button == "cmdOk" ? printed : previewed;
        QCOMPARE((printed.requests.size() + previewed.requests.size()), 1);
        QCOMPARE(sent.requests.size(), 1);
        const PrintRequest& request = sent.requests.constFirst();
        QCOMPARE(request.mode, PrintMode::WholeDeclarations);
        QCOMPARE(request.keys, (QList<int>{store.third, store.opened.key}));
        QVERIFY(request.folders.isEmpty());
        // Output does not close the dialog.
        QVERIFY(dialog.isVisible());
    }

    void chosenFoldersGoOutInFolderOrderMarkedWhilePrinting() {
        ThreeDeclarations store;
        frmImprimir_Decla dialog(store.session());
        RecordedOutput printed;
        // One recorder is given for both outputs, so either kind of output lands in printed.
        dialog.setOutputs(printed.recorder(), printed.recorder());
        dialog.show();
        QVERIFY(test::clickLine(*dialog.list(), store.second));
        dialog.wholeDeclarationBox()->click();
        // Folders are clicked in the reverse of list order. The request below must still name them
        // in list order, Cadastro before Informações.
        chooseFolder(dialog.folderList(), "Informações");
        chooseFolder(dialog.folderList(), "Cadastro");

        dialog.okButton()->click();

        QCOMPARE(printed.requests.size(), 1);
        const PrintRequest& request = printed.requests.constFirst();
        QCOMPARE(request.mode, PrintMode::ChosenFolders);
        QCOMPARE(request.keys, QList<int>{store.second});
        QCOMPARE(request.folders, (QStringList{"Cadastro", "Informações"}));
        QCOMPARE(printed.markedWhilePrinting, QList<int>{2});
        QCOMPARE(
            store.session().database().scalar("SELECT COUNT(*) FROM TabImpress WHERE In_Selec = 1").toInt(),
            0);
        // The choice stays for a further printing.
        QCOMPARE(dialog.folderList()->selectedItems().size(), 2);
    }

    void cancelarForgetsTheFolderChoice() {
        ThreeDeclarations store;
        frmImprimir_Decla dialog(store.session());
        dialog.show();
        QVERIFY(test::clickLine(*dialog.list(), store.second));
        dialog.wholeDeclarationBox()->click();
        QCOMPARE(tabImpressRows(store.session()), 3);

        // Escape rejects the dialog, and the three folder rows that the cleared box made are
        // deleted.
        QTest::keyClick(&dialog, Qt::Key_Escape);

        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(tabImpressRows(store.session()), 0);
    }

    void printWindowCaptionFollowsTheMode_data() {
        QTest::addColumn<PrintMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("sheet") << PrintMode::CurrentSheet << "Imprimir Ficha";
        QTest::newRow("declaration") << PrintMode::WholeDeclarations << "Imprimir Declaração";
        QTest::newRow("folders") << PrintMode::ChosenFolders << "Imprimir Pasta";
    }
    // The window is only built, never executed, so the test checks its setup: the caption chosen
    // from the mode, the label, the cursors and the default button.
    void printWindowCaptionFollowsTheMode() {
        QFETCH(PrintMode, mode);
        QFETCH(QString, caption);
        test::OpenedDeclaration opened;
        QTemporaryDir dir;
        PdfFileTarget target(dir.filePath("d.pdf"));
        PrintSurface surface(target);
        PrintRequest request;
        request.mode = mode;
        frmMsgImpressao window(opened.session, request, surface);
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(window.printingLabel()->text(), QString("Imprimindo..."));
        QCOMPARE(window.printingLabel()->font().pointSizeF(), 11.0);
        QVERIFY(window.printingLabel()->font().bold());
        QVERIFY(window.cancelButton()->isDefault());
        QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(window.cancelButton()->cursor().shape(), Qt::ArrowCursor);
    }

    // Without a printer, Ok offers a PDF file; the declarations are printed there in the print
    // window, which closes itself. A PDF file holds one job, so each declaration of several gets a
    // file of its own, in the order chosen.
    void okPrintsToChosenPdfFiles_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("one") << QStringList{"BETA"} << QStringList{"Declaracao.pdf"};
        QTest::newRow("two") << QStringList{"GAMA", "ALFA COMERCIO LTDA"}
                             << QStringList{"Declaracao-1.pdf", "Declaracao-2.pdf"};
    }
    void okPrintsToChosenPdfFiles() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, files);
        // The PDF fallback only happens when no printer is installed, so this test runs only then.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        ThreeDeclarations store;
        store.opened.prompter.setAnswer(kNoPrinterQuestion, Answer::Yes);
        QTemporaryDir dir;
        QStringList shown;
        // Stands in for running each dialog and records its caption. A file chooser is accepted
        // with Declaracao.pdf chosen, and any other dialog, such as the print window, really runs.
        // The test expects two captions: the chooser's, then the print window's.
        const DialogRunner runner = [&](QDialog& dialog) {
            shown.append(dialog.windowTitle());
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                // The same name is given for every job. With two declarations the expected files
                // are Declaracao-1.pdf and Declaracao-2.pdf.
                files->selectFile(dir.filePath("Declaracao.pdf"));
                return int(QDialog::Accepted);
            }
            return dialog.exec();
        };
        frmImprimir_Decla dialog(store.session(), runner);
        dialog.show();
        const QHash<QString, int> keys{
            {"ALFA COMERCIO LTDA", store.opened.key}, {"BETA", store.second}, {"GAMA", store.third}};
        // Lines are Ctrl-clicked in the order of names, which sets the order of the jobs and so of
        // the numbered files.
        for (const QString& name : names)
            QVERIFY(test::clickLine(*dialog.list(), keys.value(name), Qt::ControlModifier));

        dialog.okButton()->click();

        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1), QString("Imprimir Declaração"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
        // Each file must hold its own declaration's name and no other. For row two,
        // Declaracao-1.pdf holds GAMA but not ALFA COMERCIO LTDA.
        for (int job = 0; job < files.size(); ++job) {
            const QString printed = test::pdfPages(dir.filePath(files.at(job))).join('\n');
            for (const QString& name : names)
                QCOMPARE(printed.contains(name), name == names.at(job));
        }
    }

    void cancelInThePrintWindowKeepsNothing() {
        test::OpenedDeclaration opened{{{"No_Nome_Empresarial", "ALFA COMERCIO LTDA"}}};
        QTemporaryDir dir;
        frmMsgImpressao* running = nullptr;
        // running is captured by reference and only set after the window exists. That works
        // because the lambda runs only from the timer that open() starts during exec().
        CancelledOnceBegun target(dir.filePath("d.pdf"), [&] { running->cancelButton()->click(); });
        PrintSurface surface(target);
        PrintRequest request;
        request.keys = {opened.key};
        frmMsgImpressao window(opened.session, request, surface);
        running = &window;

        window.exec();

        // One job was begun, and then the cancel flag was raised, the surface abandoned and the
        // window closed. The empty folder shows that no PDF was kept.
        QCOMPARE(target.jobs, 1);
        QVERIFY(window.cancelFlag().isRaised());
        QVERIFY(surface.isAbandoned());
        QVERIFY(!window.isVisible());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void printSubmenuHoldsItsThreeItems() {
        test::MainWindowFixture f;
        QMenu* print = nullptr;
        // When several menus carry the title, the last one found is kept.
        for (QMenu* menu : f.window().menuBar()->findChildren<QMenu*>()) {
            if (menu->title() == "&Imprimir")
                print = menu;
        }
        QVERIFY(print);
        QStringList items;
        for (QAction* item : print->actions())
            items.append(item->text() + " " + item->shortcut().toString());
        QCOMPARE(items,
                 (QStringList{"&Declaração... Ctrl+D", "F&icha Corrente Ctrl+I", "&Recibo... Ctrl+R"}));
        // The second item must be the very action of the ImprimirFicha command, not a copy of it.
        QCOMPARE(print->actions().at(1), f.window().action(MainCommand::ImprimirFicha));
    }

    // From the main window the open declaration is printed, its sheet on screen or whole; then
    // it is shown again on the same sheet.
    void theOpenDeclarationPrintsFromTheMainWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("whole");
        QTest::newRow("menu Ficha Corrente") << "menu"
                                             << "Imprimir Ficha" << false;
        QTest::newRow("toolbar button") << "button"
                                        << "Imprimir Ficha" << false;
        QTest::newRow("drop-down Ficha") << "first"
                                         << "Imprimir Ficha" << false;
        QTest::newRow("drop-down Declaração") << "second"
                                              << "Imprimir Declaração" << true;
    }
    void theOpenDeclarationPrintsFromTheMainWindow() {
        QFETCH(QString, how);
        QFETCH(QString, caption);
        QFETCH(bool, whole);
        // Skipped when a printer exists, since the PDF path below is only taken without one.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        test::MainWindowFixture f;
        const int key = f.declaration("ALFA COMERCIO LTDA");
        f.openDeclaration(key);
        // Sheet 06 is put on screen, so that printing the current sheet prints it and the window
        // can be checked to return to it.
        QVERIFY(f.panel().ShowSheet("06"));
        f.prompter.setAnswer(kNoPrinterQuestion, Answer::Yes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Declaracao.pdf");
        QString printCaption;
        // File choosers get path and are accepted. The caption of any other dialog, the print
        // window, is recorded before it runs.
        f.dialogs.other = [&](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            printCaption = dialog.windowTitle();
            return dialog.exec();
        };

        QAction* button = f.window().findChild<QAction*>("tbrImprimir");
        QVERIFY(button && button->isEnabled());
        // The four rows reach printing by the menu command, by triggering the toolbar action, or
        // by the first or the second action of its drop-down menu.
        if (how == "menu")
            f.trigger(MainCommand::ImprimirFicha);
        else if (how == "button")
            button->trigger();
        else
            button->menu()->actions().at(how == "first" ? 0 : 1)->trigger();

        QCOMPARE(printCaption, caption);
        const QString printed = test::pdfPages(path).join('\n');
        // Sheet 06 is always printed. Sheet 02 is printed only when the whole declaration goes
        // out.
        QVERIFY(printed.contains("Ficha 06"));
        QCOMPARE(printed.contains("Ficha 02"), whole);
        // After printing, the same declaration is shown again on the same sheet.
        QVERIFY(f.window().isDeclarationShown());
        QCOMPARE(f.openKey(), key);
        QCOMPARE(f.shownSheet(), QString("06"));
    }

    void declarationDialogRunsInTheFrameAndTheOpenDeclarationComesBack() {
        test::MainWindowFixture f;
        const int key = f.declaration("ALFA COMERCIO LTDA");
        const int other = f.declaration("BETA LTDA", {{"Nu_CNPJ", "11222333000181"}});
        f.openDeclaration(key);
        QVERIFY(f.panel().ShowSheet("06"));
        bool menusOffMeanwhile = false;
        // Simulates the print dialog: it records whether the menus were off while it ran, swaps
        // the context to another declaration as printing would, then rejects. Other dialogs run
        // normally.
        f.dialogs.other = [&](QDialog& dialog) {
            auto* print = qobject_cast<frmImprimir_Decla*>(&dialog);
            if (!print)
                return dialog.exec();
            menusOffMeanwhile = !f.menusEnabled();
            // Printing loads each declaration printed into the context.
            f.session.declaration().current().loadByKey(f.session.database(), other);
            print->reject();
            return print->result();
        };

        f.window().action(MainCommand::ImprimirDeclaracao)->trigger();

        // frmAbrir comes from opening the declaration. Only the print dialog follows it, so
        // nothing else was run in between.
        QCOMPARE(f.dialogs.run, (QStringList{"frmAbrir", "frmImprimir_Decla"}));
        QVERIFY(menusOffMeanwhile);
        QCOMPARE(f.openKey(), key);
        QCOMPARE(f.shownSheet(), QString("06"));
        QVERIFY(f.menusEnabled());
    }
};

VORA_TEST_MAIN(TestPrintDialog)
#include "tst_PrintDialog.moc"
