#pragma once

#include "frmImprimir.h"
#include "shell/DialogRunner.h"

#include <QString>
#include <functional>

class QWidget;

namespace vora {

class PrintTarget;
class Session;
struct PendingIssueTotals;

// What a report offers when no printer is installed: a PDF file, after a Yes to the question.
struct PdfFallback {
    QString code;        // the question's message code; empty for a literal text
    QString question;    // its text
    QString dialogTitle; // the title of the file dialog
    QString fileName;    // the file the dialog proposes, in the documents folder
    int jobs = 1;        // more than one: a file of its own for each job, "name-1.pdf", ...
};

// Prints on the target it is given.
using TargetJob = std::function<void(PrintTarget& target)>;

// Runs a job on the printer chosen in the system's print dialog or, without a printer and when
// the user accepts, on the PDF file chosen in a file dialog; nothing when the user gives up. The
// dialogs are run by `run`.
void printOnChosenTarget(QWidget* parent, Session& session, const PdfFallback& fallback, const TargetJob& job,
                         const DialogRunner& run);

// Prints one report on the surface it is given, testing the flag at its fixed points.
using SurfaceReport = std::function<void(PrintSurface& surface, ReportCancel& cancel)>;

// Runs a report in frmImprimir: on the printer chosen in the system's print dialog or, without a
// printer and when the user accepts, on the PDF file chosen in a file dialog. The dialogs are run
// by `run`.
void printReport(QWidget* parent, Session& session, ReportMode mode, const PdfFallback& fallback,
                 const SurfaceReport& report, const DialogRunner& run);

// Where the file dialog proposes to save a report: the file name in the documents folder (the
// home folder when there is none).
QString defaultReportPdfPath(const QString& fileName);

// The pending-issue report with its dialogs (print dialog, PDF file dialog, frmImprimir) run by
// `run`, so that the tests answer them.
void printPendingIssueReport(QWidget* parent, Session& session, const PendingIssueTotals& totals,
                             const DialogRunner& run);

// Where the PDF file dialog proposes to save the report: "Pendencias.pdf" in the documents folder
// (the home folder when there is none).
QString defaultPendingIssuePdfPath();

} // namespace vora
