#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "delivery/ReceiptPrintout.h"
#include "delivery/ReceiptReader.h"
#include "print/PdfFileTarget.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"

namespace vora::cli {

// receipt FILE.DEC --pdf OUT.pdf: checks the delivery file (and its receipt complement) as the
// receipt window does and prints the receipt into a PDF file.
int runReceipt(CliContext& context, QStringList arguments) {
    const qsizetype pdfFlag = arguments.indexOf(QStringLiteral("--pdf"));
    if (pdfFlag < 0 || pdfFlag + 1 >= arguments.size() || arguments.size() != 3) {
        context.complain(QStringLiteral("uso: receipt ARQUIVO.DEC --pdf SAIDA.pdf"));
        return UsageError;
    }
    const QString pdf = arguments.takeAt(pdfFlag + 1);
    arguments.removeAt(pdfFlag);
    if (!context.startSession())
        return Failed;
    Session& session = context.session();
    const std::optional<ReceiptData> data = ReceiptReader(session).readForFile(arguments.constFirst());
    if (!data)
        return Failed;
    PdfFileTarget target(pdf);
    PrintSurface surface(target);
    const bool printed = ReceiptPrintout(*data, session.database())
                             .printJob(surface, session.prompter(), session.errors(), {});
    return printed ? Success : Failed;
}

} // namespace vora::cli
