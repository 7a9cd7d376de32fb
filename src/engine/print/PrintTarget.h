#pragma once

class QPagedPaintDevice;
class QPainter;

namespace vora {

// Where a print job goes: a printer or a file. The print surface paints on the target's device
// and leaves the start, the delivery and the abandoning of the job to it. Failures are thrown as
// PrintFailure.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Gets the device ready for one job.
    virtual QPagedPaintDevice& open() = 0;
    // Throws when what was painted so far could not reach the device (checked at page ends).
    virtual void checkOutput() {}
    // Ends the painter and delivers the job: sends it to the printer, keeps the file.
    virtual void deliver(QPainter& painter) = 0;
    // Stops the job at once: nothing more reaches the device and nothing of the job is kept.
    // Failures of the stopping itself are ignored.
    virtual void abort(QPainter& painter) = 0;
};

} // namespace vora
