#include "DeclarationPrintRun.h"

#include "PrinterTarget.h"
#include "ReportPrintingDialogs.h"
#include "frmMsgImpressao.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace vora {

namespace {

// Without a printer: a PDF file, or one per declaration, since each declaration is a job.
PdfFallback declarationPdf(const PrintRequest& request) {
    return {QString(),
            QStringLiteral("Não há impressora instalada.\nDeseja gravar a impressão em um arquivo PDF?"),
            QStringLiteral("Gravar Impressão da Declaração"), QStringLiteral("Declaracao.pdf"),
            int(request.keys.size())};
}

// The pages of one request painted on the preview's printer: on screen while the preview shows
// them, on paper or in a PDF file when the user prints from it.
void paintOn(QPrinter& printer, Session& session, const PrintRequest& request) {
    PrinterTarget target(printer);
    PrintSurface surface(target);
    ReportCancel cancel;
    DeclarationPrinter(session, cancel).print(request, surface);
}

void previewOne(QWidget* parent, Session& session, const PrintRequest& request, const QString& caption,
                const DialogRunner& run) {
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Without a printer the preview's Imprimir saves the pages as a PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(PdfFileTarget::pageLayout());
    }
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("dlgVisualizar"));
    preview.setWindowTitle(caption);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&session, &request](QPrinter* on) { paintOn(*on, session, request); });
    run(preview);
}

} // namespace

void printDeclarations(QWidget* parent, Session& session, const PrintRequest& request,
                       const DialogRunner& run) {
    printOnChosenTarget(
        parent, session, declarationPdf(request),
        [&](PrintTarget& target) {
            PrintSurface surface(target);
            frmMsgImpressao window(session, request, surface, parent);
            run(window);
        },
        run);
}

void previewDeclarations(QWidget* parent, Session& session, const PrintRequest& request,
                         const DialogRunner& run) {
    const int count = int(request.keys.size());
    for (int index = 0; index < count; ++index) {
        PrintRequest one = request;
        one.keys = {request.keys.at(index)};
        previewOne(parent, session, one, previewCaption(index, count), run);
    }
}

QString previewCaption(int index, int count) {
    const QString caption = QStringLiteral("Visualizar Impressão");
    if (count <= 1)
        return caption;
    return caption + QStringLiteral(" - declaração %1 de %2").arg(index + 1).arg(count);
}

} // namespace vora
