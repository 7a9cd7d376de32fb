#include "shell/HelpWindow.h"
#include "shell/MDIVORA.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "shell/frmAbertura.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace vora;

namespace {

// The help folder the build places beside the executables.
QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

bool runSplash(Session& session, const StartupEnvironment& environment) {
    frmAbertura splash(session, environment);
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
        QVERIFY(runSplash(session, {programFolder(), true, 1280}));
        QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.asked().value(0).text));

        MDIVORA window(session);
        window.show();
        QCOMPARE(window.windowTitle(), QString("VORA 2005"));
        QStringList menus;
        for (QAction* menu : window.menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus, QStringList({"&Declaração", "A&juda"}));
        QAction* exit = window.action(MainCommand::Sair);
        QCOMPARE(exit->text(), QString("&Sair"));
        QCOMPARE(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

        exit->trigger();
        QVERIFY(!window.isVisible());
    }

    void helpOpensTheTopicOfTheMenuItem() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        QVERIFY(runSplash(session, {programFolder(), true, 1280}));
        MDIVORA window(session);
        QMenu* help = window.menuBar()->actions().constLast()->menu();
        for (QAction* item : help->actions()) {
            if (item->text() == "Instruções de &Preenchimento")
                item->trigger();
        }
        QVERIFY(window.helpWindow()->isVisible());
        QVERIFY(window.helpWindow()->currentPage().endsWith("ajuda/5100.html"));
        window.action(MainCommand::Ajuda)->trigger();
        QVERIFY(window.helpWindow()->currentPage().endsWith("ajuda/index.html"));
    }

    void missingHelpEndsTheStart() {
        QTemporaryDir dir;
        QTemporaryDir emptyProgramFolder;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        QVERIFY(!runSplash(session, {emptyProgramFolder.path(), true, 1280}));
        QCOMPARE(prompter.asked().size(), 1);
        QVERIFY(prompter.asked().constFirst().text.startsWith("Arquivo do sistema, "));
        QVERIFY(prompter.asked().constFirst().text.endsWith(" não encontrado. Sistema corrompido.\n"
                                                            "Reinstale o Programa VORA 2005"));
        QVERIFY(!QFileInfo::exists(session.folder().databasePath()));
    }

    void narrowScreenOnlyAdvises() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.path()), prompter};
        QVERIFY(runSplash(session, {programFolder(), true, 640}));
        QCOMPARE(prompter.asked().size(), 1);
        QVERIFY(prompter.asked().constFirst().text.startsWith("É recomendável que o monitor de vídeo"));
        QVERIFY(session.database().isOpen());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_Startup.moc"
