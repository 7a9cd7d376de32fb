#include "DeclarationListDriver.h"
#include "MainWindowFixture.h"
#include "RegisteredCompany.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "delivery/DeclarationDelivery.h"
#include "delivery/frmConfirmaGerar.h"
#include "delivery/frmGerar_Decla.h"
#include "delivery/frmMostraDclaGerada.h"
#include "store/DeclarationRegistry.h"
#include "store/DeclarationTableModel.h"
#include "store/SheetRows.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>

using namespace vora;
using vora::test::MainWindowFixture;

namespace {

// What the verification of a declaration finds.
enum class Pending { Nothing, Warning, Error };

constexpr int kWaitMs = 30000;

// A company whose registration data are in order: its pending issues come from its partners.
QVariantMap companyColumns(const QString& cnpj, const QString& name) {
    QVariantMap columns = test::registeredCompany();
    columns.insert("Nu_CNPJ", cnpj);
    columns.insert("No_Nome_Empresarial", name);
    return columns;
}

// The session of the main-window tests with declarations stored as a new declaration is stored,
// whose verification finds what the test asks for: a partner with a share (nothing), a partner
// without a share (a warning) or no partner at all (an error). None is left open.
struct DeliveryWindows : MainWindowFixture {
    int addDeclaration(const QString& cnpj, const QString& name, Pending pending = Pending::Nothing) {
        const int key = data.insertDeclaration(companyColumns(cnpj, name));
        DeclarationRegistry registry(session);
        registry.open(key);
        SheetRows(session.database())
            .createForNewDeclaration(session.declaration().current(), session.sheetList());
        session.database().execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                                   "Nu_CPF_Representante, No_Responsavel, Nu_CPF_Responsavel) "
                                   "VALUES (?, 'ANA LIMA', '98765432100', 'JOSE DA SILVA', '12345678909')",
                                   {key});
        if (pending != Pending::Error)
            session.database().execute(
                "INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, "
                "Va_Percentual_Total, Va_Lucro) VALUES (?, 1, '98765432100', 'ANA LIMA', "
                "?, 1000)",
                {key, pending == Pending::Warning ? 0 : 100});
        registry.close();
        return key;
    }

    ListedDeclaration listed(int key) {
        for (const ListedDeclaration& declaration : listableDeclarations(session.database()))
            if (declaration.key == key)
                return declaration;
        qFatal("the declaration is not listed");
    }

    // Where the file of a declaration is written in the program's folder.
    QString deliveredPath(int key) {
        DeclarationRegistry(session).open(key);
        const QString path = DeclarationDelivery(session).target().filePath;
        DeclarationRegistry(session).close();
        return path;
    }

    // Writes the file of a declaration to the program's folder, as Gravar writes it.
    QString deliver(int key) {
        DeclarationRegistry(session).open(key);
        const QString path = DeclarationDelivery(session).write().path;
        DeclarationRegistry(session).close();
        prompter.clear();
        return path;
    }
};

// Shows the confirmation dialog and waits until it shows what the check of its declaration
// found; false when it did not in time.
bool showChecked(frmConfirmaGerar& dialog) {
    if (!dialog.isVisible())
        dialog.show();
    return QTest::qWaitFor([&] { return !dialog.isBusy() && dialog.writeButton()->isVisible(); }, kWaitMs);
}

// Presses a button of the confirmation dialog and waits until the next declaration is checked or
// the dialog closed.
bool press(frmConfirmaGerar& dialog, QPushButton* button) {
    button->click();
    return QTest::qWaitFor(
        [&] { return !dialog.isVisible() || (!dialog.isBusy() && dialog.writeButton()->isVisible()); },
        kWaitMs);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Selects the first lines of a list, one after the other.
void selectFirstLines(DeclarationListView& list, int count) {
    QList<int> keys;
    for (int row = 0; row < count; ++row)
        keys.append(list.declarationAt(row).key);
    list.selectKeys(keys);
}

void putFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

Q_DECLARE_METATYPE(Pending)

class TestDeliveryWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The transmission program is not installed for these tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    // What the check found decides what the user may do, and the message line says it.
    void checkOfOneDeclaration_data() {
        QTest::addColumn<Pending>("pending");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("issues");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing pending")
            << Pending::Nothing << true << false << frmConfirmaGerar::kChooseUnitText;
        QTest::newRow("warnings only")
            << Pending::Warning << true << true
            << frmConfirmaGerar::kWarningsText + " " + frmConfirmaGerar::kChooseUnitText;
        QTest::newRow("errors") << Pending::Error << false << true << DeclarationDelivery::kRefusalText;
    }
    void checkOfOneDeclaration() {
        QFETCH(Pending, pending);
        QFETCH(bool, writable);
        QFETCH(bool, issues);
        QFETCH(QString, message);
        DeliveryWindows f;
        const int key = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA", pending);
        const QString path = f.deliveredPath(key);
        frmConfirmaGerar dialog(f.session, {f.listed(key)}, f.dialogs.runner());
        QVERIFY(showChecked(dialog));

        QCOMPARE(dialog.nameBox()->text(), QString("ALFA COMERCIO LTDA"));
        QCOMPARE(dialog.messageLine()->text(), message);
        QCOMPARE(dialog.writeButton()->isEnabled(), writable);
        QCOMPARE(dialog.issuesButton()->isEnabled(), issues);
        QCOMPARE(dialog.unitFrame()->isEnabled(), writable);
        QVERIFY(!dialog.endButton()->isEnabled()); // a single declaration: nothing to end
        QVERIFY(!dialog.countLabel()->isVisible());
        QCOMPARE(dialog.frame()->title(), frmConfirmaGerar::kVerifyingCaption);
        QCOMPARE(dialog.bar()->value(), 100);
        // The program's folder is offered, and chosen unless the user picks a medium.
        QVERIFY(dialog.units().constLast().isProgramFolder);
        QCOMPARE(dialog.unitList()->currentRow(), int(dialog.units().size() - 1));

        if (issues) {
            QVERIFY(press(dialog, dialog.issuesButton()));
            QCOMPARE(f.dialogs.run, QStringList{"frmVerifica"});
        }
        if (writable) {
            QVERIFY(press(dialog, dialog.writeButton()));
            QVERIFY(contentOf(path).startsWith("KOVALTER"));
            QCOMPARE(f.prompter.askedCodes(), QStringList{"101190"});
            QCOMPARE(dialog.targetLines().constFirst(), QString()); // emptied for the next one
            QVERIFY(!dialog.isVisible());
        } else {
            QVERIFY(!QFile::exists(path));
        }
    }

    // A check cut short by the store, wherever it stops, judged nothing: the failure is told
    // and the declaration cannot be written.
    void checkCutShortCannotBeWritten_data() {
        QTest::addColumn<int>("steps");
        for (const int steps : {1, 40, 400, 1500})
            QTest::addRow("after %d steps", steps) << steps;
    }
    void checkCutShortCannotBeWritten() {
        QFETCH(int, steps);
        DeliveryWindows f;
        const int key = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        frmConfirmaGerar dialog(f.session, {f.listed(key)}, f.dialogs.runner());
        {
            test::StoreInterruption interruption(f.session.database(), steps);
            QVERIFY(showChecked(dialog));
            if (!interruption.struck())
                QSKIP("the check ended before the interruption");
        }
        QVERIFY(f.prompter.askedCodes().contains("990057")); // told by its cause
        QCOMPARE(dialog.messageLine()->text(), frmConfirmaGerar::kUncheckedText);
        QVERIFY(!dialog.writeButton()->isEnabled());
        QVERIFY(!dialog.unitFrame()->isEnabled());
        QVERIFY(dialog.skipButton()->isEnabled());
    }

    // The target lines name the folder, the declaration's folder and the file while it is written.
    void targetLinesWhileWriting() {
        DeliveryWindows f;
        const int key = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        const QFileInfo file(f.deliveredPath(key));
        frmConfirmaGerar dialog(f.session, {f.listed(key)}, f.dialogs.runner());
        QVERIFY(showChecked(dialog));
        QStringList shown;
        QString caption;
        f.prompter.setEcho([&](const Prompt& prompt) {
            if (prompt.code == "101190") {
                shown = dialog.targetLines();
                caption = dialog.frame()->title();
            }
        });
        QVERIFY(press(dialog, dialog.writeButton()));
        QCOMPARE(shown,
                 QStringList({"A declaração será gravada no arquivo:", f.data.folder().deliveryFolder() + "/",
                              file.dir().dirName() + "/", file.fileName()}));
        QCOMPARE(caption, DeclarationDelivery::kWritingCaption);
    }

    // No to the question leaves the older file as it was and passes to the next declaration.
    void secondWriteAsksAndNoKeepsTheOlderFile() {
        DeliveryWindows f;
        const int key = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        const int next = f.addDeclaration("22333444000181", "BETA SERVICOS LTDA");
        const QString path = f.deliver(key);
        QVERIFY(QFile::exists(path));
        putFile(path, "older file");
        f.prompter.setAnswer("101130", Answer::No);

        frmConfirmaGerar dialog(f.session, {f.listed(key), f.listed(next)}, f.dialogs.runner());
        QVERIFY(showChecked(dialog));
        QVERIFY(press(dialog, dialog.writeButton()));
        QCOMPARE(f.prompter.askedCodes(), QStringList{"101130"});
        QCOMPARE(contentOf(path), QByteArray("older file"));
        QCOMPARE(dialog.currentIndex(), 1);
        QCOMPARE(dialog.nameBox()->text(), QString("BETA SERVICOS LTDA"));
    }

    // A removable unit that cannot be read and that the user gives up keeps the same
    // declaration; once the medium is there, the file goes to its root.
    void unitGivenUpKeepsTheDeclaration() {
        DeliveryWindows f;
        const int key = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        const int next = f.addDeclaration("22333444000181", "BETA SERVICOS LTDA");
        QTemporaryDir media;
        const QString medium = media.path() + "/PENDRIVE";
        const QString file = medium + "/" + QFileInfo(f.deliveredPath(key)).fileName();
        frmConfirmaGerar dialog(f.session, {f.listed(key), f.listed(next)}, f.dialogs.runner());
        dialog.setMediaRoots([&] { return QStringList{medium}; });
        QVERIFY(showChecked(dialog));
        QCOMPARE(dialog.units().size(), 2);
        dialog.unitList()->setCurrentRow(0);

        QVERIFY(press(dialog, dialog.writeButton()));
        QCOMPARE(f.prompter.askedCodes(), QStringList{"101110"});
        QCOMPARE(dialog.currentIndex(), 0);
        QCOMPARE(dialog.nameBox()->text(), QString("ALFA COMERCIO LTDA"));

        QVERIFY(QDir().mkpath(medium));
        QStringList shown;
        f.prompter.setEcho([&](const Prompt& prompt) {
            if (prompt.code == "101190")
                shown = dialog.targetLines();
        });
        QVERIFY(press(dialog, dialog.writeButton()));
        QVERIFY(contentOf(file).startsWith("KOVALTER"));
        QCOMPARE(shown, QStringList({"A declaração será gravada no arquivo:", file, "", ""}));
        QCOMPARE(dialog.currentIndex(), 1);
    }

    // Declarations are handled in the order they were selected; Cancelar passes to the next one,
    // Encerrar ends without the rest. The selection dialog stays open, its selection cleared.
    void severalDeclarationsInSelectionOrder() {
        DeliveryWindows f;
        const int alfa = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        const int beta = f.addDeclaration("22333444000181", "BETA SERVICOS LTDA");
        const int gama = f.addDeclaration("33444555000181", "GAMA INDUSTRIA LTDA");
        QStringList checked;
        QString count;
        f.dialogs.other = [&](QDialog& dialog) {
            auto& confirmation = dynamic_cast<frmConfirmaGerar&>(dialog);
            if (!showChecked(confirmation))
                return -1;
            checked.append(confirmation.nameBox()->text());
            count = confirmation.countLabel()->text();
            if (!press(confirmation, confirmation.skipButton()))
                return -1;
            checked.append(confirmation.nameBox()->text());
            confirmation.endButton()->click();
            return confirmation.result();
        };
        frmGerar_Decla selection(f.session, f.dialogs.runner());
        DeclarationListView& list = *selection.list();
        list.selectKeys({beta, alfa, gama});
        selection.okButton()->click();

        QCOMPARE(checked, QStringList({"BETA SERVICOS LTDA", "ALFA COMERCIO LTDA"}));
        QCOMPARE(count, QString("Declaração 1 de 3"));
        QCOMPARE(f.openKey(), alfa); // the last one checked; GAMA never was
        QCOMPARE(list.selectedCount(), 0);
        QVERIFY(!selection.okButton()->isEnabled());
        QVERIFY(selection.cancelButton()->isDefault());
    }

    // Sorting and filtering between clicks keep the order the lines were selected in; a line the
    // filter hides leaves the selection, and comes back unselected.
    void selectionOrderKeptUnderFilterAndSort() {
        DeliveryWindows f;
        const int alfa = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        const int beta = f.addDeclaration("22333444000181", "BETA SERVICOS LTDA");
        const int gama = f.addDeclaration("33444555000181", "GAMA INDUSTRIA LTDA");
        const int delta = f.addDeclaration("44555666000181", "DELTA ÓTICA ME");
        QStringList checked;
        f.dialogs.other = [&](QDialog& dialog) {
            auto& confirmation = dynamic_cast<frmConfirmaGerar&>(dialog);
            if (!showChecked(confirmation))
                return -1;
            do {
                checked.append(confirmation.nameBox()->text());
                if (!press(confirmation, confirmation.skipButton()))
                    return -1;
            } while (confirmation.isVisible());
            return confirmation.result();
        };
        frmGerar_Decla selection(f.session, f.dialogs.runner());
        selection.show();
        DeclarationListView& list = *selection.list();
        using test::clickLine;
        QVERIFY(clickLine(list, gama, Qt::ControlModifier));
        QVERIFY(clickLine(list, beta, Qt::ControlModifier));
        QVERIFY(clickLine(list, alfa, Qt::ControlModifier));
        test::clickHeading(list, DeclarationTableModel::NameColumn);
        test::clickHeading(list, DeclarationTableModel::NameColumn);
        QCOMPARE(test::visibleKeys(list), QList<int>({gama, delta, beta, alfa}));

        test::typeFilter(list, "4"); // hides ALFA, the only CNPJ without a 4
        QCOMPARE(test::visibleKeys(list), QList<int>({gama, delta, beta}));
        QVERIFY(clickLine(list, delta, Qt::ControlModifier));
        QTest::keyClick(list.filterLine(), Qt::Key_Escape);
        QVERIFY(list.filterLine()->text().isEmpty());
        QCOMPARE(selection.selectedInOrder().size(), 3); // ALFA came back unselected
        QVERIFY(clickLine(list, alfa, Qt::ControlModifier));
        test::clickHeading(list, DeclarationTableModel::NameColumn); // back to the list order
        QCOMPARE(test::visibleKeys(list), QList<int>({alfa, beta, delta, gama}));
        QVERIFY(selection.isVisible());

        selection.okButton()->click();
        QCOMPARE(checked, QStringList({"GAMA INDUSTRIA LTDA", "BETA SERVICOS LTDA", "DELTA ÓTICA ME",
                                       "ALFA COMERCIO LTDA"}));
    }

    // Todas selects every line unless two or more are selected, which it clears.
    void selectAllTogglesBySelectedCount_data() {
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("none") << 0 << 3;
        QTest::newRow("one") << 1 << 3;
        QTest::newRow("two") << 2 << 0;
        QTest::newRow("all") << 3 << 0;
    }
    void selectAllTogglesBySelectedCount() {
        QFETCH(int, selectedBefore);
        QFETCH(int, selectedAfter);
        DeliveryWindows f;
        for (const char* name : {"ALFA", "BETA", "GAMA"})
            f.data.insertDeclaration({{"No_Nome_Empresarial", name}});
        frmGerar_Decla selection(f.session, f.dialogs.runner());
        selectFirstLines(*selection.list(), selectedBefore);
        selection.allButton()->click();
        QCOMPARE(selection.list()->selectedCount(), selectedAfter);
        QCOMPARE(selection.okButton()->isEnabled(), selectedAfter > 0);
        QCOMPARE(selection.okButton()->isDefault(), selectedAfter > 0);
        QCOMPARE(selection.cancelButton()->isDefault(), selectedAfter == 0);
    }

    void listOfDeliveredDeclarationsByMode_data() {
        QTest::addColumn<bool>("transmission");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("Recibo") << false << "Imprimir Recibo - Declarações gravadas para entrega à ZEL"
                                << "Selecionar as declarações para impressão do recibo.";
        QTest::newRow("LumVex") << true << "Transmitir via Internet - Declarações gravadas para entrega à ZEL"
                                << "Selecionar as declarações a serem transmitidas.";
    }
    void listOfDeliveredDeclarationsByMode() {
        QFETCH(bool, transmission);
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        DeliveryWindows f;
        f.deliver(f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA", Pending::Warning));
        frmMostraDclaGerada list(f.session, transmission ? frmMostraDclaGerada::Mode::LumVex
                                                         : frmMostraDclaGerada::Mode::Recibo);
        QCOMPARE(list.windowTitle(), caption);
        QCOMPARE(list.findChild<QLabel*>("lblSelecionar")->text(), prompt);
        QCOMPARE(list.list()->topLevelItemCount(), 1);
        QStringList cells;
        for (int column = 0; column < list.list()->columnCount(); ++column)
            cells.append(list.list()->topLevelItem(0)->text(column));
        QCOMPARE(cells, QStringList({"11.222.333/0001-81", "ALFA COMERCIO LTDA", "Original", "2004", "Normal",
                                     "", "Não"}));
        QVERIFY(!list.okButton()->isEnabled());
        QVERIFY(list.allButton()->isEnabled());
    }

    void emptyListSaysSoAndCloses() {
        DeliveryWindows f;
        frmMostraDclaGerada list(f.session, frmMostraDclaGerada::Mode::Recibo);
        list.show();
        QVERIFY(QTest::qWaitFor([&] { return !list.isVisible(); }, kWaitMs));
        QCOMPARE(f.prompter.askedCodes(), QStringList{"101205"});
        QVERIFY(f.prompter.asked().constFirst().text.contains(list.windowTitle()));
    }

    // A receipt is refused for a declaration never transmitted, and read for one transmitted
    // (here the complement is not authentic, so the reading refuses it); the list stays open.
    void receiptOfEachSelectedRow() {
        DeliveryWindows f;
        const QString beta = f.deliver(f.addDeclaration("22333444000181", "BETA SERVICOS LTDA"));
        const QString alfa = f.deliver(f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA"));
        putFile(QFileInfo(alfa).absolutePath() + "/" + QFileInfo(alfa).completeBaseName() + ".REC", "x\r\n");
        frmMostraDclaGerada list(f.session, frmMostraDclaGerada::Mode::Recibo, f.dialogs.runner());
        list.show();
        QCOMPARE(list.rows().constFirst().filePath, beta); // "Não" first
        list.allButton()->click();
        list.okButton()->click();

        QCOMPARE(f.prompter.asked().size(), 2);
        QCOMPARE(f.prompter.asked().at(0).code, QString("101195"));
        QVERIFY(f.prompter.asked().at(1).text.contains("Complemento do Recibo"));
        QVERIFY(list.isVisible());
        QVERIFY(list.okButton()->isEnabled());
        QVERIFY(list.cancelButton()->isEnabled());
    }

    // Without the transmission program the user is told how to install it, once, and the
    // declarations stay untransmitted.
    void transmissionWithoutTheProgram() {
        DeliveryWindows f;
        f.deliver(f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA"));
        f.deliver(f.addDeclaration("22333444000181", "BETA SERVICOS LTDA"));
        frmMostraDclaGerada list(f.session, frmMostraDclaGerada::Mode::LumVex, f.dialogs.runner());
        list.allButton()->click();
        list.okButton()->click();
        QCOMPARE(f.dialogs.run, QStringList{"frmLumVex"});
        QCOMPARE(list.list()->topLevelItem(0)->text(frmMostraDclaGerada::TransmittedColumn), QString("Não"));
        QCOMPARE(frmMostraDclaGerada::transmissionCaption(list.rows().constFirst()),
                 "CNPJ" + QString(27, ' ') + "Nome Empresarial\n11.222.333/0001-81   ALFA COMERCIO LTDA");
    }

    // The menu command chooses among all declarations and shows the open one again afterwards;
    // the toolbar's Gravar works on the open declaration without the list.
    void mainWindowCommands_data() {
        QTest::addColumn<bool>("fromToolbar");
        QTest::newRow("menu") << false;
        QTest::newRow("toolbar") << true;
    }
    void mainWindowCommands() {
        QFETCH(bool, fromToolbar);
        DeliveryWindows f;
        const int alfa = f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA");
        const int beta = f.addDeclaration("22333444000181", "BETA SERVICOS LTDA");
        const QString path = f.deliveredPath(fromToolbar ? alfa : beta);
        QStringList checked;
        f.dialogs.other = [&](QDialog& dialog) {
            if (auto* selection = qobject_cast<frmGerar_Decla*>(&dialog)) {
                selection->list()->selectKeys({beta});
                selection->okButton()->click();
                selection->cancelButton()->click();
                return selection->result();
            }
            auto& confirmation = dynamic_cast<frmConfirmaGerar&>(dialog);
            if (!showChecked(confirmation))
                return -1;
            checked.append(confirmation.nameBox()->text());
            confirmation.writeButton()->click();
            return confirmation.result();
        };
        f.openDeclaration(alfa);
        QVERIFY(f.window().isDeclarationShown());
        QAction* toolbarButton = f.window().findChild<QAction*>("tbrGravar");
        QVERIFY(toolbarButton->isEnabled());
        f.dialogs.run.clear();

        if (fromToolbar)
            toolbarButton->trigger();
        else
            f.trigger(MainCommand::GravarEntrega);

        QCOMPARE(f.dialogs.run, fromToolbar ? QStringList{"frmConfirmaGerar"}
                                            : QStringList({"frmGerar_Decla", "frmConfirmaGerar"}));
        QCOMPARE(checked, QStringList{fromToolbar ? "ALFA COMERCIO LTDA" : "BETA SERVICOS LTDA"});
        QVERIFY2(QFile::exists(path), qPrintable(f.prompter.askedCodes().join(' ')));
        QCOMPARE(f.openKey(), alfa);
        QVERIFY(f.window().isDeclarationShown());
        QCOMPARE(f.statusTexts().at(2).trimmed(), QString("ALFA COMERCIO LTDA"));
    }

    // Without an open declaration the toolbar's Gravar is off; the menu command works and leaves
    // no declaration open.
    void menuCommandWithoutAnOpenDeclaration() {
        DeliveryWindows f;
        const QString path = f.deliveredPath(f.addDeclaration("11222333000181", "ALFA COMERCIO LTDA"));
        f.dialogs.other = [&](QDialog& dialog) {
            if (auto* selection = qobject_cast<frmGerar_Decla*>(&dialog)) {
                selectFirstLines(*selection->list(), 1);
                selection->okButton()->click();
                selection->cancelButton()->click();
                return selection->result();
            }
            auto& confirmation = dynamic_cast<frmConfirmaGerar&>(dialog);
            showChecked(confirmation);
            confirmation.skipButton()->click();
            return confirmation.result();
        };
        QVERIFY(!f.window().findChild<QAction*>("tbrGravar")->isEnabled());
        QVERIFY(f.window().action(MainCommand::GravarEntrega)->isEnabled());
        f.trigger(MainCommand::GravarEntrega);
        QCOMPARE(f.dialogs.run, QStringList({"frmGerar_Decla", "frmConfirmaGerar"}));
        QVERIFY(!f.session.declaration().current().isOpen());
        QVERIFY(f.session.sheetList().isEmpty());
        QVERIFY(!f.window().isDeclarationShown());
        QVERIFY(!QFile::exists(path));
    }

private:
    QTemporaryDir config_;
};

VORA_TEST_MAIN(TestDeliveryWindows)
#include "tst_DeliveryWindows.moc"
