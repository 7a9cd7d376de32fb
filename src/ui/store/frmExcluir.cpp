#include "frmExcluir.h"

#include "DeclarationListView.h"
#include "frmConfirmaExclusao.h"
#include "shell/DefaultButtons.h"
#include "shell/Session.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vora {

const QString frmExcluir::kYearCaption = QStringLiteral("Ano-  calendário");

frmExcluir::frmExcluir(Session& session, DialogRunner runner, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , runner_(std::move(runner)) {
    setObjectName(QStringLiteral("frmExcluir"));
    setWindowTitle(QStringLiteral("Excluir Declaração"));
    setWindowModality(Qt::WindowModal);

    list_ = new DeclarationListView;
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setYearCaption(kYearCaption);

    auto* caption = new QLabel(QStringLiteral("Selecionar as declarações a serem excluídas:"));
    caption->setBuddy(list_);

    auto* buttons = new QDialogButtonBox;
    ok_ = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    cancel_ = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("cmdCancelar"));
    all_ = buttons->addButton(QStringLiteral("Todas"), QDialogButtonBox::ActionRole);
    all_->setObjectName(QStringLiteral("cmdTodas"));
    all_->setAutoDefault(false);
    QPushButton* help = buttons->addButton(QStringLiteral("Ajuda"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("cmdAjuda"));
    help->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &frmExcluir::accept);
    connect(cancel_, &QPushButton::clicked, this, &frmExcluir::reject);
    connect(all_, &QPushButton::clicked, this, &frmExcluir::toggleAll);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &frmExcluir::helpRequested);
    bindHelpKey(*this, help);
    connect(list_, &DeclarationListView::selectionChanged, this, &frmExcluir::updateButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(860, 320);
    fillList();
    list_->setFocus();
}

void frmExcluir::fillList() {
    list_->fill(listableDeclarations(session_.database()), session_.years());
    list_->clearSelection();
    updateButtons();
}

// Todas selects every visible line, or clears the selection when every one is selected already.
void frmExcluir::toggleAll() {
    if (list_->isEverySelected())
        list_->clearSelection();
    else
        list_->selectAll();
}

// Ok only while a line is selected; Enter presses Ok then, Cancelar otherwise.
void frmExcluir::updateButtons() {
    enableOkWhile(list_->selectedCount() > 0, ok_, cancel_);
}

void frmExcluir::accept() {
    const QList<ListedDeclaration> selected = list_->selectedDeclarations();
    if (selected.isEmpty())
        return;
    frmConfirmaExclusao confirmation(session_, selected, this);
    runner_(confirmation);
    deleted_.append(confirmation.deletedKeys());
    try {
        fillList();
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        return;
    }
    if (list_->declarationCount() == 0)
        QDialog::accept();
}

} // namespace vora
