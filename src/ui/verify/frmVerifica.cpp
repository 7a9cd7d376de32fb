/*
 * Shows the pending issues of a verification in a dialog. At the top is the declaration's
 * identification with the error and warning totals, then a legend, a three-column table with one
 * row per issue, and Imprimir and Fechar buttons. A double click or Enter on a row chooses that
 * issue, but only when its sheet code is one of the session's sheets. The issue is then kept in
 * chosen_ and the dialog is accepted. Fechar rejects the dialog, F1 asks for verification help,
 * and Imprimir prints the report from the session and totals.
 */
#include "frmVerifica.h"

#include "IssueListParts.h"
#include "print/ReportPrinting.h"
#include "shell/HelpTopics.h"
#include "shell/Session.h"
#include "store/DeclarationIdentification.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vora {

namespace {

// Starting width in pixels of the Identificação column.
constexpr int kIdentificationWidth = 250;

// Folder above sheet description, each trimmed, so the cell holds two lines.
QString identificationOf(const PendingIssue& issue) {
    return issue.folder.trimmed() + QLatin1Char('\n') + issue.sheetDescription.trimmed();
}

// A blank label leaves only the issue's text; otherwise the trimmed label goes on the line above
// it.
QString descriptionOf(const PendingIssue& issue) {
    const QString label = issue.label.trimmed();
    return label.isEmpty() ? issue.text : label + QLatin1Char('\n') + issue.text;
}

} // namespace

const QString frmVerifica::kErrorLegend = QStringLiteral("ERRO  -  IMPEDE a gravação da declaração.");
const QString frmVerifica::kWarningLegend =
    QStringLiteral("AVISO  -  NÃO IMPEDE a gravação da declaração. Além disso, não contempla todas as "
                   "possibilidades de verificação e pode, inclusive, não se aplicar  à situação da pessoa "
                   "jurídica declarante.");

// Collects the session's sheet codes first, for issueActivated. createList must run before the
// layout, which adds list_. fillList runs after the other widgets exist.
frmVerifica::frmVerifica(Session& session, QList<PendingIssue> issues, const PendingIssueTotals& totals,
                         QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , issues_(std::move(issues))
    , totals_(totals) {
    setObjectName(QStringLiteral("frmVerifica"));
    setWindowTitle(QStringLiteral("Relação de Pendências"));
    // The help key (F1 on most platforms) emits helpRequested with the verification topic rather
    // than opening help here.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { emit helpRequested(HelpTopics::kVerification); });
    for (const SheetListEntry& sheet : session_.sheetList())
        declarationSheets_.insert(sheet.code);

    createList();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(createIdentification());
    layout->addLayout(createLegend());
    layout->addWidget(list_, 1);
    layout->addLayout(createButtons());
    resize(860, 600);
    fillList();
    list_->setFocus();
}

// CNPJ, year, type, and the counts of errors and warnings, each in a box of its own.
QLayout* frmVerifica::createIdentification() {
    const DeclarationIdentification identification =
        DeclarationIdentification::of(session_.declaration().current(), session_.years());
    cnpj_ = headingBox(QStringLiteral("lblCNPJ"));
    cnpj_->setText(identification.cnpj);
    year_ = headingBox(QStringLiteral("lblAno"));
    year_->setText(identification.year);
    type_ = headingBox(QStringLiteral("lblTipo"));
    type_->setText(identification.type);
    errors_ = headingBox(QStringLiteral("lblTotalErros"));
    // The totals come from the caller, not from counting the issues list.
    errors_->setText(QStringLiteral("Total de Erros - %1").arg(totals_.errors));
    warnings_ = headingBox(QStringLiteral("lblTotalAvisos"));
    warnings_->setText(QStringLiteral("Total de Avisos - %1").arg(totals_.warnings));

    auto* counts = new QVBoxLayout;
    counts->setSpacing(0);
    counts->addWidget(errors_);
    counts->addWidget(warnings_);
    auto* row = new QHBoxLayout;
    // Stretch factors 3:1:2:3 share the width among CNPJ, year, type and the stacked counts.
    row->addWidget(cnpj_, 3);
    row->addWidget(year_, 1);
    row->addWidget(type_, 2);
    row->addLayout(counts, 3);
    return row;
}

QLayout* frmVerifica::createLegend() {
    auto* legend = new QVBoxLayout;
    legend->setSpacing(2);
    legend->addWidget(legendLine(kErrorLegend, QStringLiteral("lblLegendaErro")));
    legend->addWidget(legendLine(kWarningLegend, QStringLiteral("lblLegendaAviso")));
    return legend;
}

void frmVerifica::createList() {
    list_ = new QTableWidget(0, 3, this);
    list_->setObjectName(QStringLiteral("grdPendencias"));
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("Identificação"), QStringLiteral("Definição"), QStringLiteral("Descrição ")});
    // Styles the table: whole rows, single selection, wrapping text, fixed Definição column, and a
    // stretching Descrição column.
    setUpIssueTable(*list_, KindColumn);
    list_->setColumnWidth(IdentificationColumn, kIdentificationWidth);
    connect(list_, &QTableWidget::doubleClicked, this,
            [this](const QModelIndex& index) { issueActivated(index.row()); });
    // The filter lets Enter on the table choose an issue before the table or the dialog handles
    // the key.
    list_->installEventFilter(this);
}

QLayout* frmVerifica::createButtons() {
    print_ = new QPushButton(QStringLiteral("&Imprimir"));
    print_->setObjectName(QStringLiteral("cmdImprimir"));
    connect(print_, &QPushButton::clicked, this, &frmVerifica::printReport);
    close_ = new QPushButton(QStringLiteral("&Fechar"));
    close_->setObjectName(QStringLiteral("cmdFechar"));
    // Fechar rejects, so nothing is chosen.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(print_);
    row->addWidget(close_);
    row->addStretch();
    return row;
}

void frmVerifica::fillList() {
    // One row per issue, in the order given; row numbers match the indexes of issues_.
    list_->setRowCount(int(issues_.size()));
    for (int row = 0; row < issues_.size(); ++row) {
        const PendingIssue& issue = issues_.at(row);
        list_->setItem(row, IdentificationColumn, issueCell(identificationOf(issue)));
        QTableWidgetItem* kind = issueCell(issue.kindCaption());
        kind->setTextAlignment(Qt::AlignCenter);
        list_->setItem(row, KindColumn, kind);
        list_->setItem(row, DescriptionColumn, issueCell(descriptionOf(issue)));
    }
    // The first row is made current, so Enter works at once; an empty list has no current row.
    if (!issues_.isEmpty())
        list_->setCurrentCell(0, IdentificationColumn);
}

// Enter on the list is the list's own: it chooses the current issue and never reaches the
// dialog's default button.
bool frmVerifica::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            issueActivated(list_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An issue of one of the declaration's sheets is chosen and the list closes; any other stays.
void frmVerifica::issueActivated(int row) {
    // currentRow is -1 when no row is current; this guard covers that case and any out-of-range
    // row.
    if (row < 0 || row >= issues_.size())
        return;
    const PendingIssue& issue = issues_.at(row);
    // Sheet codes are compared after trimming the issue's code.
    if (!declarationSheets_.contains(issue.sheet.trimmed()))
        return;
    // A copy of the issue is kept for the caller after the dialog closes.
    chosen_ = issue;
    accept();
}

void frmVerifica::printReport() {
    // Prints from the session and the totals; the list's contents are not passed.
    printPendingIssueReport(this, session_, totals_);
}

} // namespace vora
