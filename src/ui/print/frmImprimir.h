#pragma once

#include "PrintingWindow.h"

namespace vora {

// The reports the printing-progress window runs.
enum class ReportMode { PendingIssues = 1, Receipt = 2, ImportErrors = 3 };

// The printing-progress window of the reports: the printing window captioned by its report.
class frmImprimir : public PrintingWindow {
    Q_OBJECT

public:
    using ReportPrinter = Printer;

    static constexpr int kStartDelayMilliseconds = 200;

    frmImprimir(ReportMode mode, PrintSurface& surface, ReportPrinter printer, QWidget* parent = nullptr);

    static QString captionOf(ReportMode mode);
};

} // namespace vora
