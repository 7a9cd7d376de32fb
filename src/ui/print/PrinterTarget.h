#pragma once

#include "print/PrintTarget.h"

class QPrinter;

namespace vora {

// A job for a printer of the system (chosen in its print dialog). Abandoning it aborts the job,
// so nothing more reaches the printer.
class PrinterTarget : public PrintTarget {
public:
    explicit PrinterTarget(QPrinter& printer)
        : printer_(printer) {}

    QPagedPaintDevice& open() override;
    void checkOutput() override;
    void deliver(QPainter& painter) override;
    void abort(QPainter& painter) override;

private:
    QPrinter& printer_;
};

} // namespace vora
