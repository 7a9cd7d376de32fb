/*
 * Chooses where a report goes and runs it. printOnChosenTarget offers the system print dialog when
 * any printer is installed; otherwise it asks whether to write a PDF and lets the user pick the
 * file. It then hands the job a PrinterTarget, a PdfSeriesTarget or a PdfFileTarget. printReport
 * wraps the job so that it runs inside frmImprimir on a PrintSurface over that target. All dialogs
 * go through the given runner, and giving up at any step prints nothing.
 */
#include "ReportPrinting.h"

#include "PdfSeriesTarget.h"
#include "PrinterTarget.h"
#include "ReportPrintingDialogs.h"
#include "frmImprimir.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "shell/PortugueseLanguage.h"
#include "shell/Session.h"
#include "verify/PendingIssueReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace vora {

namespace {

const QString kNoPrinterOfferingPdf =
    QStringLiteral("Não há impressora instalada.\nDeseja gravar o relatório em um arquivo PDF?");

bool acceptsPdfInstead(Session& session, const PdfFallback& fallback) {
    const Prompt question{
        fallback.code, session.messages().title(), fallback.question, {Buttons::YesNo, Icon::Question}};
    // Only Yes counts; any other answer skips the PDF.
    return session.prompter().ask(question) == Answer::Yes;
}

// The file the user chose for the report; empty when the dialog was cancelled.
QString choosePdfFile(QWidget* parent, const PdfFallback& fallback, const DialogRunner& run) {
    QFileDialog dialog(parent, fallback.dialogTitle);
    dialog.setObjectName(QStringLiteral("dlgArquivoPdf"));
    choosePortugueseFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Arquivos PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The dialog opens in the folder of the default path and proposes its name, for example
    // Pendencias.pdf in the documents folder.
    const QFileInfo proposed(defaultReportPdfPath(fallback.fileName));
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    // A dialog that is accepted with no file selected counts as cancelled.
    if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void runReport(QWidget* parent, ReportMode mode, const SurfaceReport& report, PrintTarget& target,
               const DialogRunner& run) {
    PrintSurface surface(target);
    frmImprimir window(
        mode, surface, [&](ReportCancel& cancel) { report(surface, cancel); }, parent);
    run(window);
}

} // namespace

QString defaultReportPdfPath(const QString& fileName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the documents location is empty or is not an existing folder, the home folder is used
    // instead.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(fileName);
}

QString defaultPendingIssuePdfPath() {
    return defaultReportPdfPath(QStringLiteral("Pendencias.pdf"));
}

void printOnChosenTarget(QWidget* parent, Session& session, const PdfFallback& fallback, const TargetJob& job,
                         const DialogRunner& run) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, parent);
        // Cancelling the print dialog ends here and nothing is printed.
        if (run(dialog) != QDialog::Accepted)
            return;
        PrinterTarget target(printer);
        job(target);
        return;
    }
    if (!acceptsPdfInstead(session, fallback))
        return;
    const QString path = choosePdfFile(parent, fallback, run);
    if (path.isEmpty())
        return;
    // When the fallback has several jobs, the output goes to name-1.pdf, name-2.pdf and so on,
    // because one PDF file holds one job; otherwise it goes to the chosen file itself.
    if (fallback.jobs > 1) {
        PdfSeriesTarget target(path);
        job(target);
        return;
    }
    PdfFileTarget target(path);
    job(target);
}

void printReport(QWidget* parent, Session& session, ReportMode mode, const PdfFallback& fallback,
                 const SurfaceReport& report, const DialogRunner& run) {
    printOnChosenTarget(
        parent, session, fallback, [&](PrintTarget& target) { runReport(parent, mode, report, target, run); },
        run);
}

void printPendingIssueReport(QWidget* parent, Session& session, const PendingIssueTotals& totals,
                             const DialogRunner& run) {
    // jobs keeps its default of 1, so the pending-issue report goes to the single file the user
    // chose.
    const PdfFallback fallback{QString(), kNoPrinterOfferingPdf,
                               QStringLiteral("Gravar Relatório de Pendências"),
                               QStringLiteral("Pendencias.pdf")};
    printReport(
        parent, session, ReportMode::PendingIssues, fallback,
        [&](PrintSurface& surface, ReportCancel& cancel) {
            // This calls the report-drawing overload that takes a surface and a cancel flag, not
            // this function again.
            printPendingIssueReport(session, surface, totals, cancel);
        },
        run);
}

void printPendingIssueReport(QWidget* parent, Session& session, const PendingIssueTotals& totals) {
    printPendingIssueReport(parent, session, totals, execDialog);
}

} // namespace vora
