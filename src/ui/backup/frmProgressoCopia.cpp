#include "frmProgressoCopia.h"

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

namespace {

QLabel* dataBox(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMargin(3);
    label->setTextFormat(Qt::PlainText);
    return label;
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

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
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    companyName_ = dataBox(QStringLiteral("lblNome"));
    cnpj_ = dataBox(QStringLiteral("lblCNPJ"));
    year_ = dataBox(QStringLiteral("lblAno"));
    type_ = dataBox(QStringLiteral("lblTipo"));
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("ProEscala"));
    bar_->setRange(0, 99);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Nome Empresarial")), 0, 0, 1, 3);
    grid->addWidget(companyName_, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("CNPJ")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ano-calendário")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tipo")), 2, 2);
    grid->addWidget(cnpj_, 3, 0);
    grid->addWidget(year_, 3, 1);
    grid->addWidget(type_, 3, 2);
    grid->addWidget(bar_, 4, 0, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);

    frame_ = new QGroupBox(backup ? kBackupCaption : kRestoreCaption);
    frame_->setObjectName(QStringLiteral("fraCopia"));
    frame_->setLayout(grid);

    cancel_ = new QPushButton(QStringLiteral("&Cancelar"));
    cancel_->setObjectName(QStringLiteral("cmdCancelar"));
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
    QTimer::singleShot(kStartDelayMs, this, &frmProgressoCopia::runTask);
    exec();
    if (failure_)
        std::rethrow_exception(failure_);
}

void frmProgressoCopia::runTask() {
    {
        WaitCursor wait;
        try {
            task_(*this);
        } catch (...) {
            // Thrown again by run(), outside the window's event loop.
            failure_ = std::current_exception();
        }
    }
    finished_ = true;
    accept();
}

void frmProgressoCopia::showDeclaration(const DeclarationIdentification& declaration) {
    companyName_->setText(declaration.companyName);
    cnpj_->setText(declaration.cnpj);
    year_->setText(declaration.year);
    type_->setText(declaration.type);
    bar_->setValue(0);
    letWindowRepaint();
}

void frmProgressoCopia::setStep(int step) {
    if (bar_->value() == step)
        return;
    bar_->setValue(step);
    letWindowRepaint();
}

// The user's input runs here, so that a press on Cancelar is seen between two tables.
bool frmProgressoCopia::takeCancelRequest() {
    QApplication::processEvents();
    return std::exchange(cancelRequested_, false);
}

void frmProgressoCopia::requestCancel() {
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
    event->ignore();
}

} // namespace vora
