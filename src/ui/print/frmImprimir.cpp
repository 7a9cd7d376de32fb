/*
 * Makes the printing window serve the reports: the caption comes from the report mode, the label
 * is 9.75 points and the run starts 200 milliseconds after the window appears.
 */
#include "frmImprimir.h"

namespace vora {

namespace {

constexpr qreal kLabelPoints = 9.75;

} // namespace

frmImprimir::frmImprimir(ReportMode mode, PrintSurface& surface, ReportPrinter printer, QWidget* parent)
    : PrintingWindow({captionOf(mode), kLabelPoints, kStartDelayMilliseconds}, surface, std::move(printer),
                     parent) {
    setObjectName(QStringLiteral("frmImprimir"));
}

QString frmImprimir::captionOf(ReportMode mode) {
    switch (mode) {
    case ReportMode::PendingIssues:
    case ReportMode::ImportErrors:
        return QStringLiteral("Impressão de Pendências");
    case ReportMode::Receipt:
        return QStringLiteral("Impressão do Recibo");
    }
    // Reached only for a value outside the listed modes, such as an integer cast to ReportMode.
    return QStringLiteral("Impressão");
}

} // namespace vora
