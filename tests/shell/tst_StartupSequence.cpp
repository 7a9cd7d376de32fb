#include "shell/DatabaseMaintenance.h"
#include "shell/ScreenFonts.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "shell/StartupSequence.h"
#include "store/DatabaseCreator.h"

#include <QtTest>

using namespace vora;

namespace {

StartupEnvironment commandLine() {
    return StartupEnvironment{QCoreApplication::applicationDirPath(), false, 0};
}

QString firstText(const ScriptedPrompter& prompter) {
    return prompter.asked().isEmpty() ? QString() : prompter.asked().constFirst().text;
}

} // namespace

class TestStartupSequence : public QObject {
    Q_OBJECT

private slots:
    void firstStartBuildsTheDatabase() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session session{DataFolder(dir.filePath("dados")), prompter};
        StartupSequence startup(session, commandLine());

        QVERIFY(startup.runAll());
        QVERIFY(startup.databaseCreated());
        QVERIFY(prompter.asked().isEmpty());
        QVERIFY(session.database().isOpen());
        QCOMPARE(session.years().calendar, QString("2004"));
        QCOMPARE(session.years().exercise, QString("2005"));
        QVERIFY(QFileInfo(session.folder().deliveryFolder()).isDir());
    }

    void secondStartOnTheSameFolderIsRefused() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Session first{DataFolder(dir.path()), prompter};
        QVERIFY(StartupSequence(first, commandLine()).runAll());

        Session second{DataFolder(dir.path()), prompter};
        QVERIFY(!StartupSequence(second, commandLine()).runAll());
        QCOMPARE(prompter.asked().size(), 1);
        const Prompt& refusal = prompter.asked().constFirst();
        QCOMPARE(refusal.text, QString("Já existe uma seção aberta para o aplicativo. "));
        QCOMPARE(refusal.title, QString("VORA 2005 Pessoa Jurídica - Declarações Simplificadas."));
        QCOMPARE(refusal.style.icon, Icon::Information);
        QVERIFY(refusal.systemModal);
        QVERIFY(!second.database().isOpen());
    }

    void laterStartChecksTheExistingDatabase() {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        {
            Session session{DataFolder(dir.path()), prompter};
            QVERIFY(StartupSequence(session, commandLine()).runAll());
            session.database().execute(
                "INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao) VALUES ('12345678000195', 7)");
        }
        Session session{DataFolder(dir.path()), prompter};
        StartupSequence startup(session, commandLine());
        QVERIFY(startup.runAll());
        QVERIFY(!startup.databaseCreated());
        QCOMPARE(session.database().scalar("SELECT COUNT(*) FROM DECLARACAO").toInt(), 0); // recovered
    }

    void wrongVersionEndsTheStart() {
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        QVERIFY(DatabaseCreator::create(folder.databasePath()).isEmpty());
        {
            Database database;
            QVERIFY(database.open(folder.databasePath()));
            database.execute("UPDATE HEADER SET Versao = 'VORA2004100'");
        }
        ScriptedPrompter prompter;
        Session session{folder, prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QCOMPARE(firstText(prompter), QString("Versão do banco de dados incorreta. Reinstale o aplicativo."));
        QVERIFY(!session.database().isOpen());
    }

    void damagedFileEndsTheStartWithTheRepairMessage() {
        QTemporaryDir dir;
        DataFolder folder(dir.path());
        QFile file(folder.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
        file.close();
        ScriptedPrompter prompter;
        Session session{folder, prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QVERIFY(firstText(prompter).startsWith("Não foi possível reparar o Banco de Dados!\rErro numero: "));
        QCOMPARE(prompter.asked().constFirst().style.icon, Icon::Critical);
    }

    void unusableDataFolderEndsTheStart() {
        ScriptedPrompter prompter;
        Session session{DataFolder("/dev/null/VORA2005"), prompter};
        QVERIFY(!StartupSequence(session, commandLine()).runAll());
        QVERIFY(firstText(prompter).startsWith(
            "O programa VORA 2005 não pode ser executado a partir do diretório "));
    }

    void compactsOnlyWhenMuchOfTheFileIsFree() {
        QTemporaryDir dir;
        const QString path = dir.filePath("base.db");
        QVERIFY(DatabaseCreator::create(path).isEmpty());
        {
            Database database;
            QVERIFY(database.open(path));
            Transaction transaction(database);
            for (int i = 0; i < 4000; ++i)
                database.execute("INSERT INTO ERRO_PENDENCIA (No_Mensagem) VALUES (?)", {QString(500, 'x')});
            transaction.commit();
            database.execute("DELETE FROM ERRO_PENDENCIA");
        }
        const qint64 before = QFileInfo(path).size();
        QVERIFY(DatabaseMaintenance::checkAndCompact(path).isEmpty());
        const qint64 after = QFileInfo(path).size();
        QVERIFY2(after < before / 2, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        QVERIFY(DatabaseMaintenance::checkAndCompact(path).isEmpty());
        QCOMPARE(QFileInfo(path).size(), after);
    }

    void fontsFallBackBeforeRefusing_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("general");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("arial");
        QTest::addColumn<QString>("sansSerif");
        QTest::newRow("both installed") << QStringList{"Arial", "MS Sans Serif"} << "DejaVu Sans"
                                        << ""
                                        << "Arial"
                                        << "MS Sans Serif";
        QTest::newRow("general font stands in")
            << QStringList{"DejaVu Sans", "DejaVu Sans Mono"} << "DejaVu Sans"
            << "DejaVu Sans Mono"
            << "DejaVu Sans"
            << "DejaVu Sans";
        QTest::newRow("lower-case arial is another font") << QStringList{"arial", "DejaVu Sans Mono"} << ""
                                                          << "DejaVu Sans Mono"
                                                          << "DejaVu Sans Mono"
                                                          << "DejaVu Sans Mono";
        QTest::newRow("nothing usable") << QStringList{} << "DejaVu Sans"
                                        << ""
                                        << ""
                                        << "";
    }
    void fontsFallBackBeforeRefusing() {
        QFETCH(QStringList, installed);
        QFETCH(QString, general);
        QFETCH(QString, fixed);
        QFETCH(QString, arial);
        QFETCH(QString, sansSerif);
        const std::optional<ScreenFonts> fonts = ScreenFonts::find(installed, general, fixed);
        QCOMPARE(fonts.has_value(), !arial.isEmpty());
        if (fonts) {
            QCOMPARE(fonts->arial, arial);
            QCOMPARE(fonts->sansSerif, sansSerif);
        }
    }
};

QTEST_GUILESS_MAIN(TestStartupSequence)
#include "tst_StartupSequence.moc"
