/*
 * Drives the automatic copies window through a MainWindowFixture session. Each copy is taken by
 * fixing the session clock and calling SafetyCopies::takeNow, so the date and time the window
 * lists come from the chosen moment. The tests check the listing order, how a file that is no
 * database is shown, the empty state, and the help signal from both the button and F1. They also
 * run a restore started from the main window's command, confirmed and declined through the
 * fixture's scripted prompter.
 */
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "backup/AutomaticCopies.h"
#include "backup/SafetyCopies.h"
#include "backup/frmCopiasAutomaticas.h"
#include "shell/HelpTopics.h"
#include "shell/HelpWindow.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTest>

using namespace vora;
using vora::test::MainWindowFixture;

namespace {

// Given as the Da_Evento column of the declarations made in the restore test.
const QString kNoEventDate = QStringLiteral("00000000");

// row must be below the tree's topLevelItemCount, because line is dereferenced without a check.
QStringList lineTexts(const frmCopiasAutomaticas& window, int row) {
    QStringList texts;
    const QTreeWidgetItem* line = window.list()->topLevelItem(row);
    for (int column = 0; column < window.list()->columnCount(); ++column)
        texts.append(line->text(column));
    return texts;
}

// Takes a copy of the fixture's database as if at the given time.
QString takeAt(MainWindowFixture& f, const QDateTime& time) {
    // The clock keeps returning time until it is set again, so the copy's name and listed date
    // follow time.
    f.session.setClock([time] { return time; });
    const TakenCopy taken = SafetyCopies::takeNow(f.session);
    // A copy without a name ends the whole test process at once, instead of returning an empty
    // name that later comparisons would trip over.
    if (!taken.name)
        qFatal("the copy was not taken");
    return taken.name->text();
}

} // namespace

class TestAutomaticCopiesWindow : public QObject {
    Q_OBJECT

private slots:
    void listsTheCopiesNewestFirst() {
        MainWindowFixture f;
        // One copy before ALFA exists and one after, so the newer copy counts 1 declaration and
        // the older 0 in the fourth column.
        takeAt(f, QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
        f.declaration("ALFA COMERCIO LTDA");
        takeAt(f, QDateTime(QDate(2026, 12, 14), QTime(17, 30, 0)));
        // A file named like a copy from 1 December 2026 that holds four bytes of text instead of a
        // database; the window lists it by its name alone.
        QFile unreadable(
            QDir(AutomaticCopies(f.session.folder()).path()).filePath("VORA2005-20261201-100000.db"));
        QVERIFY(unreadable.open(QIODevice::WriteOnly));
        unreadable.write("lixo");
        unreadable.close();

        frmCopiasAutomaticas window(f.session);
        QCOMPARE(window.windowTitle(), QString("Cópias Automáticas do Banco de Dados"));
        QCOMPARE(window.folderLine()->text(),
                 QDir::toNativeSeparators(AutomaticCopies(f.session.folder()).path()));
        // Two real copies newest first, then the unreadable one as the oldest line, with its size
        // shown as 1 KB and a reason in place of a count.
        QCOMPARE(window.list()->topLevelItemCount(), 3);
        QCOMPARE(lineTexts(window, 0).mid(0, 2), (QStringList{"14/12/2026", "17:30:00"}));
        QCOMPARE(lineTexts(window, 0).at(3), QString("1"));
        QCOMPARE(lineTexts(window, 1).mid(0, 2), (QStringList{"13/12/2026", "08:05:09"}));
        QCOMPARE(lineTexts(window, 1).at(3), QString("0"));
        QCOMPARE(lineTexts(window, 2), (QStringList{"01/12/2026", "10:00:00", "1 KB", "cópia ilegível"}));
        // A real copy's size varies with the database, so only its unit is checked.
        QVERIFY(lineTexts(window, 0).at(2).endsWith(" KB"));
        QVERIFY(window.emptyLabel()->isHidden());

        // Restaurar stays off until a copy is selected, and then it becomes the default button.
        QVERIFY(!window.restoreButton()->isEnabled());
        QVERIFY(window.selectCopy("VORA2005-20261213-080509.db"));
        QVERIFY(window.restoreButton()->isEnabled());
        QVERIFY(window.restoreButton()->isDefault());
    }

    void saysWhenThereAreNoCopies() {
        MainWindowFixture f;
        frmCopiasAutomaticas window(f.session);
        // Shown so that the empty label can report itself visible; with no lines, Fechar is the
        // default button instead of Restaurar.
        window.show();
        QCOMPARE(window.list()->topLevelItemCount(), 0);
        QVERIFY(window.emptyLabel()->isVisible());
        QVERIFY(!window.restoreButton()->isEnabled());
        QVERIFY(window.closeButton()->isDefault());
    }

    void helpOpensItsPage() {
        MainWindowFixture f;
        frmCopiasAutomaticas window(f.session);
        QSignalSpy help(&window, &frmCopiasAutomaticas::helpRequested);
        // The button is clicked before show and F1 is pressed once the window is active, so both
        // paths must emit the automatic-copies topic.
        window.helpButton()->click();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(help.size(), 2);
        QCOMPARE(help.at(0).at(0).toInt(), HelpTopics::kAutomaticCopies);
        QCOMPARE(help.at(1).at(0).toInt(), HelpTopics::kAutomaticCopies);
        QVERIFY(HelpTopics::pagePath(QCoreApplication::applicationDirPath(), HelpTopics::kAutomaticCopies)
                    .endsWith("ajuda/6032.html"));
    }

    // Ferramentas → the window; a copy put back replaces every declaration, so the one that was
    // open is not shown again. Declined, nothing changes and the open declaration comes back.
    void restoreFromTheToolsMenu_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void restoreFromTheToolsMenu() {
        QFETCH(bool, confirmed);
        MainWindowFixture f;
        // The session must hold the instance lock before the restore is run.
        QCOMPARE(f.session.instanceLock().acquire(), InstanceLock::Result::Acquired);
        const int alfa = f.declaration("ALFA COMERCIO LTDA", {{"Da_Evento", kNoEventDate}});
        // Taken with only ALFA stored, so restoring this copy leaves ALFA alone and drops BETA,
        // which is added afterwards.
        const QString copy = takeAt(f, QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        f.declaration("BETA SERVICOS LTDA", {{"Nu_CNPJ", "44555666000181"}, {"Da_Evento", kNoEventDate}});
        // The clock moves to 10:00, so any copy taken while the restore runs is newer than the
        // 09:00 one chosen.
        f.session.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
        f.openDeclaration(alfa);
        // Acts for the copies window: it selects the 09:00 copy, scripts the answer to its restore
        // question and clicks Restaurar. If the window is still shown or was not accepted, it is
        // rejected, so the command always returns.
        f.dialogs.other = [&](QDialog& dialog) {
            auto* window = qobject_cast<frmCopiasAutomaticas*>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            window->selectCopy(copy);
            // Only the 09:00 copy exists at this point, so the first entry of copies() is the one
            // selected.
            f.prompter.setAnswer(frmCopiasAutomaticas::restoreQuestion(window->copies().constFirst()),
                                 confirmed ? Answer::Yes : Answer::No);
            window->restoreButton()->click();
            if (window->isVisible() || window->result() != QDialog::Accepted)
                window->reject();
            return window->result();
        };

        f.trigger(MainCommand::CopiasAutomaticas);

        QCOMPARE(f.dialogs.run, (QStringList{"frmAbrir", "frmCopiasAutomaticas"}));
        if (confirmed) {
            QCOMPARE(f.listableNames(), QStringList{"ALFA COMERCIO LTDA"});
            QVERIFY(!f.window().isDeclarationShown());
            QVERIFY(!f.session.declaration().current().isOpen());
            // The newest copy is one taken during the restore, holding the two declarations that
            // were replaced.
            QCOMPARE(AutomaticCopies(f.session.folder()).list().constFirst().declarations,
                     std::optional<int>(2));
        } else {
            QCOMPARE(f.listableNames().size(), 2);
            QCOMPARE(f.openKey(), alfa);
            QVERIFY(f.window().isDeclarationShown());
            // Declined, no further copy was taken, so the folder still holds just the 09:00 one.
            QCOMPARE(AutomaticCopies(f.session.folder()).names().size(), 1);
        }
    }
};

VORA_TEST_MAIN(TestAutomaticCopiesWindow)
#include "tst_AutomaticCopiesWindow.moc"
