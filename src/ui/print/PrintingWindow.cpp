/*
 * Runs one blocking print call inside a modal window. The first show starts a single-shot timer,
 * the timer runs the printer with the shared cancel flag, and the window accepts itself when the
 * call returns. Cancelling raises the flag and abandons the surface. Closing is refused until the
 * printer has returned.
 */
#include "PrintingWindow.h"

#include "print/PrintSurface.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

PrintingWindow::PrintingWindow(const Look& look, PrintSurface& surface, Printer printer, QWidget* parent)
    : QDialog(parent)
    , surface_(surface)
    , printer_(std::move(printer))
    , startDelay_(look.startDelayMilliseconds) {
    setWindowTitle(look.caption);
    setModal(true);

    printing_ = new QLabel(QStringLiteral("Imprimindo..."));
    printing_->setObjectName(QStringLiteral("lblImprimindo"));
    QFont font = printing_->font();
    font.setPointSizeF(look.labelPoints);
    font.setBold(true);
    printing_->setFont(font);
    printing_->setAlignment(Qt::AlignCenter);

    cancelButton_ = new QPushButton(QStringLiteral("&Cancelar"));
    cancelButton_->setObjectName(QStringLiteral("cmdCancelar"));
    cancelButton_->setDefault(true);
    cancelButton_->setCursor(Qt::ArrowCursor);
    connect(cancelButton_, &QPushButton::clicked, this, &PrintingWindow::cancelPrinting);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printing_);
    layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setCursor(Qt::WaitCursor);
}

void PrintingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show, for example after minimizing, must not start a second run.
    if (started_)
        return;
    started_ = true;
    // The delay lets the window appear before the printer runs, since the printer runs inside this
    // call.
    QTimer::singleShot(startDelay_, this, &PrintingWindow::runPrinter);
}

void PrintingWindow::runPrinter() {
    printer_(cancel_);
    finished_ = true;
    unsetCursor();
    done(QDialog::Accepted);
}

void PrintingWindow::cancelPrinting() {
    cancel_.raise();
    surface_.abandon();
}

void PrintingWindow::reject() {
    cancelPrinting();
}

void PrintingWindow::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    cancelPrinting();
    // The close is ignored, so the window stays until runPrinter finishes and closes it with done.
    event->ignore();
}

} // namespace vora
