#include "frmAbrir.h"

#include "DeclarationListView.h"
#include "shell/DefaultButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vora {

frmAbrir::frmAbrir(const QList<ListedDeclaration>& declarations, const DeclarationYears& years,
                   QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbrir"));
    setWindowTitle(QStringLiteral("Abrir Declaração"));
    setWindowModality(Qt::WindowModal);

    list_ = new DeclarationListView;
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->fill(declarations, years);

    auto* caption = new QLabel(QStringLiteral("Selecionar a declaração a ser aberta:"));
    caption->setBuddy(list_);

    auto* buttons = new QDialogButtonBox;
    ok_ = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    ok_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    QPushButton* help = buttons->addButton(QStringLiteral("Ajuda"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("cmdAjuda"));
    help->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmAbrir::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmAbrir::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &frmAbrir::helpRequested);
    bindHelpKey(*this, help);
    connect(list_, &DeclarationListView::lineDoubleClicked, this, &frmAbrir::accept);
    connect(list_, &DeclarationListView::currentChanged, this, &frmAbrir::updateOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(860, 320);
    updateOk();
    list_->setFocus();
}

void frmAbrir::accept() {
    const ListedDeclaration* chosen = list_->currentDeclaration();
    if (!chosen)
        return;
    chosenKey_ = chosen->key;
    QDialog::accept();
}

void frmAbrir::updateOk() {
    ok_->setEnabled(list_->currentDeclaration() != nullptr);
}

} // namespace vora
