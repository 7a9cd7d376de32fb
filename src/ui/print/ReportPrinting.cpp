#include "ReportPrinting.h"

#include "PrinterTarget.h"
#include "ReportPrintingDialogs.h"
#include "frmImprimir.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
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

bool acceptsPdfInstead(Session& session) {
    return showText(session.prompter(), session.messages().title(), kNoPrinterOfferingPdf,
                    {Buttons::YesNo, Icon::Question}) == Answer::Yes;
}

// The file the user chose for the report; empty when the dialog was cancelled.
QString choosePdfFile(QWidget* parent, const DialogRunner& run) {
    QFileDialog dialog(parent, QStringLiteral("Gravar Relatório de Pendências"));
    dialog.setObjectName(QStringLiteral("dlgArquivoPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Arquivos PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo proposed(defaultPendingIssuePdfPath());
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void runReport(QWidget* parent, Session& session, const PendingIssueTotals& totals, PrintTarget& target,
               const DialogRunner& run) {
    PrintSurface surface(target);
    frmImprimir window(
        ReportMode::PendingIssues, surface,
        [&](ReportCancel& cancel) { printPendingIssueReport(session, surface, totals, cancel); }, parent);
    run(window);
}

} // namespace

QString defaultPendingIssuePdfPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Pendencias.pdf"));
}

void printPendingIssueReport(QWidget* parent, Session& session, const PendingIssueTotals& totals,
                             const DialogRunner& run) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, parent);
        if (run(dialog) != QDialog::Accepted)
            return;
        PrinterTarget target(printer);
        runReport(parent, session, totals, target, run);
        return;
    }
    if (!acceptsPdfInstead(session))
        return;
    const QString path = choosePdfFile(parent, run);
    if (path.isEmpty())
        return;
    PdfFileTarget target(path);
    runReport(parent, session, totals, target, run);
}

void printPendingIssueReport(QWidget* parent, Session& session, const PendingIssueTotals& totals) {
    printPendingIssueReport(parent, session, totals, execDialog);
}

} // namespace vora
