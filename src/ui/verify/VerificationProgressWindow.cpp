#include "VerificationProgressWindow.h"

#include "shell/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

namespace {

// 320 x 185 pixels on a screen of 96 dots per inch.
QSize scaledSize(const QWidget& widget) {
    const qreal scale = widget.logicalDpiX() / 96.0;
    return QSize(qRound(320 * scale), qRound(185 * scale));
}

} // namespace

const QString VerificationProgressWindow::kVerifyingCaption =
    QStringLiteral("Verificando pendências da declaração");
const QString VerificationProgressWindow::kCalculatingCaption =
    QStringLiteral("Executando cálculos e transportes");

VerificationProgressWindow::VerificationProgressWindow(const QString& caption, Task task, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , task_(std::move(task)) {
    setObjectName(QStringLiteral("frmProgressoVerificacao"));
    setWindowModality(Qt::ApplicationModal);

    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("ProEscala"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    frame_ = new QGroupBox(caption);
    frame_->setObjectName(QStringLiteral("FraAvisos"));
    auto* inside = new QVBoxLayout(frame_);
    inside->setContentsMargins(16, 24, 16, 24);
    inside->addStretch();
    inside->addWidget(bar_);
    inside->addStretch();

    // Without a title bar, a raised border keeps the window apart from what lies behind it.
    auto* border = new QFrame;
    border->setFrameShape(QFrame::Panel);
    border->setFrameShadow(QFrame::Raised);
    border->setLineWidth(2);
    auto* borderLayout = new QVBoxLayout(border);
    borderLayout->setContentsMargins(12, 12, 12, 12);
    borderLayout->addWidget(frame_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(border);
    setFixedSize(scaledSize(*this));
}

void VerificationProgressWindow::run() {
    QTimer::singleShot(kStartDelayMs, this, &VerificationProgressWindow::runTask);
    exec();
    if (failure_)
        std::rethrow_exception(failure_);
}

void VerificationProgressWindow::runTask() {
    {
        WaitCursor wait;
        CalculationDriver::Progress progress;
        progress.caption = [this](const QString& caption) { setCaption(caption); };
        progress.value = [this](int value) { setValue(value); };
        try {
            task_(progress);
        } catch (...) {
            // Thrown again by run(), outside the window's event loop.
            failure_ = std::current_exception();
        }
    }
    finished_ = true;
    accept();
}

// The run lets the window repaint whenever it shows something new; the user's input waits.
void VerificationProgressWindow::setCaption(const QString& caption) {
    frame_->setTitle(caption);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void VerificationProgressWindow::setValue(int value) {
    if (bar_->value() == value)
        return;
    bar_->setValue(value);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Esc does not stop a verification: the window closes when the run is over.
void VerificationProgressWindow::reject() {
    if (finished_)
        QDialog::reject();
}

void VerificationProgressWindow::closeEvent(QCloseEvent* event) {
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace vora
