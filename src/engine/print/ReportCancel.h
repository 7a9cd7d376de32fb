#pragma once

namespace vora {

// The report-cancel flag of the printing-progress window: raised by its Cancelar, or by a report
// that met a failure; the report printers test it at fixed points and stop.
class ReportCancel {
public:
    bool isRaised() const { return raised_; }
    void raise() { raised_ = true; }

private:
    bool raised_ = false;
};

} // namespace vora
