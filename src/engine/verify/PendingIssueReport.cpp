/*
 * Prints the stored pending issues as a paged report. Imprime_Pendencias resets the page count and
 * the layout estimate, then, inside the report job, prints the header. Unless cancelled, it then
 * reads the issues from the database and prints one block each: folder, sheet description, label,
 * kind and message, with long texts split by Quebra_Pendencia. Before each block, the current row
 * plus the previous block's line estimate decides whether a new page with a fresh header starts.
 * The cancel flag is tested between header sections, between issues and between wrapped pieces.
 */
#include "verify/PendingIssueReport.h"
#include "print/PrintLayout.h"

#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "print/ReportJob.h"
#include "print/WordWrap.h"
#include "shell/Masks.h"
#include "shell/Session.h"

#include <QCoreApplication>

namespace vora {

namespace {

constexpr qreal kLeftColumn = 7;  // the header's left margin
constexpr qreal kRightMargin = 7; // a right-aligned text ends this many columns before the edge
constexpr qreal kRuleThickness = 2;
// Blocks print their headings at column 9 and the message text at column 17, to the right of the
// kind.
constexpr qreal kIssueColumn = 9;
constexpr qreal kMessageColumn = 17;
// Where the company name starts, after "Nome Empresarial: ".
constexpr qreal kCompanyNameColumn = 27;
constexpr qreal kHeaderPoints = 11;
const QString kNoIssues = QStringLiteral("101150");
const QString kTitle = QStringLiteral("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA VORA 2005");

// Turns the recorded kinds into words; any other kind, such as an empty one, is printed as stored.
QString kindText(const QString& kind) {
    if (kind == QLatin1String("2"))
        return QStringLiteral("Erro");
    if (kind == QLatin1String("4"))
        return QStringLiteral("Aviso");
    return kind;
}

QString blanks(int count) {
    return QString(count, QLatin1Char(' '));
}

// Runs queued events so that a cancel raised during printing can be seen at the next test.
void letEventsRun() {
    QCoreApplication::processEvents();
}

} // namespace

PendingIssueReport::PendingIssueReport(Session& session, PrintSurface& surface,
                                       const PendingIssueTotals& totals, ReportCancel& cancel)
    : session_(session)
    , surface_(surface)
    , totals_(totals)
    , cancel_(cancel) {}

bool PendingIssueReport::Imprime_Pendencias() {
    page_ = 1;
    previousEstimate_ = 0;
    return printReportJob(session_, surface_, cancel_, [this] {
        // The header prints first; if the flag is raised during it, the issues are never read.
        Cabecalho_Pendencias();
        return !cancel_.isRaised() && printIssues();
    });
}

bool PendingIssueReport::printIssues() {
    QList<PendingIssue> issues;
    // runRetrying reports a failed read and repeats it on Retry; when it gives up, the job is
    // abandoned with nothing printed.
    if (!session_.errors().runRetrying([&] { issues = readPendingIssues(session_.database()); })) {
        surface_.abandon();
        return false;
    }
    // No issues means no report: the job is abandoned and message 101150 is shown instead.
    if (issues.isEmpty()) {
        surface_.abandon();
        session_.messages().Mensagem(kNoIssues, {Buttons::Ok, Icon::Information});
        return false;
    }
    for (const PendingIssue& issue : issues) {
        letEventsRun();
        if (cancel_.isRaised())
            return false;
        printIssue(issue);
    }
    return true;
}

void PendingIssueReport::printIssue(const PendingIssue& issue) {
    // The estimate belongs to the block printed before, since this block's lines are counted only
    // after it prints; the first block of a report adds 0.
    if (surface_.row() + previousEstimate_ > kLastRow) {
        ++page_;
        surface_.newPage();
        Cabecalho_Pendencias();
        // After a header the row is set to 19, so blocks begin at the same row on every page
        // whatever the header's height.
        surface_.setRow(kFirstIssueRow);
    }
    surface_.moveDown(1);
    surface_.setFont(kReportPoints, true);
    printLineAt(kIssueColumn, issue.folder.trimmed());
    const QString description = issue.sheetDescription.trimmed();
    if (description.size() > kDescriptionWidth)
        printWrappedPieces(description, kIssueColumn, kDescriptionWidth);
    else
        printLineAt(kIssueColumn, description);
    if (!issue.label.trimmed().isEmpty())
        printLineAt(kIssueColumn, issue.label.trimmed());
    // printAt leaves the row open, so the message that follows at column 17 starts on the kind's
    // line.
    printAt(kIssueColumn, kindText(issue.kind) + QStringLiteral(" - "));

    // Headings print bold and the message regular.
    surface_.setFont(kReportPoints, false);
    const QString message = issue.text.trimmed();
    if (message.size() > kMessageWidth)
        printWrappedPieces(message, kMessageColumn, kMessageWidth);
    else
        printLineAt(kMessageColumn, message);
    // Kept for the page test before the next block.
    previousEstimate_ = Conta_Linhas_Pendencia(message);
}

void PendingIssueReport::Cabecalho_Pendencias() {
    const DeclarationContext& declaration = session_.declaration().current();

    surface_.moveDown(2);
    surface_.setFont(kHeaderPoints, true);
    printAt(kLeftColumn, QStringLiteral("TRAMONDIA"));
    printRightAligned(QStringLiteral("ZELVANORA"));
    if (cancel_.isRaised())
        return;

    rule();
    surface_.moveDown(0.35);
    surface_.setFont(kHeaderPoints, false);
    printLineAt(kLeftColumn, QStringLiteral("PESSOA JURÍDICA - DECLARAÇÕES SIMPLIFICADAS VORA 2005"));

    surface_.moveDown(0.25);
    printAt(kLeftColumn, QStringLiteral("CNPJ: ") + maskCnpj(declaration.cnpj.trimmed()));
    // Situation "0" shows the calendar year, and any other situation the exercise year.
    const QString year = declaration.situation == "0" ? session_.years().calendar : session_.years().exercise;
    printRightAligned(QStringLiteral("Ano-calendário:  ") + year);
    if (cancel_.isRaised())
        return;

    surface_.moveDown(0.25);
    printAt(kLeftColumn, QStringLiteral("Nome Empresarial: "));
    const QString name = declaration.companyName.trimmed();
    if (name.size() > kCompanyNameWidth)
        printWordWrapped(surface_, name, kCompanyNameWidth, kCompanyNameColumn);
    else
        printLineAt(kCompanyNameColumn, name);
    if (cancel_.isRaised())
        return;

    surface_.moveDown(0.25);
    const bool rectifying = declaration.rectifying == "1";
    printLineAt(kLeftColumn, QStringLiteral("Tipo: ") +
                                 (rectifying ? QStringLiteral("Retificadora") : QStringLiteral("Original")));

    surface_.moveDown(0.15);
    rule();
    surface_.moveDown(1);
    surface_.setFont(kHeaderPoints, true);
    // Centred on the surface's width, then shifted 3 columns left.
    printAt((surface_.width() - surface_.textWidth(kTitle)) / 2 - 3, kTitle);
    printRightAligned(QStringLiteral("Página ") + QString::number(page_));
    if (cancel_.isRaised())
        return;

    surface_.moveDown(1);
    rule();
    surface_.moveDown(0.25);
    surface_.setFont(kReportPoints, false);
    printAt(kLeftColumn, QStringLiteral("ERRO >>> "));
    surface_.setBold(true);
    surface_.print(QStringLiteral("IMPEDE "));
    surface_.setBold(false);
    surface_.printLine(QStringLiteral("a gravação da declaração."));
    if (cancel_.isRaised())
        return;

    printAt(kLeftColumn, QStringLiteral("AVISO >>> "));
    surface_.setBold(true);
    surface_.print(QStringLiteral("NÃO IMPEDE "));
    surface_.setBold(false);
    surface_.printLine(QStringLiteral("a gravação da declaração. Além disso, não  contempla todas "));
    if (cancel_.isRaised())
        return;
    printLineAt(
        kLeftColumn,
        QStringLiteral("as possibilidades de verificação e pode, inclusive, não se aplicar à situação da "));
    printLineAt(kLeftColumn, QStringLiteral("pessoa jurídica declarante."));

    surface_.setFont(kReportPoints, true);
    // The totals come from the PendingIssueTotals given at construction, not from the issues read
    // for this report.
    printLineAt(kLeftColumn, blanks(15) + QStringLiteral("TOTAL DE ERROS = ") +
                                 QString::number(totals_.errors) + blanks(15) +
                                 QStringLiteral("TOTAL DE AVISOS = ") + QString::number(totals_.warnings));
    rule();
    letEventsRun();
}

void PendingIssueReport::printWrappedPieces(const QString& text, int column, int width) {
    for (const QString& piece : Quebra_Pendencia(text, width)) {
        if (cancel_.isRaised())
            return;
        // The too-long-word marker prints bold, and the boldness in effect before it is restored
        // afterwards.
        const bool marker = piece == kWordTooLong;
        const bool bold = surface_.isBold();
        if (marker)
            surface_.setBold(true);
        printLineAt(column, piece);
        if (marker)
            surface_.setBold(bold);
    }
}

QStringList PendingIssueReport::Quebra_Pendencia(const QString& text, int width) {
    const QString whole = text.trimmed();
    // Positions count from 1; a position past the end counts as a blank.
    const auto isBlankAt = [&whole](qsizetype position) {
        return position > whole.size() || whole.at(position - 1) == QLatin1Char(' ');
    };
    QStringList pieces;
    // remaining starts as the text's length and drops by each piece's length; start and end are
    // 1-based positions bounding the next piece.
    qsizetype remaining = whole.size();
    qsizetype start = 1;
    // Only the first line is bounded by width; each later end is set from the previous piece's
    // length plus 1.
    qsizetype end = width;
    // The count of what remains leaves out the blanks at the breaks, so the text may be used up
    // before the count is: then the wrap ends (no empty line is printed).
    while (remaining > 0 && start <= whole.size()) {
        // end fell below start, meaning no blank was within reach, so the marker ends the pieces,
        // after any pieces already found.
        if (end < start) {
            pieces.append(kWordTooLong);
            return pieces;
        }
        if (!isBlankAt(end)) {
            --end;
            continue;
        }
        // Trace with "aaa bbb ccc ddd" at width 5: end backs from 5 to the blank at 4, giving
        // "aaa", then start moves to 5 and end to 9. The same steps give "bbb", "ccc" and "ddd",
        // after which start passes the end and the loop stops.
        const QString piece = whole.mid(start - 1, end - start).trimmed();
        pieces.append(piece);
        start = end + 1;
        while (start <= whole.size() && isBlankAt(start)) // a run of blanks never makes an empty line
            ++start;
        end = start + piece.size() + 1;
        // Once what remains fits in width, the rest of the text becomes the last piece whole.
        if (remaining <= width) {
            const QString rest = whole.mid(start - 1).trimmed();
            if (!rest.isEmpty())
                pieces.append(rest);
            return pieces;
        }
        remaining -= piece.size();
    }
    return pieces;
}

int PendingIssueReport::Conta_Linhas_Pendencia(const QString& text) {
    const QString message = text.trimmed();
    // Only messages longer than 70 characters are split; for example, one that splits into 3
    // pieces gives 4.
    const qsizetype lines =
        message.size() > kMessageWidth ? Quebra_Pendencia(message, kMessageWidth).size() : 1;
    return int(lines) + 1;
}

void PendingIssueReport::printAt(qreal column, const QString& text) {
    surface_.setColumn(column);
    surface_.print(text);
}

void PendingIssueReport::printLineAt(qreal column, const QString& text) {
    surface_.setColumn(column);
    surface_.printLine(text);
}

void PendingIssueReport::printRightAligned(const QString& text) {
    // Right-aligned texts end 7 columns before the surface's width.
    printLineAt(surface_.width() - surface_.textWidth(text) - kRightMargin, text);
}

void PendingIssueReport::rule() {
    // Every rule runs from the left margin to 7 columns before the right edge, 2 units thick.
    surface_.rule(kLeftColumn, surface_.width() - kRightMargin, kRuleThickness);
}

bool printPendingIssueReport(Session& session, PrintSurface& surface, const PendingIssueTotals& totals,
                             ReportCancel& cancel) {
    // A fresh report object per call, so page and estimate start over each time.
    return PendingIssueReport(session, surface, totals, cancel).Imprime_Pendencias();
}

} // namespace vora
