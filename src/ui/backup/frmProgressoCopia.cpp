/*
 * Runs a backup or restore task inside a modal progress window and gives the task this window as
 * its CopyProgress. run() schedules runTask on a short timer and then enters exec(). runTask calls
 * the task, keeps any exception it throws, sets finished_ and accepts, after which run() throws
 * the failure again. While the task runs, showDeclaration and setStep repaint without taking user
 * input. Only takeCancelRequest lets input through, so a press on Cancelar, Esc or the close box
 * becomes cancelRequested_ and reaches the task at its next cancel point.
 */
#include "frmProgressoCopia.h"

#include "shell/DeclarationBoxes.h"
#include "shell/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

namespace {} // namespace

const QString frmProgressoCopia::kBackupCaption = QStringLiteral("Gravando cópia de segurança da declaração");
const QString frmProgressoCopia::kRestoreCaption =
    QStringLiteral("Recuperando cópia de segurança da declaração");

frmProgressoCopia::frmProgressoCopia(Direction direction, Task task, QWidget* parent)
    : QDialog(parent)
    , task_(std::move(task)) {
    const bool backup = direction == Direction::Backup;
    setObjectName(QStringLiteral("frmProgressoCopia"));
    setWindowTitle(backup ? QStringLiteral("Gravar Cópia de Segurança")
                          : QStringLiteral("Recuperar Cópia de Segurança"));
    // Application-modal with no close button, because the window is meant to stay up until the
    // task has ended; closeEvent turns a close attempt into a cancel request instead.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    declarationBoxes_ = new DeclarationBoxes;
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("ProEscala"));
    // The bar starts empty and is moved by setStep within 0 to 99.
    bar_->setRange(0, 99);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(declarationBoxes_, 0, 0);
    grid->addWidget(bar_, 1, 0);

    frame_ = new QGroupBox(backup ? kBackupCaption : kRestoreCaption);
    frame_->setObjectName(QStringLiteral("fraCopia"));
    frame_->setLayout(grid);

    cancel_ = new QPushButton(QStringLiteral("&Cancelar"));
    cancel_->setObjectName(QStringLiteral("cmdCancelar"));
    // As the default button, Enter also requests a cancel.
    cancel_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &frmProgressoCopia::requestCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

void frmProgressoCopia::run() {
    // The timer fires only once exec() below is running its event loop, so the window is shown and
    // painted before the task blocks it. exec() returns when runTask calls accept().
    QTimer::singleShot(kStartDelayMs, this, &frmProgressoCopia::runTask);
    exec();
    // Without a failure, run() returns normally, whether the task ran to its end or stopped on a
    // cancel request.
    if (failure_)
        std::rethrow_exception(failure_);
}

void frmProgressoCopia::runTask() {
    {
        // The hourglass is restored when this block closes, before the window is accepted.
        WaitCursor wait;
        try {
            task_(*this);
        } catch (...) {
            // Thrown again by run(), outside the window's event loop.
            failure_ = std::current_exception();
        }
    }
    // From here on, Esc and the close box close the window, and requestCancel ignores any further
    // press.
    finished_ = true;
    accept();
}

void frmProgressoCopia::showDeclaration(const DeclarationIdentification& declaration) {
    declarationBoxes_->showDeclaration(declaration);
    // Each new declaration starts its bar from zero.
    bar_->setValue(0);
    letWindowRepaint();
}

void frmProgressoCopia::setStep(int step) {
    // An unchanged step costs no repaint.
    if (bar_->value() == step)
        return;
    bar_->setValue(step);
    letWindowRepaint();
}

// The user's input runs here, so that a press on Cancelar is seen between two tables.
bool frmProgressoCopia::takeCancelRequest() {
    QApplication::processEvents();
    // The request is consumed as it is read: one press on Cancelar reads true once, then false
    // until the next press.
    return std::exchange(cancelRequested_, false);
}

void frmProgressoCopia::requestCancel() {
    // A press after the task has ended is ignored, so no request is left pending.
    if (!finished_)
        cancelRequested_ = true;
}

// Between the steps only the window repaints; the user's input waits for the next cancel point.
void frmProgressoCopia::letWindowRepaint() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Esc presses Cancelar; the window closes when the task is over.
void frmProgressoCopia::reject() {
    if (finished_)
        QDialog::reject();
    else
        requestCancel();
}

void frmProgressoCopia::closeEvent(QCloseEvent* event) {
    if (finished_) {
        QDialog::closeEvent(event);
        return;
    }
    requestCancel();
    // Ignoring the event keeps the window open; the task sees the request at its next cancel
    // point.
    event->ignore();
}

} // namespace vora
