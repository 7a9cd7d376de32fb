#include "frmCompara.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vora {

namespace {

// The message texts break their lines with "\r\n".
QString displayed(const QString& text) {
    QString shown = text;
    return shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(displayed(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmCompara::frmCompara(const NewDeclarationComparison& comparison, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmCompara"));
    setWindowTitle(QStringLiteral("Nova Declaração"));
    setModal(true);

    auto* top = wrappedLabel(comparison.topText, this);
    top->setObjectName(QStringLiteral("lblMensagemTopo"));
    QFont emphasis = top->font();
    emphasis.setBold(true);
    top->setFont(emphasis);
    auto* cnpj = new QLabel(comparison.cnpjLine, this);
    cnpj->setObjectName(QStringLiteral("lblCNPJ"));

    auto* columns = new QHBoxLayout;
    columns->addWidget(
        createColumn(QStringLiteral("Nova Declaração"), comparison.newHeading, comparison.newLines));
    columns->addWidget(createColumn(QStringLiteral("Declaração Existente"), comparison.existingHeading,
                                    comparison.existingLines));

    auto* bottom = wrappedLabel(comparison.bottomText, this);
    bottom->setObjectName(QStringLiteral("lblMensagemRodape"));

    cmdAbrir = new QPushButton(QStringLiteral("&Abrir"), this);
    cmdAbrir->setObjectName(QStringLiteral("cmdAbrir"));
    cmdMeio = new QPushButton(comparison.middleButton, this);
    cmdMeio->setObjectName(QStringLiteral("cmdMeio"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton* button : {cmdAbrir, cmdMeio, cmdCancelar})
        button->setMinimumWidth(button->sizeHint().width() + 24);
    cmdCancelar->setDefault(true);
    connect(cmdAbrir, &QPushButton::clicked, this, [this] { answerWith(ComparisonAnswer::Open); });
    connect(cmdMeio, &QPushButton::clicked, this, [this] { answerWith(ComparisonAnswer::Middle); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { answerWith(ComparisonAnswer::Cancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAbrir);
    buttons->addWidget(cmdMeio);
    buttons->addWidget(cmdCancelar);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(cnpj);
    layout->addLayout(columns);
    layout->addWidget(bottom);
    layout->addLayout(buttons);
    setMinimumWidth(760);
}

ComparisonAnswer frmCompara::choose(const NewDeclarationComparison& comparison, QWidget* parent) {
    frmCompara dialog(comparison, parent);
    dialog.exec();
    return dialog.answer();
}

QWidget* frmCompara::createColumn(const QString& title, const QString& heading, const QStringList& lines) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    auto* type = new QLabel(heading, box);
    QFont emphasis = type->font();
    emphasis.setBold(true);
    type->setFont(emphasis);
    type->setAlignment(Qt::AlignHCenter);
    layout->addWidget(type);
    auto* rule = new QFrame(box);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    // Leading blanks indent the details under their characteristic, so they must stay.
    auto* list = new QLabel(lines.join(QLatin1Char('\n')), box);
    list->setTextFormat(Qt::PlainText);
    list->setWordWrap(true);
    list->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(list, 1);
    return box;
}

void frmCompara::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window does not follow the height its wrapped lines need at its width by itself.
    resize(width(), std::max(height(), heightForWidth(width())));
}

void frmCompara::answerWith(ComparisonAnswer answer) {
    answer_ = answer;
    if (answer == ComparisonAnswer::Cancel)
        reject();
    else
        accept();
}

} // namespace vora
