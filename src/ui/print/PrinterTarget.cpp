/*
 * Connects a system printer to the print-target calls: open hands out the printer itself, and
 * checkOutput and deliver turn the printer's Error state, or a failed end of painting, into a
 * PrintFailure naming the printer.
 */
#include "PrinterTarget.h"

#include "print/PrintFailure.h"

#include <QPainter>
#include <QPrinter>

namespace vora {

QPagedPaintDevice& PrinterTarget::open() {
    return printer_;
}

void PrinterTarget::checkOutput() {
    if (printer_.printerState() == QPrinter::Error)
        throw PrintFailure::printer(QStringLiteral("the printer reported an error: ") +
                                    printer_.printerName());
}

void PrinterTarget::deliver(QPainter& painter) {
    if (!painter.end() || printer_.printerState() == QPrinter::Error)
        throw PrintFailure::printer(QStringLiteral("the printer did not take the job: ") +
                                    printer_.printerName());
}

void PrinterTarget::abort(QPainter& painter) {
    // The job is aborted first, and the painter is ended only while it is still active.
    printer_.abort();
    if (painter.isActive())
        painter.end();
}

} // namespace vora
