/*
 * Takes the program through its start, from the splash dialog to the main window, and checks what
 * the user is told and what is left on disk. Each test builds a Session over a data folder and a
 * ScriptedPrompter. The tests assert on the prompts it records through asked(). A main window is
 * built only after the splash has finished on the same session. Cases cover a clean start and
 * exit, the report of what was mended, help topics, a missing help folder, a read-only database
 * and a narrow screen.
 */
#include "MainWindowFixture.h"
#include "OpenedDeclaration.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "calc/CalculationDriver.h"
#include "sheets/CellGridModel.h"
#include "sheets/SheetGridView.h"
#include "sheets/frm04ApuracaoSimples.h"
#include "shell/HelpWindow.h"
#include "shell/MDIVORA.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "shell/frmAbertura.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <sys/mount.h>

using namespace vora;

namespace {

// The help folder the build places beside the executables.
QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

// Shows the splash, starts it and waits up to ten seconds for startupFinished. Returns false on
// timeout, otherwise the signal's first argument read as a bool, which the tests treat as whether
// the start went through.
bool runSplash(Session& session, const StartupEnvironment& environment) {
    frmAbertura splash(session, environment);
    // The spy is attached before start() so that an emission during start is recorded.
    QSignalSpy finished(&splash, &frmAbertura::startupFinished);
    splash.show();
    splash.start();
    if (!finished.wait(10000))
        return false;
    return finished.constFirst().constFirst().toBool();
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void startsToTheMainWindowAndClosesCleanly() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        // The third environment value is 1280 here, and the narrow-screen test lowers it to 640 to
        // get the monitor advice.
        QVERIFY(runSplash(session, {programFolder(), true, 1280}));
        // value(0) yields a default Prompt on an empty list, so building the failure text never
        // reads past the end.
        QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.asked().value(0).text));

        MDIVORA window(session);
        window.show();
        QCOMPARE(window.windowTitle(), QString("VORA 2005"));
        QStringList menus;
        for (QAction* menu : window.menuBar()->actions())
            menus.append(menu->text());
        // Compares the top-level menus in their exact order.
        QCOMPARE(menus, QStringList({"&Declaração", "&Ferramentas", "A&juda"}));
        QAction* exit = window.action(MainCommand::Sair);
        QCOMPARE(exit->text(), QString("&Sair"));
        QCOMPARE(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

        // Triggering Sair must hide the window.
        exit->trigger();
        QVERIFY(!window.isVisible());
    }

    // What the start mended is told over the main window once it is up, as information; a
    // start with nothing to mend says nothing.
    void mainWindowTellsWhatTheStartMended() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        {
            // The first session runs a start that creates the database. It then stores a
            // declaration row with In_Operacao 1, which the next start removes as an interrupted
            // new declaration. The block ends this session before the second one opens the same
            // folder.
            Session earlier{DataFolder(dir.path()), prompter};
            QVERIFY(runSplash(earlier, {programFolder(), true, 1280}));
            earlier.database().execute("INSERT INTO DECLARACAO (Nu_CNPJ, No_Nome_Empresarial, In_Operacao) "
                                       "VALUES ('11222333000181', 'ALFA LTDA', 1)");
        }
        Session session{DataFolder(dir.path()), prompter};
        frmAbertura splash(session, {programFolder(), true, 1280});
        QSignalSpy finished(&splash, &frmAbertura::startupFinished);
        splash.start();
        QVERIFY(finished.wait(10000));
        MDIVORA window(session);
        window.show();
        // The notice does not come during this call, since the prompter is still empty right after
        // it. QTRY_COMPARE then waits for the single prompt.
        window.showStartupReport(splash.report());
        QVERIFY(prompter.asked().isEmpty());

        QTRY_COMPARE(prompter.asked().size(), 1);
        const Prompt notice = prompter.asked().constFirst();
        // The stored CNPJ 11222333000181 appears masked as 11.222.333/0001-81, followed by the
        // company name.
        QCOMPARE(notice.text,
                 QString("Na abertura, o programa verificou o Banco de Dados e fez o seguinte:\n\n"
                         "• Nova declaração interrompida removida: 11.222.333/0001-81 ALFA LTDA"));
        QCOMPARE(notice.style.icon, Icon::Information);
        QCOMPARE(notice.title, QString("VORA 2005"));

        // An empty report must raise nothing. The short wait gives a late notice time to appear
        // before the count is checked again.
        window.showStartupReport(StartupReport{});
        QTest::qWait(50);
        QCOMPARE(prompter.asked().size(), 1);
    }

    void helpOpensTheTopicOfTheMenuItem() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        QVERIFY(runSplash(session, {programFolder(), true, 1280}));
        MDIVORA window(session);
        // The help menu is taken as the last menu-bar entry, by position.
        QMenu* help = window.menuBar()->actions().constLast()->menu();
        for (QAction* item : help->actions()) {
            if (item->text() == "Instruções de &Preenchimento")
                item->trigger();
        }
        QVERIFY(window.helpWindow()->isVisible());
        // The menu item opens its own topic page, while the general Ajuda command opens the index
        // page.
        QVERIFY(window.helpWindow()->currentPage().endsWith("ajuda/5100.html"));
        window.action(MainCommand::Ajuda)->trigger();
        QVERIFY(window.helpWindow()->currentPage().endsWith("ajuda/index.html"));
    }

    void missingHelpEndsTheStart() {
        QTemporaryDir dir;
        QTemporaryDir emptyProgramFolder;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        // A program folder without help files makes the start fail with exactly one prompt, the
        // corrupted-system message, and no database file is created.
        QVERIFY(!runSplash(session, {emptyProgramFolder.path(), true, 1280}));
        QCOMPARE(prompter.asked().size(), 1);
        QVERIFY(prompter.asked().constFirst().text.startsWith("Arquivo do sistema, "));
        QVERIFY(prompter.asked().constFirst().text.endsWith(" não encontrado. Sistema corrompido.\n"
                                                            "Reinstale o Programa VORA 2005"));
        QVERIFY(!QFileInfo::exists(session.folder().databasePath()));
    }

    // A database on a disk mounted read-only (root is refused there too).
    void readOnlyDatabaseOpensForViewingWithANotice() {
        test::SmallDisk disk;
        // The test is skipped when SmallDisk reports that it is not mounted.
        if (!disk.isMounted())
            QSKIP("needs a small disk of its own (root)");
        const DataFolder folder(disk.path() + "/dados");
        QVERIFY(folder.create());
        // The key is copied out because the OpenedDeclaration is destroyed at the end of the
        // block, after its database file has been copied onto the small disk.
        int key = 0;
        {
            const test::OpenedDeclaration stored;
            key = stored.key;
            QVERIFY(QFile::copy(stored.data.folder().databasePath(), folder.databasePath()));
        }
        // Remounts the tmpfs read-only, so the copied database can no longer be written; the call
        // must return 0.
        QCOMPARE(::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                         nullptr),
                 0);

        ScriptedPrompter prompter;
        Session session{folder, prompter};
        QVERIFY(runSplash(session, {programFolder(), true, 1280}));
        // The start still succeeds, opens the database read-only and says so in one information
        // notice.
        QVERIFY(session.database().isReadOnly());
        QCOMPARE(prompter.asked().size(), 1);
        const Prompt& notice = prompter.asked().constFirst();
        QCOMPARE(notice.style.icon, Icon::Information);
        QVERIFY(notice.text.contains("protegido contra gravação"));
        QVERIFY(notice.text.contains("somente para consulta e impressão"));

        MDIVORA window(session);
        test::ScriptedDialogs dialogs;
        // The scripted open dialog answers with the stored key, so Abrir opens that declaration
        // without a real dialog.
        dialogs.open = test::chooseKey(key);
        window.setDialogRunner(dialogs.runner());
        window.show();
        QVERIFY(window.action(MainCommand::Abrir)->isEnabled());
        // Nova and Excluir are disabled, and their tooltips explain the write protection.
        for (MainCommand command : {MainCommand::Nova, MainCommand::Excluir}) {
            QVERIFY(!window.action(command)->isEnabled());
            QVERIFY(window.action(command)->toolTip().contains("protegido contra gravação"));
        }
        // Looking at a declaration and closing it writes nothing, so nothing fails.
        window.action(MainCommand::Abrir)->trigger();
        QVERIFY(window.isDeclarationShown());
        window.action(MainCommand::Fechar)->trigger();
        QVERIFY(!window.isDeclarationShown());
        // Still one prompt: opening and closing raised nothing new.
        QCOMPARE(prompter.asked().size(), 1);
    }

    // Keys, double clicks and boxes change nothing in a sheet of a database opened for viewing.
    void sheetOfAReadOnlyDatabaseTakesNoInput() {
        test::OpenedDeclaration declaration({{"In_Enquadramento", "1"},
                                             {"In_IPI", "1"},
                                             {"Va_LimiteME", 120000.0},
                                             {"Va_LimiteEPP", 1200000.0}});
        Session& session = declaration.session;
        // Reopens the declaration's database read-only on the same session, so the sheet below
        // sees a database opened for viewing.
        QVERIFY(
            session.database().open(declaration.data.folder().databasePath(), Database::Access::ReadOnly));
        SheetListEntry entry;
        // Keeps the list entry whose code is 04A; if there is none, entry stays
        // default-constructed.
        for (const SheetListEntry& sheet : session.sheetList())
            if (sheet.code == "04A")
                entry = sheet;
        frm04ApuracaoSimples window(session, entry);
        // The window lives on the stack, so closing it at the end must not delete it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 640);
        window.show();
        window.activateWindow();
        // Key and mouse events below need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.titleLabel()->text().endsWith(" (somente consulta)"));

        SheetGridView* grid = window.grid();
        const int row = window.driver().rowOfItem(3);
        const int column = window.driver().grid().periods().columnOfPeriod(1);
        grid->setFocus();
        grid->placeCursor(row, column);
        const QModelIndex cell = window.model()->index(row, column);
        const QString before = cell.data().toString();
        // A digit, F2, Return and Delete, then a double click on the cell, must open no editor and
        // leave the cell's text unchanged.
        for (int key : {int(Qt::Key_5), int(Qt::Key_F2), int(Qt::Key_Return), int(Qt::Key_Delete)})
            QTest::keyClick(grid, Qt::Key(key));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QVERIFY(!grid->isEditing());
        QCOMPARE(cell.data().toString(), before);
        QTest::keyClick(grid, Qt::Key_Right); // moving still works
        QCOMPARE(grid->currentIndex().column(), column + 1);
        // Each checkbox, clicked and toggled with Space, must keep its state.
        for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
            const bool ticked = box->isChecked();
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_Space);
            QCOMPARE(box->isChecked(), ticked);
        }

        window.close();
        // Nothing in the read-only sheet may raise a prompt.
        QVERIFY2(declaration.prompter.asked().isEmpty(),
                 qPrintable(declaration.prompter.asked().value(0).text));
    }

    void narrowScreenOnlyAdvises() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        // A 640 width only advises: there is one prompt, and the start goes on to open the
        // database.
        QVERIFY(runSplash(session, {programFolder(), true, 640}));
        QCOMPARE(prompter.asked().size(), 1);
        QVERIFY(prompter.asked().constFirst().text.startsWith("É recomendável que o monitor de vídeo"));
        QVERIFY(session.database().isOpen());
    }
};

VORA_TEST_MAIN(TestStartup)
#include "tst_Startup.moc"
