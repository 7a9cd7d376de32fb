/*
 * Qt Test cases that drive the main window through MainWindowFixture. Each test stores
 * declarations in the fixture's data, opens one, and triggers menu commands. It then checks which
 * actions are enabled, what the status panels, folder panel and sheet area show, and which dialogs
 * ran. Dialogs are scripted by assigning callbacks to f.dialogs before the command that runs them;
 * message boxes are answered or observed through f.prompter. RowEditingWindow is put in the sheet
 * area in place of the regular sheets to check that commands first commit a row still being
 * edited, and what follows when that commit is refused.
 */
#include "../store/NewDeclarationFixture.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "sheets/frmDadContr.h"
#include "shell/HelpWindow.h"
#include "store/DeclarationRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

using namespace vora;
using vora::test::MainWindowFixture;

namespace {

// A list sheet in the middle of adding a row, counting the commits of its pending edit; the
// store may refuse to keep it.
class RowEditingWindow : public SheetWindow {
public:
    // The counter is taken by reference so the test reads the commit count directly. saves decides
    // what every commit returns. The list entry gives the window sheet code 06 and the title
    // Sócios.
    RowEditingWindow(Session& session, int& commits, bool saves = true)
        : SheetWindow(session, SheetListEntry{0, "06", 6, {}, {}, "Sócios", {}})
        , commits_(commits)
        , saves_(saves) {}
    // Counts every commit request and returns saves_. With saves = false the main window sees an
    // edit it cannot keep, which the last test answers through prompt 001165.
    bool Atualiza_Campos() override {
        ++commits_;
        return saves_;
    }
    // Always reports a row in progress, so whenever the main window checks for a pending edit it
    // goes on to call Atualiza_Campos.
    bool isEditingRow() const override { return true; }

private:
    // Refers to a counter owned by the calling test; the window only increments it.
    int& commits_;
    bool saves_;
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Reads the first menu of the menu bar and the toolbar in their own order. The menu skips
    // separators, while the toolbar records each one as "|". The toolbar also drops widget actions
    // and actions without a tooltip, so the expected string holds only button tooltips and group
    // breaks.
    void commandsInTheirOrderWithTheirShortcuts() {
        MainWindowFixture f;
        QMenu* declaration = f.window().menuBar()->actions().constFirst()->menu();
        QStringList items;
        for (QAction* item : declaration->actions()) {
            if (!item->isSeparator())
                items.append(item->text() +
                             (item->shortcut().isEmpty() ? "" : " " + item->shortcut().toString()));
        }
        // Each entry is the action text plus a space and its shortcut, e.g. "&Nova... Ctrl+N".
        // Entries without a shortcut keep just the text, as with "&Transmitir via Internet...".
        QCOMPARE(items, QStringList({"&Nova... Ctrl+N", "&Abrir... Ctrl+A", "I&mportar... Ctrl+M",
                                     "&Fechar Ctrl+F", "&Excluir... Ctrl+E", "Verificar &Pendências Ctrl+P",
                                     "&Gravar Declaração para Entrega à ZEL... Ctrl+G",
                                     "&Transmitir via Internet...", "&Imprimir", "&Configurar Impressão...",
                                     "&Sair Ctrl+S"}));
        QStringList buttons;
        for (QAction* button : f.window().toolBar()->actions()) {
            if (button->isSeparator())
                buttons.append("|");
            else if (!button->toolTip().isEmpty() && !qobject_cast<QWidgetAction*>(button))
                buttons.append(button->toolTip());
        }
        QCOMPARE(buttons.join(','),
                 QString("|,Nova,Abrir,Fechar,Verificar pendências da declaração corrente,Gravar declaração "
                         "corrente para entrega à ZEL,|,Imprimir ficha corrente,|,Transmitir declaração via "
                         "Internet,|,Ajuda do programa,|,Sair do programa"));
    }

    // Columns: how many declarations to store, whether to open the last one stored, and the
    // expected enabled state of Abrir, Fechar and Excluir. "one open" stores a single declaration
    // and opens it.
    void enablingByDeclarations_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("abrir");
        QTest::addColumn<bool>("fechar");
        QTest::addColumn<bool>("excluir");
        QTest::newRow("nothing stored") << 0 << false << false << false << false;
        QTest::newRow("stored, none open") << 2 << false << true << false << true;
        QTest::newRow("one open") << 1 << true << true << true << true;
    }
    void enablingByDeclarations() {
        QFETCH(int, stored);
        QFETCH(bool, open);
        MainWindowFixture f;
        // key ends as the key of the last declaration stored. With stored = 0 it stays 0, and that
        // row has open = false, so openDeclaration never receives 0.
        int key = 0;
        // Gives every declaration its own CNPJ by padding i to four digits. For example, i = 1
        // gives "12345678000001".
        for (int i = 0; i < stored; ++i)
            key = f.declaration(QString("Empresa %1").arg(i),
                                {{"Nu_CNPJ", QString("1234567800%1").arg(i, 4, 10, QChar('0'))}});
        // A declaration being imported is never counted.
        f.data.insertDeclaration({{"In_Operacao", 1}, {"No_Nome_Empresarial", "Importando"}});
        if (open)
            f.openDeclaration(key);
        MDIVORA& w = f.window();
        QTEST(w.action(MainCommand::Abrir)->isEnabled(), "abrir");
        QTEST(w.action(MainCommand::Fechar)->isEnabled(), "fechar");
        QTEST(w.action(MainCommand::Excluir)->isEnabled(), "excluir");
        // Nova, Sair and Configurar Impressão are checked as enabled in all three rows, whatever
        // is stored or open.
        QVERIFY(w.action(MainCommand::Nova)->isEnabled());
        QVERIFY(w.action(MainCommand::Sair)->isEnabled());
        QVERIFY(w.action(MainCommand::ConfigurarImpressao)->isEnabled());
        QVERIFY(f.menusEnabled());
        // The declaration view, the status panels and the folder panel are each checked against
        // open, so all three appear and disappear together.
        QCOMPARE(w.isDeclarationShown(), open);
        QCOMPARE(w.areStatusPanelsVisible(), open);
        QCOMPARE(f.panel().isVisibleTo(&w), open);
    }

    void openingShowsPanelsFoldersAndFirstSheet() {
        MainWindowFixture f;
        f.declaration("Padaria Central");
        const int key = f.declaration("Comércio de Materiais de Construção e Ferragens São José Ltda",
                                      {{"Nu_CNPJ", "11222333000181"},
                                       {"In_SituacaoDeclaracao", "1"},
                                       {"In_PercentuaisMajorados", "1"},
                                       {"In_Refis", "1"}});
        // Opening goes through the scripted frmAbrir dialog, which is why it is the one dialog
        // recorded.
        f.openDeclaration(key);

        QCOMPARE(f.dialogs.run, QStringList({"frmAbrir"}));
        QCOMPARE(f.openKey(), key);
        // Status panels show the formatted CNPJ, the year, and the name after a leading space. A
        // long name is cut and followed by " ...", while the full name stays in the third panel's
        // tooltip.
        QCOMPARE(f.statusTexts(), QStringList({"11.222.333/0001-81", "2005",
                                               " Comércio de Materiais de Construção e Ferrage ..."}));
        QCOMPARE(f.window().statusPanels().at(2)->toolTip(),
                 QString("Comércio de Materiais de Construção e Ferragens São José Ltda"));
        QStringList folders;
        for (int i = 0; i < 3; ++i)
            folders.append(f.panel().folderButton(i)->text());
        QCOMPARE(folders, QStringList({"Cadastro", "Simples", "Informações"}));
        QCOMPARE(f.panel().visibleFolder(), 0);
        QCOMPARE(f.nodeTexts(),
                 QStringList({"Dados Iniciais - F01", "Dados Cadastrais - F02",
                              "Dados do Representante e do Responsável pela Pessoa Jurídica - F03"}));
        // After opening, the first node of the first folder is shown. That is sheet 01, of class
        // frmDadContr, with help context 5110.
        QCOMPARE(f.shownSheet(), QString("01"));
        QCOMPARE(f.sheetWindow()->titleLabel()->text(), QString("Dados Iniciais"));
        QCOMPARE(f.sheetWindow()->helpContext(), 5110);
        QVERIFY(qobject_cast<frmDadContr*>(f.sheetWindow()));
        // Once the open command finishes, the message origin is back to Edicao, as during normal
        // editing.
        QCOMPARE(f.session.messages().actionOrigin(), ActionOrigin::Edicao);
    }

    void commandDialogRunsWithMenusOffAndDeclarationOffScreen() {
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central");
        f.openDeclaration(key);
        // What the user can reach while the dialog is up.
        QStringList enabled;
        bool menus = true, panels = true, windows = true;
        int context = 0;
        ActionOrigin origin = ActionOrigin::Edicao;
        // This callback runs inside the Abrir command while frmAbrir is up. Everything it captures
        // is the state during the dialog, not after it. Rejecting makes the command end without a
        // choice.
        f.dialogs.open = [&](frmAbrir& dialog) {
            MDIVORA& w = f.window();
            menus = f.menusEnabled();
            for (MainCommand command : {MainCommand::Nova, MainCommand::Abrir, MainCommand::Fechar,
                                        MainCommand::Excluir, MainCommand::Ajuda, MainCommand::Sair}) {
                if (w.action(command)->isEnabled())
                    enabled.append(w.action(command)->text());
            }
            panels = w.areStatusPanelsVisible();
            windows = w.sheetArea()->hasSheetWindows();
            context = f.openKey();
            origin = f.session.messages().actionOrigin();
            dialog.reject();
            return dialog.result();
        };
        // Expected during the dialog: menus off, none of the listed commands enabled, status
        // panels hidden, no sheet windows, and origin Menu. Afterwards the menus are on again.
        f.trigger(MainCommand::Abrir);
        QVERIFY(!menus);
        QCOMPARE(enabled, QStringList());
        QVERIFY(!panels);
        QVERIFY(!windows);
        QCOMPARE(context, key); // the context stays while its windows are closed
        QCOMPARE(origin, ActionOrigin::Menu);
        QVERIFY(f.menusEnabled());
    }

    void cancellingOpenReturnsToTheSheetLeft() {
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central");
        f.declaration("Oficina Silva", {{"Nu_CNPJ", "44555666000181"}});
        f.openDeclaration(key);
        // Moves to folder 2, node 2 (sheet 08) so the restore after the cancelled dialog can be
        // told apart from a plain reopen at sheet 01.
        f.panel().OpenFolder(2);
        f.panel().chooseNode(2);
        QCOMPARE(f.shownSheet(), QString("08"));

        // With no callback, Abrir ends without a declaration chosen, so the main window must
        // rebuild the earlier context itself.
        f.dialogs.open = nullptr; // cancelled
        f.trigger(MainCommand::Abrir);
        QCOMPARE(f.openKey(), key);
        QCOMPARE(f.panel().visibleFolder(), 2);
        QCOMPARE(f.shownSheet(), QString("08"));
        // Exactly one sheet window after the restore, so bringing the sheet back does not leave a
        // second copy.
        QCOMPARE(f.window().sheetArea()->sheetWindows().size(), 1);
    }

    void openingAnotherDeclarationStartsAtItsFirstSheet() {
        MainWindowFixture f;
        const int first = f.declaration("Padaria Central");
        const int second = f.declaration("Oficina Silva", {{"Nu_CNPJ", "44555666000181"}});
        f.openDeclaration(first);
        f.panel().OpenFolder(1);
        // Folder 1 was visible for the first declaration. The new one must still start at folder 0
        // and sheet 01, not inherit the old position.
        f.openDeclaration(second);
        QCOMPARE(f.openKey(), second);
        QCOMPARE(f.panel().visibleFolder(), 0);
        QCOMPARE(f.shownSheet(), QString("01"));
        // A short name is shown whole, after the same leading space as a truncated one.
        QCOMPARE(f.statusTexts().at(2), QString(" Oficina Silva"));
    }

    void novaShowsTheDeclarationItCreated() {
        MainWindowFixture f;
        // Scripts frmNova. The dialog must be active before typing, otherwise the keystrokes would
        // not reach its fields.
        f.dialogs.other = [&](QDialog& dialog) {
            // The user types the CNPJ, the start of the period and the size classification.
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            // Returning -1, which is not QDialog::Accepted, lets the command see a failed dialog.
            // The openKey check then fails.
            if (!QTest::qWaitForWindowActive(&dialog))
                return -1;
            // Each field is typed and then left with Tab, so any handling on focus-out runs just
            // as it would for a user. Per the status check below, the CNPJ entered here shows as
            // 11.222.333/0001-81.
            for (const auto& [name, text] : {std::pair{"txtCNPJ", test::cnpjEntry("11222333")},
                                             std::pair{"txtInicio", QString("0101")}}) {
                auto* field = dialog.findChild<QLineEdit*>(name);
                field->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Tab);
            }
            auto* size = dialog.findChild<QComboBox*>("cboEnquadramento");
            // Picks the size classification by its item data "1" rather than by index, so the test
            // does not depend on the combo's item order.
            size->setCurrentIndex(size->findData("1"));
            QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
            return dialog.result();
        };
        f.trigger(MainCommand::Nova);
        QCOMPARE(f.dialogs.run, QStringList({"frmNova"}));
        // On failure, the message lists the prompt codes that were asked, which shows which check
        // stopped the creation.
        QVERIFY2(f.openKey() != 0, qPrintable(f.prompter.askedCodes().join(' ')));
        QVERIFY(f.window().isDeclarationShown());
        QCOMPARE(f.statusTexts().mid(0, 2), QStringList({"11.222.333/0001-81", "2004"}));
        QCOMPARE(f.shownSheet(), QString("01"));
        // The new declaration is stored, so Excluir becomes available at once.
        QVERIFY(f.window().action(MainCommand::Excluir)->isEnabled());
    }

    void novaGivenUpShowsTheOpenDeclarationAgain() {
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central");
        f.openDeclaration(key);
        f.panel().OpenFolder(1);
        f.trigger(MainCommand::Nova); // cancelled by the script
        // The fixture runs frmNova without a callback, and the command gives up. The open
        // declaration and the folder 1 sheet (04A) must then come back as they were.
        QCOMPARE(f.dialogs.run.constLast(), QString("frmNova"));
        QCOMPARE(f.openKey(), key);
        QCOMPARE(f.shownSheet(), QString("04A"));
    }

    // Columns: profile flags added to the stored declaration, the expected Simples sheet, and the
    // Informações sheets in node order. With all three flags set, the Simples sheet is 04B and
    // sheets 05 and 10 join the list.
    void foldersAndSheetsFollowTheProfile_data() {
        QTest::addColumn<QVariantMap>("profile");
        QTest::addColumn<QString>("simples");
        QTest::addColumn<QString>("information");
        QTest::newRow("plain") << QVariantMap{} << "04A"
                               << "06 07 08 09";
        QTest::newRow("every optional sheet")
            << QVariantMap{{"In_PercentuaisMajorados", "1"}, {"In_AtivosExterior", "1"}, {"In_Refis", "1"}}
            << "04B"
            << "05 06 07 08 09 10";
    }
    void foldersAndSheetsFollowTheProfile() {
        QFETCH(QVariantMap, profile);
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central", profile));
        f.panel().OpenFolder(1);
        QTEST(f.shownSheet(), "simples");
        // Both variants carry this title, so only the sheet code tells 04A from 04B.
        QCOMPARE(f.sheetWindow()->titleLabel()->text(),
                 QString("Demonstração das Receitas e do Simples a Pagar"));
        f.panel().OpenFolder(2);
        QStringList shown;
        // Chooses every node of folder 2 in turn. Only one sheet window may exist after each
        // choice, so a new choice must replace the previous sheet.
        for (int node = 0; node < f.panel().tree()->topLevelItemCount(); ++node) {
            f.panel().chooseNode(node);
            shown.append(f.shownSheet());
            QCOMPARE(f.window().sheetArea()->sheetWindows().size(), 1);
        }
        QTEST(shown.join(' '), "information");
    }

    void choosingTheShownSheetOnlyBringsItToTheFront() {
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        f.panel().chooseNode(1);
        QPointer<SheetWindow> shown = f.sheetWindow();
        f.panel().chooseNode(1);
        // Flushes deleteLater requests, so the QPointer would already be null if choosing the same
        // node had replaced the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shown);
        QCOMPARE(f.sheetWindow(), shown.data());
        f.panel().chooseNode(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shown); // another sheet closes the window of the one before
    }

    void helpOpensAtTheTopicOfTheSheetOnScreen() {
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central", {{"In_PercentuaisMajorados", "1"}});
        f.trigger(MainCommand::Ajuda);
        // With no declaration open, help opens at its index page.
        QVERIFY(f.window().helpWindow()->currentPage().endsWith("ajuda/index.html"));
        f.openDeclaration(key);
        f.panel().OpenFolder(1);
        // After opening, help follows the help context of the sheet on screen: first the Simples
        // sheet, then the first Informações sheet.
        f.trigger(MainCommand::Ajuda);
        QVERIFY2(f.window().helpWindow()->currentPage().endsWith("ajuda/5142.html"),
                 qPrintable(f.window().helpWindow()->currentPage()));
        f.panel().OpenFolder(2);
        f.panel().chooseNode(0);
        // The main window must be active for the F1 key click to reach its shortcut. F1 must then
        // land on the same topic logic as the Ajuda command.
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        QTest::keyClick(&f.window(), Qt::Key_F1);
        QVERIFY(f.window().helpWindow()->currentPage().endsWith("ajuda/5155.html"));
    }

    void aFolderButtonDoesNothingWhileAMessageIsOnScreen() {
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        // The echo runs when the prompter receives the message, that is, while the message is on
        // screen. A folder click made then must be ignored.
        f.prompter.setEcho([&](const Prompt&) { f.panel().folderButton(2)->click(); });
        f.session.messages().showText("Mensagem", MessageStyle{});
        QCOMPARE(f.panel().visibleFolder(), 0);
        QCOMPARE(f.shownSheet(), QString("01"));
        f.prompter.setEcho({});
        f.panel().folderButton(2)->click();
        // With no message shown, both a mouse click and Return on a folder button open that folder
        // and its first sheet.
        QCOMPARE(f.panel().visibleFolder(), 2);
        QCOMPARE(f.shownSheet(), QString("06"));
        QTest::keyClick(f.panel().folderButton(1), Qt::Key_Return);
        QCOMPARE(f.panel().visibleFolder(), 1);
        QCOMPARE(f.shownSheet(), QString("04A"));
    }

    void aMessageWhileEditingSwitchesTheNavigationOff() {
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        MDIVORA& w = f.window();
        // Validation is switched on here so that the Mensagem call below runs with validation
        // enabled, the state in which the navigation is expected to be switched off.
        f.session.messages().setValidationEnabled(true);
        bool checked = false;
        f.prompter.setEcho([&](const Prompt&) {
            QVERIFY(!f.menusEnabled());
            QVERIFY(!f.panel().isEnabled());
            QVERIFY(!w.action(MainCommand::Nova)->isEnabled());
            QVERIFY(!w.action(MainCommand::Fechar)->isEnabled());
            QVERIFY(w.action(MainCommand::Ajuda)->isEnabled()); // the toolbar's help stays
            checked = true;
        });
        // While this message is up, the echo checks that the menus, the folder panel, Nova and
        // Fechar are off. Help must stay reachable.
        f.session.messages().Mensagem("000010", MessageStyle{Buttons::Ok, Icon::Exclamation});
        QVERIFY(checked);
        // After the message is answered, the navigation is switched back on.
        QVERIFY(f.menusEnabled());
        QVERIFY(f.panel().isEnabled());
        QVERIFY(w.action(MainCommand::Fechar)->isEnabled());
    }

    void closingLeavesNoDeclaration() {
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        f.panel().OpenFolder(2);
        f.trigger(MainCommand::Fechar);
        MDIVORA& w = f.window();
        QCOMPARE(f.openKey(), 0);
        QVERIFY(f.session.sheetList().isEmpty());
        QVERIFY(!w.isDeclarationShown());
        QVERIFY(!w.sheetArea()->hasSheetWindows());
        QVERIFY(!w.areStatusPanelsVisible());
        // Fechar leaves all three status panels empty rather than hiding only their text, and it
        // clears the session's sheet list.
        QCOMPARE(f.statusTexts(), QStringList({"", "", ""}));
        QVERIFY(!f.panel().isVisibleTo(&w));
        QVERIFY(!w.action(MainCommand::Fechar)->isEnabled());
        QVERIFY(w.action(MainCommand::Abrir)->isEnabled());
        // Nothing is left to reopen after the next command.
        f.triggerAbout();
        QVERIFY(!w.isDeclarationShown());
    }

    void aboutShowsTheOpenDeclarationAgainWhereItWasLeft() {
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central", {{"In_Refis", "1"}});
        const int other = f.declaration("Oficina Silva", {{"Nu_CNPJ", "44555666000181"}});
        f.openDeclaration(key);
        f.panel().OpenFolder(2);
        f.panel().chooseNode(4);
        QCOMPARE(f.shownSheet(), QString("10"));
        // The callback opens another declaration straight through the registry, changing the
        // session's context during the about dialog. The main window must still return to the
        // declaration it had before.
        f.dialogs.other = [&](QDialog& about) {
            // What a command on other declarations may do to the context meanwhile.
            DeclarationRegistry(f.session).open(other);
            about.accept();
            return about.result();
        };
        f.triggerAbout();
        QCOMPARE(f.dialogs.run, QStringList({"frmAbrir", "frmSobre"}));
        QCOMPARE(f.openKey(), key);
        QCOMPARE(f.statusTexts().at(2), QString(" Padaria Central"));
        QCOMPARE(f.panel().visibleFolder(), 2);
        QCOMPARE(f.nodeTexts().constLast(), QString("Refis - F10"));
        QCOMPARE(f.shownSheet(), QString("10"));
        // The sheet list is rebuilt for the restored declaration: 9 entries with In_Refis set,
        // with the last node being Refis - F10.
        QCOMPARE(f.session.sheetList().size(), 9);
        QCOMPARE(f.session.messages().actionOrigin(), ActionOrigin::Edicao);
    }

    void theCloseBoxWaitsForTheRowBeingEditedButSairCloses() {
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        MDIVORA& w = f.window();
        int commits = 0;
        // Closes the regular sheets so RowEditingWindow is the only sheet window and the only one
        // reporting a pending edit.
        w.sheetArea()->closeSheetWindows();
        w.sheetArea()->showSheetWindow(new RowEditingWindow(f.session, commits));
        // close() returns false: the close box is refused while a row is being edited, with no
        // commit attempted and no prompt asked.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(commits, 0);
        QVERIFY(f.prompter.asked().isEmpty());

        // Sair commits the pending edit once, then closes the window and every sheet window.
        w.action(MainCommand::Sair)->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(commits, 1);
        QVERIFY(!w.sheetArea()->hasSheetWindows());
    }

    void commandsCommitThePendingEditFirst() {
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        MDIVORA& w = f.window();
        int commits = 0;
        w.sheetArea()->closeSheetWindows();
        w.sheetArea()->showSheetWindow(new RowEditingWindow(f.session, commits));
        // Both the about command and Fechar commit the pending edit before acting, each adding
        // exactly one commit.
        f.triggerAbout();
        QCOMPARE(commits, 1);
        w.sheetArea()->closeSheetWindows();
        w.sheetArea()->showSheetWindow(new RowEditingWindow(f.session, commits));
        f.trigger(MainCommand::Fechar);
        QCOMPARE(commits, 2);
    }

    void aPendingEditThatCannotBeSavedIsDroppedOnlyWhenTheUserSays_data() {
        QTest::addColumn<MainCommand>("command");
        QTest::addColumn<Answer>("answer");
        // Builds a "kept" row and a "dropped" row for each of Fechar, Nova and Sair, named with
        // addRow's printf format, e.g. "Nova, dropped".
        for (const auto& [command, name] :
             {std::pair{MainCommand::Fechar, "Fechar"}, std::pair{MainCommand::Nova, "Nova"},
              std::pair{MainCommand::Sair, "Sair"}}) {
            QTest::addRow("%s, kept", name) << command << Answer::No;
            QTest::addRow("%s, dropped", name) << command << Answer::Yes;
        }
    }
    void aPendingEditThatCannotBeSavedIsDroppedOnlyWhenTheUserSays() {
        QFETCH(MainCommand, command);
        QFETCH(Answer, answer);
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central");
        f.openDeclaration(key);
        MDIVORA& w = f.window();
        int commits = 0;
        w.sheetArea()->closeSheetWindows();
        // The sheet refuses every commit. The QPointer shows whether the window is deleted along
        // the way.
        QPointer<RowEditingWindow> sheet = new RowEditingWindow(f.session, commits, false);
        w.sheetArea()->showSheetWindow(sheet);
        f.prompter.setAnswer("001165", answer);

        f.trigger(command);
        QCOMPARE(commits, 1);
        // A refused commit leads to exactly one prompt, 001165, whose default answer is No, so
        // just confirming keeps the edit.
        QCOMPARE(f.prompter.askedCodes(), QStringList{"001165"});
        QCOMPARE(f.prompter.asked().constFirst().style.defaultAnswer(), Answer::No);
        // The sheet outlives both answers. With Yes it is marked discarded and taken out of the
        // sheet area's list, but it is not deleted.
        QVERIFY(sheet);
        QCOMPARE(sheet->isPendingEditDiscarded(), answer == Answer::Yes);
        QCOMPARE(w.sheetArea()->sheetWindows().contains(sheet.data()), answer == Answer::No);
        // The main window hides only when Sair is confirmed. Nova goes on to frmNova only when the
        // edit is dropped.
        QCOMPARE(w.isVisible(), command != MainCommand::Sair || answer == Answer::No);
        QCOMPARE(f.dialogs.run.contains("frmNova"), command == MainCommand::Nova && answer == Answer::Yes);
        // Keeping the edit cancels the command and leaves the same declaration, origin and menus
        // as before it.
        if (answer == Answer::No) {
            QCOMPARE(f.openKey(), key);
            QCOMPARE(f.session.messages().actionOrigin(), ActionOrigin::Edicao);
            QVERIFY(f.menusEnabled());
        }
    }
};

VORA_TEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
