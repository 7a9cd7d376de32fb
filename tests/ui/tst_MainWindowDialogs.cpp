/*
 * Qt Test cases for the dialogs behind Abrir and Excluir: the frmAbrir declaration list, the
 * frmExcluir selection dialog, and the frmConfirmaExclusao confirmation, which steps through the
 * chosen declarations one at a time. Tests either script the dialogs through fixture callbacks
 * while a main-window command runs, or build a dialog directly on the fixture's session. The
 * helpers read the list's model header and rows and report which confirmation buttons exist, so
 * checks compare plain string lists.
 */
#include "MainWindowFixture.h"
#include "TestMain.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QTimer>
#include <QTreeView>
#include <QTest>

using namespace vora;
using vora::test::click;
using vora::test::MainWindowFixture;

namespace {

// Collects the horizontal header captions from the list view's model in column order.
QStringList headerOf(const DeclarationListView* list) {
    const QAbstractItemModel* model = list->view()->model();
    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions.append(model->headerData(column, Qt::Horizontal).toString());
    return captions;
}

// Collects the display text of every column in one model row, as shown on screen.
QStringList lineOf(const DeclarationListView* list, int row) {
    const QAbstractItemModel* model = list->view()->model();
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// Looks up the buttons by object name and lists only those present, in a fixed order. A dialog
// without Todas and Cancelar therefore yields just the first two names.
QStringList buttonsOf(const QDialog& dialog) {
    QStringList names;
    for (const char* name : {"cmdSim", "cmdNao", "cmdTodas", "cmdCancelar"}) {
        if (dialog.findChild<QPushButton*>(name))
            names.append(name);
    }
    return names;
}

} // namespace

class TestMainWindowDialogs : public QObject {
    Q_OBJECT

private:
    // Three listable declarations, listed in name order: Alfa, Beta, Gama.
    struct Three {
        // Declaration keys of the three stored entries.
        int alfa, beta, gama;
    };
    static Three storeThree(MainWindowFixture& f) {
        Three keys;
        // Stored in the order Gama, Alfa, Beta, so the name order in the dialogs can only come
        // from sorting, not from insertion.
        keys.gama = f.declaration("Gama Ltda", {{"Nu_CNPJ", "44555666000181"}});
        keys.alfa = f.declaration("Alfa Ltda", {{"Nu_CNPJ", "12345678000195"}});
        keys.beta = f.declaration("Beta Ltda", {{"Nu_CNPJ", "11222333000181"}});
        return keys;
    }

private slots:
    void openDialogListsTheListableDeclarations() {
        MainWindowFixture f;
        // Zeta is a rectifying declaration with event 3 on 15032005. Alfa has event 9 with a zero
        // date. Neither sets Nu_CNPJ, so both lines show the same CNPJ.
        f.declaration("Zeta Ltda", {{"In_SituacaoDeclaracao", "1"},
                                    {"In_Retificadora", "1"},
                                    {"In_Evento", "3"},
                                    {"Da_Evento", "15032005"}});
        f.declaration("Alfa Ltda", {{"In_Evento", "9"}, {"Da_Evento", "00000000"}});
        // The entry with In_Operacao 3 must not be listed, which leaves exactly two rows in name
        // order: Alfa, then Zeta.
        f.data.insertDeclaration({{"In_Operacao", 3}, {"No_Nome_Empresarial", "Provisória"}});
        QStringList header, first, second;
        QString caption;
        f.dialogs.open = [&](frmAbrir& dialog) {
            header = headerOf(dialog.list());
            first = lineOf(dialog.list(), 0);
            second = lineOf(dialog.list(), 1);
            caption = dialog.findChild<QLabel*>()->text();
            // Clearing first makes the comparison fail when the list holds more or fewer than two
            // rows.
            if (dialog.list()->rowCount() != 2)
                first.clear();
            dialog.reject();
            return dialog.result();
        };
        f.trigger(MainCommand::Abrir);
        QCOMPARE(caption, QString("Selecionar a declaração a ser aberta:"));
        QCOMPARE(header, QStringList({"CNPJ", "Nome Empresarial", "Tipo", "Ano - calendário", "Situação",
                                      "Data do Evento"}));
        // Alfa's event with a zero date leaves the Situação and Data do Evento cells empty.
        QCOMPARE(first, QStringList({"12.345.678/0001-95", "Alfa Ltda", "Original", "2004", "", ""}));
        QCOMPARE(second, QStringList({"12.345.678/0001-95", "Zeta Ltda", "Retificadora", "2005",
                                      "Incorporação-Incorporada", "15/03/2005"}));
        QVERIFY(!f.window().isDeclarationShown());
    }

    void openDialogOpensTheCurrentLineOnADoubleClick() {
        MainWindowFixture f;
        const Three keys = storeThree(f);
        f.dialogs.open = [&](frmAbrir& dialog) {
            dialog.show();
            QTreeView* view = dialog.list()->view();
            // rowOfKey finds Gama's row wherever the sort put it. Column 1 is the name column.
            const QRect line = view->visualRect(view->model()->index(dialog.list()->rowOfKey(keys.gama), 1));
            // A double-click is a click and a second press that the system reads as double.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, line.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, line.center());
            return dialog.result();
        };
        f.trigger(MainCommand::Abrir);
        QCOMPARE(f.openKey(), keys.gama);
        QVERIFY(f.window().isDeclarationShown());
    }

    void deleteDialogButtonsFollowTheSelection() {
        MainWindowFixture f;
        storeThree(f);
        // Built directly on the session, outside any command. Its year header spells "Ano-
        // calendário", unlike Abrir's "Ano - calendário".
        frmExcluir dialog(f.session, f.dialogs.runner());
        QCOMPARE(headerOf(dialog.list()).at(3), QString("Ano-  calendário"));
        QCOMPARE(dialog.findChild<QLabel*>()->text(),
                 QString("Selecionar as declarações a serem excluídas:"));
        QVERIFY(!dialog.okButton()->isEnabled());
        QVERIFY(dialog.cancelButton()->isDefault());

        // Todas selects every line and moves the default from Cancelar to Ok. Pressed again with
        // everything selected, it clears the selection.
        dialog.allButton()->click();
        QCOMPARE(dialog.list()->selectedDeclarations().size(), 3);
        QVERIFY(dialog.okButton()->isEnabled());
        QVERIFY(dialog.okButton()->isDefault());
        QVERIFY(!dialog.cancelButton()->isDefault());

        dialog.allButton()->click(); // every line was selected: Todas clears them
        QVERIFY(dialog.list()->selectedDeclarations().isEmpty());
        QVERIFY(!dialog.okButton()->isEnabled());
    }

    void simDeletesOneAndTheDialogStaysForTheRest() {
        MainWindowFixture f;
        const Three keys = storeThree(f);
        f.openDeclaration(keys.beta);
        QStringList buttons, questions, shown;
        f.dialogs.remove = [&](frmExcluir& dialog) {
            dialog.list()->selectKeys({keys.gama, keys.alfa});
            // The confirmation runs inside this click, so the lines pushed next describe
            // frmExcluir after the confirmation closed.
            click(dialog, "cmdOk");
            shown.append(QString::number(dialog.list()->rowCount()));
            shown.append(dialog.okButton()->isEnabled() ? "ok" : "no ok");
            shown.append(dialog.result() == QDialog::Accepted ? "closed" : "open");
            dialog.reject();
            return dialog.result();
        };
        f.dialogs.confirm = [&](frmConfirmaExclusao& confirmation) {
            buttons = buttonsOf(confirmation);
            // The question reads "Confirma exclusão?" for the first declaration. After Sim deletes
            // it, the question for the next one reads "Confirma exclusão ?".
            questions.append(confirmation.question()->text());
            shown.append(confirmation.shownDeclaration().name);
            click(confirmation, "cmdSim");
            questions.append(confirmation.question()->text());
            shown.append(confirmation.shownDeclaration().name);
            click(confirmation, "cmdNao");
            return confirmation.result();
        };
        f.trigger(MainCommand::Excluir);
        // frmAbrir comes from openDeclaration. Afterwards the delete dialog keeps its remaining
        // two rows, with Ok disabled and not accepted.
        QCOMPARE(f.dialogs.run, QStringList({"frmAbrir", "frmExcluir", "frmConfirmaExclusao"}));
        QCOMPARE(buttons, QStringList({"cmdSim", "cmdNao", "cmdTodas", "cmdCancelar"}));
        QCOMPARE(questions, QStringList({"Confirma exclusão?", "Confirma exclusão ?"}));
        // In list order, whatever order the lines were selected in.
        QCOMPARE(shown, QStringList({"Alfa Ltda", "Gama Ltda", "2", "no ok", "open"}));
        QCOMPARE(f.listableNames(), QStringList({"Beta Ltda", "Gama Ltda"}));
        // Deleting another declaration shows the open one again.
        QCOMPARE(f.openKey(), keys.beta);
        QVERIFY(f.window().isDeclarationShown());
    }

    void todasDeletesEveryOneAndClosesTheDialog() {
        MainWindowFixture f;
        const Three keys = storeThree(f);
        f.openDeclaration(keys.alfa);
        int deleteResult = -1;
        f.dialogs.remove = [&](frmExcluir& dialog) {
            // Selects all three, and Todas in the confirmation deletes every one of them without
            // asking again.
            dialog.allButton()->click();
            click(dialog, "cmdOk");
            deleteResult = dialog.result();
            return dialog.result();
        };
        f.dialogs.confirm = [&](frmConfirmaExclusao& confirmation) {
            click(confirmation, "cmdTodas");
            return confirmation.result();
        };
        f.trigger(MainCommand::Excluir);
        // With no line left, frmExcluir accepts on its own. The DECLARACAO table is empty, and
        // Abrir and Excluir go off while Nova stays on.
        QCOMPARE(deleteResult, int(QDialog::Accepted)); // nothing left to delete
        QVERIFY(f.listableNames().isEmpty());
        QCOMPARE(f.data.database().scalar("SELECT COUNT(*) FROM DECLARACAO").toInt(), 0);
        // The open declaration went with the others: nothing to show again.
        QCOMPARE(f.openKey(), 0);
        MDIVORA& w = f.window();
        QVERIFY(!w.isDeclarationShown());
        QVERIFY(!w.action(MainCommand::Abrir)->isEnabled());
        QVERIFY(!w.action(MainCommand::Excluir)->isEnabled());
        QVERIFY(w.action(MainCommand::Nova)->isEnabled());
    }

    void cancelarKeepsWhatWasDeleted() {
        MainWindowFixture f;
        storeThree(f);
        QStringList seen;
        f.dialogs.remove = [&](frmExcluir& dialog) {
            dialog.allButton()->click();
            click(dialog, "cmdOk");
            for (int row = 0; row < dialog.list()->rowCount(); ++row)
                seen.append(dialog.list()->declarationAt(row).name);
            dialog.reject();
            return dialog.result();
        };
        f.dialogs.confirm = [&](frmConfirmaExclusao& confirmation) {
            // Sim deletes the first declaration in list order (Alfa); Cancelar then stops before
            // the rest. The deletion already made is kept.
            click(confirmation, "cmdSim");
            click(confirmation, "cmdCancelar");
            return confirmation.result();
        };
        f.trigger(MainCommand::Excluir);
        QCOMPARE(seen, QStringList({"Beta Ltda", "Gama Ltda"}));
        QCOMPARE(f.listableNames(), QStringList({"Beta Ltda", "Gama Ltda"}));
    }

    void oneSelectedOffersOnlySimAndNao() {
        MainWindowFixture f;
        storeThree(f);
        // A single declaration yields only Sim and Nao. A zero half pause lets deletion run
        // without waiting.
        frmConfirmaExclusao confirmation(f.session, listableDeclarations(f.session.database()).mid(0, 1));
        confirmation.setHalfPauseMilliseconds(0);
        QCOMPARE(buttonsOf(confirmation), QStringList({"cmdSim", "cmdNao"}));
        QCOMPARE(confirmation.findChild<QLabel*>("lblCNPJ")->text(), QString("12.345.678/0001-95"));
        QCOMPARE(confirmation.findChild<QLabel*>("lblAno")->text(), QString("2004"));
        QCOMPARE(confirmation.findChild<QLabel*>("lblTipo")->text(), QString("Original"));
        QVERIFY(confirmation.findChild<QPushButton*>("cmdSim")->isDefault());
        click(confirmation, "cmdNao");
        // Nao on the last declaration accepts the dialog with nothing deleted.
        QCOMPARE(confirmation.result(), int(QDialog::Accepted));
        QVERIFY(confirmation.deletedKeys().isEmpty());
        QCOMPARE(f.listableNames().size(), 3);
    }

    void deletingTheOpenDeclarationLeavesNoneOpen() {
        MainWindowFixture f;
        const Three keys = storeThree(f);
        f.openDeclaration(keys.gama);
        f.dialogs.remove = [&](frmExcluir& dialog) {
            // Deleting the open declaration clears the context. The window then shows nothing,
            // hides its status panels and keeps Abrir on for the two that remain.
            dialog.list()->selectKeys({keys.gama});
            click(dialog, "cmdOk");
            dialog.reject();
            return dialog.result();
        };
        f.dialogs.confirm = [&](frmConfirmaExclusao& confirmation) {
            click(confirmation, "cmdSim");
            return confirmation.result();
        };
        f.trigger(MainCommand::Excluir);
        QCOMPARE(f.openKey(), 0);
        QVERIFY(!f.window().isDeclarationShown());
        QVERIFY(!f.window().areStatusPanelsVisible());
        QVERIFY(f.window().action(MainCommand::Abrir)->isEnabled());
        QCOMPARE(f.listableNames(), QStringList({"Alfa Ltda", "Beta Ltda"}));
    }

    void theProgressBarRunsWhileADeclarationIsDeleted() {
        MainWindowFixture f;
        storeThree(f);
        frmConfirmaExclusao confirmation(f.session, listableDeclarations(f.session.database()));
        // Each half pause lasts 60 ms, so the 20 ms timer below fires while the first deletion is
        // still running.
        confirmation.setHalfPauseMilliseconds(60);
        confirmation.show();
        auto* frame = confirmation.findChild<QGroupBox*>();
        auto* bar = confirmation.findChild<QProgressBar*>();
        QCOMPARE(frame->title(), QString("Excluir declaração"));
        QVERIFY(!bar->isVisibleTo(&confirmation));
        QStringList during;
        // The lambda runs during the deletion, which shows the event loop keeps turning meanwhile.
        // It sees the busy title, the "Aguarde..." text, the bar and disabled buttons, and its
        // reject must be ignored.
        QTimer::singleShot(20, &confirmation, [&] {
            during << frame->title() << confirmation.question()->text()
                   << (bar->isVisibleTo(&confirmation) ? "bar" : "no bar")
                   << (confirmation.findChild<QPushButton*>("cmdNao")->isEnabled() ? "buttons"
                                                                                   : "no buttons");
            confirmation.reject(); // Esc does nothing meanwhile
        });
        click(confirmation, "cmdSim");
        QCOMPARE(during, QStringList({"Excluindo declaração", "Aguarde...", "bar", "no buttons"}));
        // After the deletion, the frame title and the hidden bar return. The next declaration in
        // name order (Beta) is shown, and the dialog stays open.
        QCOMPARE(frame->title(), QString("Excluir declaração"));
        QVERIFY(!bar->isVisibleTo(&confirmation));
        QCOMPARE(confirmation.deletedKeys().size(), 1);
        QCOMPARE(confirmation.shownDeclaration().name, QString("Beta Ltda"));
        QVERIFY(confirmation.isVisible());
    }
};

VORA_TEST_MAIN(TestMainWindowDialogs)
#include "tst_MainWindowDialogs.moc"
