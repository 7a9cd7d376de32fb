#include "shell/MDIVORA.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "shell/frmAbertura.h"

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
        const QList<QAction*> menus = window.menuBar()->actions();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.constFirst()->text(), QString("&Declaração"));
        const QList<QAction*> items = menus.constFirst()->menu()->actions();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.constFirst()->text(), QString("&Sair"));
        QCOMPARE(items.constFirst()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

        items.constFirst()->trigger();
        QVERIFY(!window.isVisible());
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
