#include "frmConfirmaExclusao.h"

#include "shell/Session.h"
#include "store/DeclarationRegistry.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

namespace {

constexpr int kBarSteps = 10; // steps of each half of the bar

QLabel* valueLabel() {
    auto* label = new QLabel;
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

const QString frmConfirmaExclusao::kFrameCaption = QStringLiteral("Excluir declaração");
const QString frmConfirmaExclusao::kDeletingCaption = QStringLiteral("Excluindo declaração");
const QString frmConfirmaExclusao::kFirstQuestion = QStringLiteral("Confirma exclusão?");
const QString frmConfirmaExclusao::kNextQuestion = QStringLiteral("Confirma exclusão ?");

frmConfirmaExclusao::frmConfirmaExclusao(Session& session, const QList<ListedDeclaration>& selected,
                                         QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , selected_(selected) {
    setObjectName(QStringLiteral("frmConfirmaExclusao"));
    setWindowTitle(session.messages().title());
    setWindowModality(Qt::WindowModal);

    name_ = valueLabel();
    name_->setObjectName(QStringLiteral("lblNome"));
    name_->setWordWrap(true);
    cnpj_ = valueLabel();
    cnpj_->setObjectName(QStringLiteral("lblCNPJ"));
    year_ = valueLabel();
    year_->setObjectName(QStringLiteral("lblAno"));
    type_ = valueLabel();
    type_->setObjectName(QStringLiteral("lblTipo"));
    question_ = new QLabel(kFirstQuestion);
    question_->setObjectName(QStringLiteral("lblPergunta"));
    question_->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("ProEscala"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    // The bar's place stays while it is hidden, so the dialog keeps its size.
    QSizePolicy keepPlace = bar_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    bar_->setSizePolicy(keepPlace);
    bar_->hide();

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nome Empresarial:"), name_);
    fields->addRow(QStringLiteral("CNPJ:"), cnpj_);
    fields->addRow(QStringLiteral("Ano - calendário:"), year_);
    fields->addRow(QStringLiteral("Tipo:"), type_);

    frame_ = new QGroupBox(kFrameCaption);
    frame_->setObjectName(QStringLiteral("fraExcluir"));
    auto* inside = new QVBoxLayout(frame_);
    inside->addLayout(fields);
    inside->addSpacing(6);
    inside->addWidget(question_);
    inside->addWidget(bar_);

    auto* row = new QHBoxLayout;
    row->addStretch();
    const bool several = selected_.size() > 1;
    auto addButton = [&](const QString& caption, const char* name, void (frmConfirmaExclusao::*answer)()) {
        auto* button = new QPushButton(caption);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, answer);
        row->addWidget(button);
        buttons_.append(button);
        return button;
    };
    addButton(QStringLiteral("&Sim"), "cmdSim", &frmConfirmaExclusao::answerYes)->setDefault(true);
    addButton(QStringLiteral("&Não"), "cmdNao", &frmConfirmaExclusao::answerNo);
    if (several) {
        addButton(QStringLiteral("&Todas"), "cmdTodas", &frmConfirmaExclusao::answerAll);
        addButton(QStringLiteral("&Cancelar"), "cmdCancelar", &frmConfirmaExclusao::reject);
    }
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    layout->addLayout(row);
    setMinimumWidth(440);
    if (!selected_.isEmpty())
        showDeclaration(0);
}

void frmConfirmaExclusao::showDeclaration(int index) {
    shown_ = index;
    const ListedDeclaration& declaration = selected_.at(index);
    name_->setText(declaration.name.trimmed());
    cnpj_->setText(declaration.maskedCnpj());
    year_->setText(declaration.year(session_.years()));
    type_->setText(declaration.typeName());
}

void frmConfirmaExclusao::answerYes() {
    if (!deleteShown())
        return;
    question_->setText(kNextQuestion);
    showNextOrClose();
}

void frmConfirmaExclusao::answerNo() {
    showNextOrClose();
}

void frmConfirmaExclusao::answerAll() {
    for (int index = shown_; index < selected_.size(); ++index) {
        showDeclaration(index);
        if (!deleteShown())
            return;
    }
    accept();
}

void frmConfirmaExclusao::showNextOrClose() {
    if (shown_ + 1 < selected_.size())
        showDeclaration(shown_ + 1);
    else
        accept();
}

// Deletes the declaration on show while the bar runs. False when the deletion failed and the
// user gave it up; the dialog has then closed.
bool frmConfirmaExclusao::deleteShown() {
    busy_ = true;
    setButtonsEnabled(false);
    frame_->setTitle(kDeletingCaption);
    const QString question = question_->text();
    question_->setText(QStringLiteral("Aguarde..."));
    bar_->setValue(0);
    bar_->show();
    runBar(1, 50);
    const bool deleted = deleteReported(selected_.at(shown_).key);
    if (deleted)
        runBar(51, 100);
    bar_->hide();
    frame_->setTitle(kFrameCaption);
    question_->setText(question);
    setButtonsEnabled(true);
    busy_ = false;
    if (!deleted) {
        failed_ = true;
        QDialog::reject();
    }
    return deleted;
}

bool frmConfirmaExclusao::deleteReported(int key) {
    if (!session_.errors().runRetrying([&] { DeclarationRegistry(session_).deleteDeclaration(key); }))
        return false;
    deleted_.append(key);
    return true;
}

void frmConfirmaExclusao::runBar(int from, int to) {
    const int step = qMax(1, (to - from + 1) / kBarSteps);
    for (int value = from; value <= to; value += step) {
        bar_->setValue(qMin(value + step - 1, to));
        if (halfPause_ > 0)
            pause(halfPause_ / kBarSteps);
    }
}

void frmConfirmaExclusao::setButtonsEnabled(bool enabled) {
    for (QPushButton* button : buttons_)
        button->setEnabled(enabled);
}

void frmConfirmaExclusao::reject() {
    if (!busy_)
        QDialog::reject();
}

void frmConfirmaExclusao::closeEvent(QCloseEvent* event) {
    if (busy_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace vora
