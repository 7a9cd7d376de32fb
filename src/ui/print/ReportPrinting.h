#pragma once
class QWidget;
namespace vora {
class Session;
struct PendingIssueTotals;
// Prints the pending-issue report of the last verification: chooses the printer (the system's print
// dialog), or, when no printer is installed, says "Não há impressora instalada." and offers a PDF file;
// then runs frmImprimir in report mode 1.
void printPendingIssueReport(QWidget* parent, Session& session, const PendingIssueTotals& totals);
} // namespace vora
