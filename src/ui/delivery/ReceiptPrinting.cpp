/*
 * Prints a receipt through two dialogs run by the caller's runner. The system print dialog picks
 * and sets up a high-resolution printer. The printing-progress window then runs the printout's job
 * on a surface that draws to that printer.
 */
#include "ReceiptPrinting.h"

#include "delivery/ReceiptPrintout.h"
#include "print/PrintSurface.h"
#include "print/PrinterTarget.h"
#include "print/frmImprimir.h"
#include "shell/Session.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace vora {

namespace {

const QString kNoPrinter =
    QStringLiteral(" Não há impressora definida no sistema. Entre no '' Gerenciador de "
                   "impressão '' e instale/defina uma impressora.");

} // namespace

void printReceipt(QWidget* parent, Session& session, const ReceiptData& data, const DialogRunner& run) {
    // Checked first, so that no print dialog opens when the system has no printer at all.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        session.messages().showText(kNoPrinter, MessageStyle{Buttons::Ok, Icon::Critical});
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    // Closing the print dialog without accepting prints nothing.
    if (run(dialog) != QDialog::Accepted)
        return;
    const ReceiptPrintout printout(data, session.database());
    PrinterTarget target(printer);
    PrintSurface surface(target);
    frmImprimir window(
        ReportMode::Receipt, surface,
        [&](ReportCancel& cancel) {
            printout.printJob(surface, session.prompter(), session.errors(), cancel);
        },
        parent);
    run(window);
}

} // namespace vora
