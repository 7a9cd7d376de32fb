/*
 * Prints the stored import error list as a paged report. Impr_Importacao hands a job to
 * printReportJob. The job first reads the rows and the error count in one retried read. It
 * abandons the surface when that read fails or finds no rows; otherwise it prints the header and
 * then each row. Each new page repeats the header with its page number, while the legend with the
 * error count appears on the first page only. The event loop runs before each row, so a raised
 * cancel stops the printing at the next row.
 */
#include "import/ImportErrorReport.h"

#include "import/ImportErrors.h"
#include "print/PrintLayout.h"
#include "print/PrintSurface.h"
#include "print/ReportCancel.h"
#include "print/ReportJob.h"
#include "print/WordWrap.h"
#include "shell/Session.h"
#include "shell/TextRoutines.h"

#include <QCoreApplication>
#include <algorithm>

namespace vora {

namespace {

constexpr qreal kLeftColumn = 7;
// Right-aligned texts and the rules end this many columns before the right edge.
constexpr qreal kRightMargin = 3;
constexpr qreal kRuleGap = 0.15; // between a line of text and the rule under it
constexpr qreal kTitleShift = 3; // the title stands this many columns left of the centre
constexpr qreal kRuleThickness = 2;
// Columns where a row's heading, its wrapped message and the legend's error count start.
constexpr qreal kRowColumn = 9;
constexpr qreal kMessageColumn = 17;
constexpr qreal kErrorCountColumn = 45;
constexpr qreal kHeaderPoints = 11;
// The message code shown when the list has no rows to print.
const QString kNothingToPrint = QStringLiteral("000110");
QString kindName(const ImportIssue& issue) {
    return issue.isError() ? QStringLiteral("Erro") : QStringLiteral("Aviso");
}

// "Descrição do campo \r\nCampo 07" as "Descrição do campo - Campo 07".
QString fieldText(const QString& field) {
    return field.trimmed().replace(kLineBreak, QStringLiteral("- "));
}

// Every kind of line break becomes a space, so the message wraps as one paragraph.
QString messageText(const QString& message) {
    QString text = message.trimmed();
    text.replace(kLineBreak, QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

void letEventsRun() {
    // Lets a cancel request reach cancel_ while a long list is printing.
    QCoreApplication::processEvents();
}

} // namespace

ImportErrorReport::ImportErrorReport(Session& session, PrintSurface& surface,
                                     const DeclarationIdentification& declaration, ReportCancel& cancel)
    : session_(session)
    , surface_(surface)
    , declaration_(declaration)
    , cancel_(cancel) {}

// A stable sort on the sheet number only, so the rows of one sheet keep the order in which
// readImportIssues returned them.
QList<ImportIssue> ImportErrorReport::inPrintOrder(QList<ImportIssue> issues) {
    std::stable_sort(issues.begin(), issues.end(), [](const ImportIssue& left, const ImportIssue& right) {
        return left.sheetNumber < right.sheetNumber;
    });
    return issues;
}

bool ImportErrorReport::Impr_Importacao() {
    // The page count restarts on each print, so the first header shows page 1 and carries the
    // legend.
    page_ = 1;
    return printReportJob(session_, surface_, cancel_, [this] {
        // When the read fails or finds no rows, nothing is printed and the job gives false.
        if (!readRows())
            return false;
        CabecVerifPend();
        printRows();
        return true;
    });
}

// The rows and the count of errors, read before anything is printed: an empty list prints no
// page at all.
bool ImportErrorReport::readRows() {
    const Database& database = session_.database();
    // Rows and count are read inside one retried call; if it fails, the surface is abandoned so no
    // page is left begun.
    if (!session_.errors().runRetrying([&] {
            rows_ = inPrintOrder(readImportIssues(database));
            errors_ = countImportErrors(database).errors;
        })) {
        surface_.abandon();
        return false;
    }
    if (rows_.isEmpty()) {
        // The surface is abandoned before the user is told, so an empty list produces no blank
        // page.
        surface_.abandon();
        session_.messages().Mensagem(kNothingToPrint, {Buttons::Ok, Icon::Information},
                                     {MessageService::title()});
        return false;
    }
    return true;
}

void ImportErrorReport::printRows() {
    for (const ImportIssue& row : std::as_const(rows_)) {
        letEventsRun();
        if (cancel_.isRaised())
            return;
        // The page break is tested before each row. A row starts on the current page while the
        // surface row is at most kLastRow.
        if (surface_.row() > kLastRow) {
            ++page_;
            surface_.newPage();
            CabecVerifPend();
        }
        printRow(row);
    }
}

void ImportErrorReport::printRow(const ImportIssue& issue) {
    surface_.moveDown(1);
    surface_.setFont(kReportPoints, true);
    printLineAt(kRowColumn, QStringLiteral("Registro %1 - %2")
                                .arg(issue.line, 5, 10, QLatin1Char('0'))
                                .arg(issue.sheetName.trimmed()));
    const QString field = fieldText(issue.fieldName);
    if (!field.isEmpty())
        printLineAt(kRowColumn, field);
    // The kind stays bold on the same line, and the message follows in plain type from
    // kMessageColumn, wrapped to kMessageWidth.
    printAt(kRowColumn, kindName(issue) + QStringLiteral(" - "));
    surface_.setFont(kReportPoints, false);
    printWordWrapped(surface_, messageText(issue.text), kMessageWidth, kMessageColumn);
}

void ImportErrorReport::CabecVerifPend() {
    surface_.moveDown(2);
    surface_.setFont(kHeaderPoints, true);
    printAt(kLeftColumn, QStringLiteral("TRAMONDIA"));
    printLineRightAligned(QStringLiteral("ZELVANORA"));
    surface_.moveDown(kRuleGap);
    rule();

    surface_.moveDown(0.25);
    const QString program = QStringLiteral("PESSOA JURÍDICA - DECLARAÇÕES SIMPLIFICADAS VORA 2005");
    printLineAt(centredColumn(program), program);
    surface_.moveDown(0.25);
    surface_.setFont(kHeaderPoints, false);
    rule();

    surface_.moveDown(0.5);
    printLineAt(kLeftColumn, QStringLiteral("CNPJ: ") + declaration_.cnpj);
    surface_.moveDown(0.5);
    printLineAt(kLeftColumn,
                QStringLiteral("Nome Empresarial: ") + declaration_.companyName.left(kCompanyNameWidth));
    surface_.moveDown(0.25);
    printLineAt(kLeftColumn, QStringLiteral("Ano-calendário:  ") + declaration_.year);
    surface_.moveDown(0.25);
    printLineAt(kLeftColumn, QStringLiteral("Tipo: ") + declaration_.type);
    surface_.moveDown(0.25);
    rule();

    surface_.moveDown(1);
    surface_.setFont(kHeaderPoints, true);
    const QString title = QStringLiteral("RELAÇÃO DE ERROS DA IMPORTAÇÃO DO VORA 2005");
    // The title is moved left of centre by kTitleShift, so it shares its line with the
    // right-aligned page number.
    printAt(centredColumn(title) - kTitleShift, title);
    printLineRightAligned(QStringLiteral("Página ") + QString::number(page_));
    surface_.moveDown(kRuleGap);
    rule();
    surface_.moveDown(0.5);
    if (page_ == 1)
        printLegend();
    letEventsRun();
}

// What an error means and how many there are.
void ImportErrorReport::printLegend() {
    surface_.setFont(kReportPoints, false);
    printAt(kLeftColumn, QStringLiteral("ERRO = "));
    surface_.setBold(true);
    surface_.print(QStringLiteral("IMPEDE "));
    surface_.setBold(false);
    surface_.printLine(QStringLiteral("a importação da declaração."));
    surface_.moveDown(0.5);
    surface_.setBold(true);
    // The count is the errors member of countImportErrors, not the number of listed rows.
    printLineAt(kErrorCountColumn, QStringLiteral("ERROS = ") + QString::number(errors_));
    surface_.moveDown(0.5);
    rule();
}

void ImportErrorReport::printAt(qreal column, const QString& text) {
    surface_.setColumn(column);
    surface_.print(text);
}

void ImportErrorReport::printLineAt(qreal column, const QString& text) {
    surface_.setColumn(column);
    surface_.printLine(text);
}

void ImportErrorReport::printLineRightAligned(const QString& text) {
    // The text ends kRightMargin before the surface width; with width 100 and text width 12, it
    // starts at column 85.
    printLineAt(surface_.width() - surface_.textWidth(text) - kRightMargin, text);
}

qreal ImportErrorReport::centredColumn(const QString& text) const {
    // With width 100 and text width 40, this gives column 30.
    return (surface_.width() - surface_.textWidth(text)) / 2;
}

void ImportErrorReport::rule() {
    // Rules run from kLeftColumn to kRightMargin short of the right edge, matching where the
    // right-aligned texts end.
    surface_.rule(kLeftColumn, surface_.width() - kRightMargin, kRuleThickness);
}

bool printImportErrorReport(Session& session, PrintSurface& surface,
                            const DeclarationIdentification& declaration, ReportCancel& cancel) {
    // A new report is built for each call, so its page, rows and count last only for that one
    // print.
    return ImportErrorReport(session, surface, declaration, cancel).Impr_Importacao();
}

} // namespace vora
