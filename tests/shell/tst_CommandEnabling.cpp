/*
 * Checks the functions that decide, from an EnablingState, which main commands are enabled in the
 * menu and on the toolbar, whether the menus as a whole are enabled, and whether navigation is
 * shown and enabled. Six fixed states feed every test, and menuItems runs each command through all
 * six from one data table.
 */
#include "TestMain.h"
#include "shell/CommandEnabling.h"

#include <QTest>

using namespace vora;


namespace {

// The four fields are positional; kEmptyDatabase and kStoredDeclarations differ only in the
// second, 0 against 3, and each later state changes one field of kDeclarationOpen.
constexpr EnablingState kEmptyDatabase{false, 0, false, false};
constexpr EnablingState kStoredDeclarations{false, 3, false, false};
constexpr EnablingState kDeclarationOpen{true, 3, false, false};
// kCommandRunning sets the third field and kEditingMessage the fourth on top of kDeclarationOpen;
// menuItems expects every command disabled in both.
constexpr EnablingState kCommandRunning{true, 3, true, false};
constexpr EnablingState kEditingMessage{true, 3, false, true};
// The fifth initializer is given only here, so every other state leaves that field at its default.
constexpr EnablingState kViewingOnly{true, 3, false, false, true};

} // namespace

class TestCommandEnabling : public QObject {
    Q_OBJECT

private slots:
    // The four bool columns give the expected menu state for kEmptyDatabase, kStoredDeclarations,
    // kDeclarationOpen and kViewingOnly, in that order; for example Fechar is enabled only once a
    // declaration is open.
    void menuItems_data() {
        QTest::addColumn<MainCommand>("command");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("viewingOnly");
        QTest::newRow("Nova") << MainCommand::Nova << true << true << true << false;
        QTest::newRow("Importar") << MainCommand::Importar << true << true << true << false;
        QTest::newRow("Transmitir") << MainCommand::Transmitir << true << true << true << true;
        QTest::newRow("Recibo") << MainCommand::Recibo << true << true << true << true;
        QTest::newRow("Recuperar") << MainCommand::RecuperarCopia << true << true << true << false;
        QTest::newRow("Cópias automáticas") << MainCommand::CopiasAutomaticas << true << true << true << false;
        // Abrir needs something stored, so the empty database disables it, while viewing only
        // keeps it.
        QTest::newRow("Abrir") << MainCommand::Abrir << false << true << true << true;
        QTest::newRow("Excluir") << MainCommand::Excluir << false << true << true << false;
        QTest::newRow("Gravar para entrega") << MainCommand::GravarEntrega << false << true << true << true;
        QTest::newRow("Imprimir declaração")
            << MainCommand::ImprimirDeclaracao << false << true << true << true;
        QTest::newRow("Gravar cópia") << MainCommand::GravarCopia << false << true << true << true;
        QTest::newRow("Fechar") << MainCommand::Fechar << false << false << true << true;
        QTest::newRow("Verificar") << MainCommand::VerificarPendencias << false << false << true << true;
        QTest::newRow("Ficha corrente") << MainCommand::ImprimirFicha << false << false << true << true;
    }
    void menuItems() {
        QFETCH(MainCommand, command);
        QFETCH(bool, empty);
        QFETCH(bool, stored);
        QFETCH(bool, open);
        QFETCH(bool, viewingOnly);
        QCOMPARE(menuItemEnabled(command, kEmptyDatabase), empty);
        QCOMPARE(menuItemEnabled(command, kStoredDeclarations), stored);
        QCOMPARE(menuItemEnabled(command, kDeclarationOpen), open);
        QCOMPARE(menuItemEnabled(command, kViewingOnly), viewingOnly);
        QVERIFY(!menuItemEnabled(command, kCommandRunning));
        QVERIFY(!menuItemEnabled(command, kEditingMessage));
    }

    void toolbarFollowsTheOpenDeclaration() {
        QVERIFY(toolButtonEnabled(MainCommand::Abrir, kStoredDeclarations));
        QVERIFY(!toolButtonEnabled(MainCommand::Abrir, kEmptyDatabase));
        // The menu row for GravarEntrega is enabled with stored declarations, but the toolbar
        // button waits for an open declaration.
        QVERIFY(!toolButtonEnabled(MainCommand::GravarEntrega, kStoredDeclarations));
        QVERIFY(toolButtonEnabled(MainCommand::GravarEntrega, kDeclarationOpen));
        QVERIFY(!toolButtonEnabled(MainCommand::ImprimirFicha, kStoredDeclarations));
        // Sair is checked against the empty database to show it stays enabled with nothing stored.
        QVERIFY(toolButtonEnabled(MainCommand::Sair, kEmptyDatabase));
        QVERIFY(!toolButtonEnabled(MainCommand::Nova, kViewingOnly));
        QVERIFY(toolButtonEnabled(MainCommand::Abrir, kViewingOnly));
    }

    void onlyHelpStaysWhileAnEditedSheetSpeaks() {
        // Ajuda is the tool button left enabled in kEditingMessage, but kCommandRunning disables
        // it as well.
        QVERIFY(toolButtonEnabled(MainCommand::Ajuda, kEditingMessage));
        QVERIFY(!toolButtonEnabled(MainCommand::Sair, kEditingMessage));
        QVERIFY(!toolButtonEnabled(MainCommand::Ajuda, kCommandRunning));
        QVERIFY(!menusEnabled(kEditingMessage));
    }

    void navigationExistsOnlyWithADeclaration() {
        // Stored declarations alone don't make navigation visible; once visible, the editing state
        // still disables it.
        QVERIFY(!navigationVisible(kStoredDeclarations));
        QVERIFY(navigationVisible(kDeclarationOpen));
        QVERIFY(navigationEnabled(kDeclarationOpen));
        QVERIFY(!navigationEnabled(kEditingMessage));
    }
};

VORA_TEST_GUILESS_MAIN(TestCommandEnabling)
#include "tst_CommandEnabling.moc"
