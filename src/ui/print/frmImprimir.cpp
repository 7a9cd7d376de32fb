#include "frmImprimir.h"

#include "print/PrintSurface.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

namespace {

constexpr qreal kLabelPoints = 9.75;

} // namespace

frmImprimir::frmImprimir(ReportMode mode, PrintSurface& surface, ReportPrinter printer, QWidget* parent)
    : QDialog(parent)
    , surface_(surface)
    , printer_(std::move(printer)) {
    setObjectName(QStringLiteral("frmImprimir"));
    setWindowTitle(captionOf(mode));
    setModal(true);

    printing_ = new QLabel(QStringLiteral("Imprimindo..."));
    printing_->setObjectName(QStringLiteral("lblImprimindo"));
    QFont font = printing_->font();
    font.setPointSizeF(kLabelPoints);
    font.setBold(true);
    printing_->setFont(font);
    printing_->setAlignment(Qt::AlignCenter);

    cancelButton_ = new QPushButton(QStringLiteral("&Cancelar"));
    cancelButton_->setObjectName(QStringLiteral("cmdCancelar"));
    cancelButton_->setDefault(true);
    cancelButton_->setCursor(Qt::ArrowCursor);
    connect(cancelButton_, &QPushButton::clicked, this, &frmImprimir::cancelPrinting);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printing_);
    layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setCursor(Qt::WaitCursor);
}

QString frmImprimir::captionOf(ReportMode mode) {
    switch (mode) {
    case ReportMode::PendingIssues:
    case ReportMode::ImportErrors:
        return QStringLiteral("Impressão de Pendências");
    case ReportMode::Receipt:
        return QStringLiteral("Impressão do Recibo");
    }
    return QStringLiteral("Impressão");
}

void frmImprimir::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    QTimer::singleShot(kStartDelayMilliseconds, this, &frmImprimir::runReport);
}

void frmImprimir::runReport() {
    printer_(cancel_);
    finished_ = true;
    unsetCursor();
    done(QDialog::Accepted);
}

void frmImprimir::cancelPrinting() {
    cancel_.raise();
    surface_.abandon();
}

void frmImprimir::reject() {
    cancelPrinting();
}

void frmImprimir::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    cancelPrinting();
    event->ignore();
}

} // namespace vora
