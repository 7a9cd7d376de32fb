/*
 * Shows the problems found while importing a declaration: its CNPJ, year and type, a legend of
 * what errors block, the totals of errors and warnings, and a five-column table with one row per
 * ImportIssue. The constructor's order matters: createList makes list_ before the layouts place
 * it, and fillList runs once the layout exists. Imprimir passes the report to printReport with a
 * PDF fallback. Every way of closing goes through done, which clears the stored import errors from
 * the database before the dialog closes.
 */
#include "frmErroImportacao.h"

#include "import/ImportErrorReport.h"
#include "print/ReportPrintingDialogs.h"
#include "shell/Session.h"
#include "verify/IssueListParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vora {

namespace {

// Fixed pixel widths for the record, record type and field columns; the kind and description
// columns are left to setUpIssueTable and the table's defaults.
constexpr int kRecordWidth = 70;
constexpr int kRecordTypeWidth = 280;
constexpr int kFieldWidth = 200;

// A message code, used both as the fallback's code and to fetch the text that opens the fallback's
// question.
const QString kNoPrinter = QStringLiteral("990401");
const QString kPdfQuestion = QStringLiteral("Deseja gravar o relatório em um arquivo PDF?");

// A text of the table with its line breaks, each line without its outer blanks.
QString shownLines(const QString& text) {
    // Only "\r\n" splits lines. Example: "  a \r\n b  " is trimmed to "a \r\n b", split into "a "
    // and " b", trimmed to "a" and "b", and joined as "a\nb".
    QStringList lines = text.trimmed().split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

const QString frmErroImportacao::kErrorsLegend = QStringLiteral("ERROS:");
const QString frmErroImportacao::kR01Legend =
    QStringLiteral("NO REGISTRO TIPO R01 -  IMPEDEM a importação da declaração.");
const QString frmErroImportacao::kOtherRecordsLegend =
    QStringLiteral("NOS DEMAIS REGISTROS -  IMPEDEM a importação do registro indicado.");

frmErroImportacao::frmErroImportacao(Session& session, QList<ImportIssue> issues,
                                     const ImportErrorTotals& totals,
                                     const DeclarationIdentification& declaration, DialogRunner run,
                                     QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , issues_(std::move(issues))
    , totals_(totals)
    , declaration_(declaration)
    , run_(std::move(run)) {
    setObjectName(QStringLiteral("frmErroImportacao"));
    setWindowTitle(QStringLiteral("Relação de Pendências da Importação"));
    setModal(true);

    createList();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(createIdentification());
    layout->addLayout(createLegend());
    layout->addWidget(list_, 1);
    layout->addLayout(createButtons());
    resize(980, 600);
    fillList();
    list_->setFocus();
}

// CNPJ, year and type of the declaration, each in a box of its own.
QLayout* frmErroImportacao::createIdentification() {
    cnpj_ = headingBox(QStringLiteral("lblCNPJ"), declaration_.cnpj);
    year_ = headingBox(QStringLiteral("lblAno"), declaration_.year);
    type_ = headingBox(QStringLiteral("lblTipo"), declaration_.type);
    auto* row = new QHBoxLayout;
    row->addWidget(cnpj_, 3);
    row->addWidget(year_, 1);
    row->addWidget(type_, 2);
    return row;
}

// What an error prevents, beside the counts of errors and warnings.
QLayout* frmErroImportacao::createLegend() {
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(legendLine(kErrorsLegend, QStringLiteral("lblErros"), true));
    lines->addWidget(legendLine(kR01Legend, QStringLiteral("lblErrosR01")));
    lines->addWidget(legendLine(kOtherRecordsLegend, QStringLiteral("lblErrosDemais")));

    // The totals come from totals_ as passed in; they are not counted from issues_.
    errors_ = headingBox(QStringLiteral("lblTotalErros"), QStringLiteral("Erros - %1").arg(totals_.errors));
    warnings_ =
        headingBox(QStringLiteral("lblTotalAvisos"), QStringLiteral("Avisos - %1").arg(totals_.warnings));
    auto* counts = new QVBoxLayout;
    counts->setSpacing(0);
    counts->addWidget(errors_);
    counts->addWidget(warnings_);

    auto* row = new QHBoxLayout;
    row->addLayout(lines, 3);
    row->addLayout(counts, 1);
    return row;
}

void frmErroImportacao::createList() {
    list_ = new QTableWidget(0, 5, this);
    list_->setObjectName(QStringLiteral("grdPendencias"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Registro"), QStringLiteral("Tipo do Registro"),
                                      QStringLiteral("Definição"), QStringLiteral("Campo"),
                                      QStringLiteral("Descrição ")});
    // KindColumn is handed to setUpIssueTable, which prepares the table around that column.
    setUpIssueTable(*list_, KindColumn);
    list_->setColumnWidth(RecordColumn, kRecordWidth);
    list_->setColumnWidth(RecordTypeColumn, kRecordTypeWidth);
    list_->setColumnWidth(FieldColumn, kFieldWidth);
}

QLayout* frmErroImportacao::createButtons() {
    print_ = new QPushButton(QStringLiteral("&Imprimir"));
    print_->setObjectName(QStringLiteral("cmdImprimir"));
    connect(print_, &QPushButton::clicked, this, &frmErroImportacao::printErrors);
    close_ = new QPushButton(QStringLiteral("&Fechar"));
    close_->setObjectName(QStringLiteral("cmdFechar"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(print_);
    row->addWidget(close_);
    row->addStretch();
    return row;
}

void frmErroImportacao::fillList() {
    list_->setRowCount(int(issues_.size()));
    for (int row = 0; row < issues_.size(); ++row) {
        const ImportIssue& issue = issues_.at(row);
        list_->setItem(row, RecordColumn,
                       issueCell(QStringLiteral("%1").arg(issue.line, 5, 10, QLatin1Char('0'))));
        list_->setItem(row, RecordTypeColumn,
                       issueCell(issue.sheetName.trimmed() + QLatin1Char('\n') + issue.recordType.trimmed()));
        list_->setItem(row, KindColumn, issueCell(issue.kindCaption(), Qt::AlignCenter));
        list_->setItem(row, FieldColumn, issueCell(shownLines(issue.fieldName)));
        list_->setItem(row, DescriptionColumn, issueCell(shownLines(issue.text)));
    }
    // The first cell is made current only when there are rows, so keyboard navigation starts at
    // the top.
    if (!issues_.isEmpty())
        list_->setCurrentCell(0, RecordColumn);
}

void frmErroImportacao::printErrors() {
    const PdfFallback fallback{
        kNoPrinter, session_.messages().Texto_Mensagem(kNoPrinter) + QLatin1Char('\n') + kPdfQuestion,
        QStringLiteral("Gravar Relação de Erros da Importação"), QStringLiteral("ErrosImportacao.pdf")};
    vora::printReport(
        this, session_, ReportMode::ImportErrors, fallback,
        [this](PrintSurface& surface, ReportCancel& cancel) {
            // The report gets session_ and declaration_, not issues_; since done clears the import
            // errors from the database, printing is possible only while this dialog is open.
            printImportErrorReport(session_, surface, declaration_, cancel);
        },
        run_);
}

// The list is the last place the rows are seen: however it closes, they go.
void frmErroImportacao::done(int result) {
    // The stored import errors are cleared through runRetrying, and QDialog::done runs only after
    // that returns, so the window closes once the clearing is over.
    session_.errors().runRetrying([this] { clearImportErrors(session_.database()); });
    QDialog::done(result);
}

} // namespace vora
