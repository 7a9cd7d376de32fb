#include "MainWindowFixture.h"
#include "TestMain.h"
#include "backup/frmGravarCopia.h"
#include "shell/HelpWindow.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTest>

using namespace vora;

namespace {

// Where the last link of the help page on screen lies, in the help window's coordinates;
// a null point when the page has no link.
QPoint lastLinkOf(const HelpWindow& help) {
    QTextBrowser* browser = help.browser();
    QTextCursor link;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor()) {
                link = QTextCursor(browser->document());
                link.setPosition(fragment.fragment().position() + 1);
            }
        }
    }
    if (link.isNull())
        return {};
    return browser->viewport()->mapTo(&help, browser->cursorRect(link).center());
}

QString pageName(const HelpWindow& help) {
    return QFileInfo(help.currentPage()).fileName();
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    // A dialog runs modally as the program runs it; F1 there opens its page, which the user
    // scrolls, whose link the user follows and which Esc closes, all through the window system,
    // as the keyboard and the mouse reach windows, while the dialog stays up.
    void helpOfAModalDialogStaysUsable() {
        test::MainWindowFixture f;
        f.declaration("Padaria Central");
        f.window().setDialogRunner(execDialog);
        HelpWindow* help = f.window().helpWindow();

        QStringList seen;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!qobject_cast<frmGravarCopia*>(dialog) || !QTest::qWaitForWindowExposed(dialog))
                return;
            QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
            if (!QTest::qWaitForWindowExposed(help))
                return;
            seen.append(pageName(*help));
            seen.append(help->windowTitle());
            help->resize(360, 200);
            QTest::keyClick(help->windowHandle(), Qt::Key_End);
            seen.append(help->browser()->verticalScrollBar()->value() > 0 ? "scrolled" : "not scrolled");
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, lastLinkOf(*help));
            seen.append(pageName(*help));
            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
            seen.append(help->isVisible() ? "help open" : "help closed");
            seen.append(dialog->isVisible() ? "dialog open" : "dialog closed");
            static_cast<QDialog*>(dialog)->reject();
        });
        f.trigger(MainCommand::GravarCopia);

        QCOMPARE(seen, QStringList({"6030.html", "VORA 2005 - Ajuda", "scrolled", "index.html", "help closed",
                                    "dialog open"}));
    }

    // "Fechar" closes the help; "Conteúdo" goes to the contents.
    void buttonsOfTheHelp() {
        test::MainWindowFixture f;
        HelpWindow* help = f.window().helpWindow();
        help->showTopic(6030);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        help->contentsButton()->click();
        QCOMPARE(pageName(*help), QString("index.html"));
        help->closeButton()->click();
        QVERIFY(!help->isVisible());
    }
};

VORA_TEST_MAIN(TestHelpWindow)
#include "tst_HelpWindow.moc"
