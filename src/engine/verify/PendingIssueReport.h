#pragma once

#include "verify/PendingIssues.h"

#include <QStringList>

namespace vora {

class PrintSurface;
class ReportCancel;
class Session;

// The "RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA VORA 2005": the issues of the last
// verification, a block each, under a page header with the declaration's identification and the
// totals; a new page when the block would pass row 54.
class PendingIssueReport {
public:
    static constexpr int kLastRow = 54;       // a block starting below it goes to the next page
    static constexpr int kFirstIssueRow = 19; // where the blocks of a new page begin
    static constexpr int kDescriptionWidth = 78;
    static constexpr int kMessageWidth = 70;
    static constexpr int kCompanyNameWidth = 55;

    PendingIssueReport(Session& session, PrintSurface& surface, const PendingIssueTotals& totals,
                       ReportCancel& cancel);

    // Prints the report on the surface's job and ends it. Without issues message 101150 is shown
    // and the job abandoned. The first print failure is shown and stops the report (the job is
    // abandoned and the cancel flag raised); a read of the issues that fails is told by its cause
    // and repeated on Retry; a raised flag stops the report at its next test. True when the
    // whole report reached the device.
    bool Imprime_Pendencias();

    // The pieces in which a text longer than `width` is printed, one per line: broken at a
    // blank, each line at most one character longer than the line before it. A word that
    // does not fit ends the pieces with the "PALAVRA EXCEDE ..." marker.
    static QStringList Quebra_Pendencia(const QString& text, int width);
    // The lines a message takes under its kind, plus one: 2 for a message of at most 70
    // characters.
    static int Conta_Linhas_Pendencia(const QString& text);

private:
    bool printIssues();
    void Cabecalho_Pendencias();
    void printIssue(const PendingIssue& issue);
    void printWrappedPieces(const QString& text, int column, int width);
    void printAt(qreal column, const QString& text);
    void printLineAt(qreal column, const QString& text);
    void printRightAligned(const QString& text);
    void rule();

    Session& session_;
    PrintSurface& surface_;
    PendingIssueTotals totals_;
    ReportCancel& cancel_;
    int page_ = 1;
    int previousEstimate_ = 0;
};

// Prints the pending-issue report of the last verification on a surface whose job has not
// started yet; the windows and the command line share it.
bool printPendingIssueReport(Session& session, PrintSurface& surface, const PendingIssueTotals& totals,
                             ReportCancel& cancel);

} // namespace vora
