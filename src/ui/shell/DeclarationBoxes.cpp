#include "shell/DeclarationBoxes.h"

#include "store/DeclarationIdentification.h"

#include <QGridLayout>
#include <QLabel>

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

} // namespace

DeclarationBoxes::DeclarationBoxes(QWidget* parent)
    : QWidget(parent)
    , companyName_(dataBox(QStringLiteral("lblNome")))
    , cnpj_(dataBox(QStringLiteral("lblCNPJ")))
    , year_(dataBox(QStringLiteral("lblAno")))
    , type_(dataBox(QStringLiteral("lblTipo"))) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Nome Empresarial")), 0, 0, 1, 3);
    grid->addWidget(companyName_, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("CNPJ")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ano-calendário")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tipo")), 2, 2);
    grid->addWidget(cnpj_, 3, 0);
    grid->addWidget(year_, 3, 1);
    grid->addWidget(type_, 3, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
}

void DeclarationBoxes::showDeclaration(const DeclarationIdentification& declaration) {
    companyName_->setText(declaration.companyName);
    cnpj_->setText(declaration.cnpj);
    year_->setText(declaration.year);
    type_->setText(declaration.type);
}

} // namespace vora
