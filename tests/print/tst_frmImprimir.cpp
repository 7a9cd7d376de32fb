/*
 * Tests the frmImprimir window that runs a report callback with a ReportCancel flag. The tests
 * check the caption for each ReportMode, the label and button of the window, and that the callback
 * starts at least 150 ms after exec while the window is visible with a wait cursor. They also
 * check that Cancel, Enter or Esc raises the flag and abandons the PrintSurface, leaving no file.
 * The last test runs printPendingIssueReport on a machine with no printer: it must ask whether to
 * write a PDF, then offer a file dialog, and write the report only when both are accepted.
 */
#include "OpenedDeclaration.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportPrintingDialogs.h"
#include "print/frmImprimir.h"
#include "verify/PendingIssueReport.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace vora;

namespace {

// The text must match the prompt exactly, or the answer set on the prompter would not apply to it.
const QString kNoPrinterQuestion =
    QStringLiteral("Não há impressora instalada.\nDeseja gravar o relatório em um arquivo PDF?");

// Inserts count issue rows with the same message that differ only in Co_Linha and CO_SEQUENCIA, so
// the message appears count times in the report.
void addIssues(Database& database, int count) {
    for (int line = 1; line <= count; ++line)
        database.execute(
            QStringLiteral("INSERT INTO ERRO_PENDENCIA (Nu_Mensagem, In_Mensagem, No_Mensagem, No_Ficha, "
                           "No_Descricao, No_Pasta, Co_Linha, CO_SEQUENCIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {"001200", "2", "CPF do sócio inválido.", "06", "Ficha 06 - Sócios e Dirigentes", "Sócios", line,
             QStringLiteral("Linha %1").arg(line)});
}

} // namespace

class TestFrmImprimir : public QObject {
    Q_OBJECT

private slots:
    void captionSaysWhichReport_data() {
        QTest::addColumn<ReportMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("pending issues") << ReportMode::PendingIssues << "Impressão de Pendências";
        QTest::newRow("receipt") << ReportMode::Receipt << "Impressão do Recibo";
        // Import errors share the caption of the pending-issue report.
        QTest::newRow("import errors") << ReportMode::ImportErrors << "Impressão de Pendências";
    }
    void captionSaysWhichReport() {
        QFETCH(ReportMode, mode);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        PdfFileTarget target(dir.filePath("r.pdf"));
        PrintSurface surface(target);
        // The callback does nothing and the window is never run; only the title is checked.
        frmImprimir window(mode, surface, [](ReportCancel&) {});
        QCOMPARE(window.windowTitle(), caption);
    }

    void runsItsReportShortlyAfterItShowsThenCloses() {
        QTemporaryDir dir;
        PdfFileTarget target(dir.filePath("r.pdf"));
        PrintSurface surface(target);
        QElapsedTimer sinceShown;
        qint64 startedAfter = -1;
        bool shownWhilePrinting = false;
        bool hourglassWhilePrinting = false;
        // The callback is built before the window exists, so it reaches the window through this
        // pointer, which is set right after construction and used only during exec.
        frmImprimir* running = nullptr;
        frmImprimir window(ReportMode::PendingIssues, surface, [&](ReportCancel&) {
            // Measures time from just before exec to the moment the report starts.
            startedAfter = sinceShown.elapsed();
            shownWhilePrinting = running->isVisible();
            hourglassWhilePrinting = running->cursor().shape() == Qt::WaitCursor;
        });
        running = &window;
        QCOMPARE(window.printingLabel()->text(), QString("Imprimindo..."));
        QCOMPARE(window.printingLabel()->font().pointSizeF(), 9.75);
        QVERIFY(window.printingLabel()->font().bold());
        QCOMPARE(window.cancelButton()->text(), QString("&Cancelar"));
        QVERIFY(window.cancelButton()->isDefault());
        QCOMPARE(window.cancelButton()->cursor().shape(), Qt::ArrowCursor);

        sinceShown.start();
        QCOMPARE(window.exec(), int(QDialog::Accepted));

        // The report must not start until at least 150 ms after exec begins.
        QVERIFY2(startedAfter >= 150, qPrintable(QString::number(startedAfter)));
        QVERIFY(shownWhilePrinting);
        QVERIFY(hourglassWhilePrinting);
        QVERIFY(!window.isVisible());
        // Once the report is done, the cursor is back to the arrow and the cancel flag is still
        // down.
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!window.cancelFlag().isRaised());
    }

    void cancelRaisesTheFlagAndAbandonsTheJob_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "esc";
    }
    void cancelRaisesTheFlagAndAbandonsTheJob() {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString path = dir.filePath("r.pdf");
        PdfFileTarget target(path);
        PrintSurface surface(target);
        frmImprimir* running = nullptr;
        bool stillOpenAfterCancel = false;
        frmImprimir window(ReportMode::PendingIssues, surface, [&](ReportCancel& cancel) {
            surface.begin();
            surface.printLine(QStringLiteral("PRIMEIRA PÁGINA"));
            // The cancel is sent from inside the running report, so the checks below see its
            // effect at once.
            if (how == "button")
                QTest::mouseClick(running->cancelButton(), Qt::LeftButton);
            else
                QTest::keyClick(running, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
            // The flag is up as soon as the cancel is handled, while the window stays open until
            // the callback returns.
            QVERIFY(cancel.isRaised());
            stillOpenAfterCancel = running->isVisible();
            // Output after the cancel goes nowhere: the abandoned job leaves no file.
            surface.newPage();
            surface.printLine(QStringLiteral("SEGUNDA PÁGINA"));
        });
        running = &window;

        window.exec();

        QVERIFY(window.cancelFlag().isRaised());
        QVERIFY(stillOpenAfterCancel);
        QVERIFY(surface.isAbandoned());
        QVERIFY(!window.isVisible());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void cancelDuringThePendingIssueReportKeepsNothing() {
        test::OpenedDeclaration opened;
        addIssues(opened.session.database(), 30);
        QTemporaryDir dir;
        PdfFileTarget target(dir.filePath("Pendencias.pdf"));
        PrintSurface surface(target);
        frmImprimir* running = nullptr;
        bool printed = true;
        frmImprimir window(ReportMode::PendingIssues, surface, [&](ReportCancel& cancel) {
            // The click is queued instead of made now, so it can arrive only after
            // printPendingIssueReport has begun.
            QTimer::singleShot(0, running->cancelButton(), &QPushButton::click);
            printed = printPendingIssueReport(opened.session, surface, {30, 0}, cancel);
        });
        running = &window;

        window.exec();

        QVERIFY(!printed);
        // A cancelled report asks no questions.
        QCOMPARE(opened.prompter.asked().size(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void withoutPrinterTheReportGoesToAChosenPdfFile_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("fileChosen");
        QTest::addColumn<bool>("printed");
        // Each row gives the answer to the no-printer question, whether the file dialog is
        // accepted, and whether a PDF should result.
        QTest::newRow("PDF file chosen") << Answer::Yes << true << true;
        QTest::newRow("file dialog cancelled") << Answer::Yes << false << false;
        QTest::newRow("no PDF wanted") << Answer::No << true << false;
    }
    void withoutPrinterTheReportGoesToAChosenPdfFile() {
        QFETCH(Answer, answer);
        QFETCH(bool, fileChosen);
        QFETCH(bool, printed);
        // The no-printer question is asked only when no printer is installed.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        test::OpenedDeclaration opened;
        addIssues(opened.session.database(), 3);
        opened.prompter.setAnswer(kNoPrinterQuestion, answer);
        QTemporaryDir dir;
        const QString path = dir.filePath("Relatorio.pdf");
        QStringList proposed;
        QString filter;
        bool fileDialogShown = false;
        // Only the file dialog is intercepted, and any other dialog runs normally. The runner
        // records the proposed file and filter, selects a path in the temporary folder, and
        // returns accepted or rejected.
        const DialogRunner runner = [&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files)
                return dialog.exec();
            fileDialogShown = true;
            proposed = files->selectedFiles();
            filter = files->selectedNameFilter();
            files->selectFile(path);
            return int(fileChosen ? QDialog::Accepted : QDialog::Rejected);
        };

        printPendingIssueReport(nullptr, opened.session, {3, 0}, runner);

        QCOMPARE(opened.prompter.asked().size(), 1);
        QCOMPARE(opened.prompter.asked().constFirst().text, kNoPrinterQuestion);
        // The file dialog appears only when the answer is yes.
        QCOMPARE(fileDialogShown, answer == Answer::Yes);
        if (fileDialogShown) {
            // The dialog first proposes the default path, which names Pendencias.pdf.
            QCOMPARE(proposed, QStringList{defaultPendingIssuePdfPath()});
            QVERIFY(defaultPendingIssuePdfPath().endsWith("/Pendencias.pdf"));
            QVERIFY(filter.contains("*.pdf"));
        }
        QCOMPARE(QFile::exists(path), printed);
        if (printed)
            QCOMPARE(test::pdfPages(path).join('\n').count("CPF do sócio inválido."), 3);
    }
};

VORA_TEST_MAIN(TestFrmImprimir)
#include "tst_frmImprimir.moc"
