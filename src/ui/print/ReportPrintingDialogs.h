#pragma once

#include "shell/DialogRunner.h"

#include <QString>

class QWidget;

namespace vora {

class Session;
struct PendingIssueTotals;

// The pending-issue report with its dialogs (print dialog, PDF file dialog, frmImprimir) run by
// `run`, so that the tests answer them.
void printPendingIssueReport(QWidget* parent, Session& session, const PendingIssueTotals& totals,
                             const DialogRunner& run);

// Where the PDF file dialog proposes to save the report: "Pendencias.pdf" in the documents folder
// (the home folder when there is none).
QString defaultPendingIssuePdfPath();

} // namespace vora
