/*
 * Shows the listable declarations from the session's database in a multi-select list and, on Ok,
 * passes the selected ones, in the order SelectionOrder recorded, to a frmConfirmaGerar dialog run
 * through run_. After each confirmation the selection is cleared and the buttons updated, so the
 * same window serves another batch until Cancelar. updateButtons follows the list's
 * selectionChanged signal and is also called directly after filling and after confirming, so Ok is
 * enabled only while a line is selected. chooseDeclaration preselects a line by key, and
 * deliverOnly does the same and goes straight to the confirmation.
 */
#include "frmGerar_Decla.h"

#include "SelectionOrder.h"
#include "frmConfirmaGerar.h"
#include "shell/DefaultButtons.h"
#include "shell/HelpTopics.h"
#include "shell/Session.h"
#include "store/DeclarationListView.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vora {

const QString frmGerar_Decla::kYearCaption = QStringLiteral("Ano-  calendário");

frmGerar_Decla::frmGerar_Decla(Session& session, DialogRunner run, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , run_(std::move(run)) {
    setObjectName(QStringLiteral("frmGerar_Decla"));
    setWindowTitle(QStringLiteral("Gravar Declaração para Entrega à ZEL"));
    setModal(true);

    list_ = new DeclarationListView;
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setYearCaption(kYearCaption);
    // order_ watches the list's inner view, so it must be made after list_ and before the user
    // selects anything; selectedInOrder reads its rows from it.
    order_ = new SelectionOrder(list_->view());

    auto* caption = new QLabel(QStringLiteral("&Selecionar as declarações a serem gravadas:"));
    caption->setBuddy(list_);

    auto* buttons = new QDialogButtonBox;
    const ChoiceButtons choice = addChoiceButtons(*buttons);
    ok_ = choice.ok;
    cancel_ = choice.cancel;
    all_ = choice.all;
    connect(ok_, &QPushButton::clicked, this, &frmGerar_Decla::accept);
    connect(cancel_, &QPushButton::clicked, this, &frmGerar_Decla::reject);
    connect(all_, &QPushButton::clicked, this, &frmGerar_Decla::toggleAll);
    connect(choice.help, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopics::kDelivery); });
    bindHelpKey(*this, choice.help);
    connect(list_, &DeclarationListView::selectionChanged, this, &frmGerar_Decla::updateButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(860, 320);

    // The list is filled and then cleared, so the dialog opens with nothing chosen; updateButtons
    // is then called directly so Ok starts disabled to match.
    list_->fill(listableDeclarations(session_.database()), session_.years());
    list_->clearSelection();
    updateButtons();
    list_->setFocus();
}

QList<ListedDeclaration> frmGerar_Decla::selectedInOrder() const {
    QList<ListedDeclaration> selected;
    // Each row index from order_ is looked up in list_, so the result follows the order of the
    // user's clicks rather than the order of the lines.
    for (const int row : order_->rows())
        selected.append(list_->declarationAt(row));
    return selected;
}

// Todas clears a selection of two or more lines; otherwise it selects every visible line.
void frmGerar_Decla::toggleAll() {
    if (list_->selectedCount() >= 2)
        list_->clearSelection();
    else
        list_->selectAll();
    list_->setFocus();
}

// Ok only while a line is selected; Enter presses Ok then, Cancelar otherwise.
void frmGerar_Decla::updateButtons() {
    enableOkWhile(list_->selectedCount() > 0, ok_, cancel_);
}

void frmGerar_Decla::accept() {
    // accept never calls QDialog::accept, so Ok never closes the window; this guard also stops
    // Enter or a call from code from confirming an empty selection.
    if (list_->selectedCount() == 0)
        return;
    confirmSelected();
}

void frmGerar_Decla::chooseDeclaration(int declarationKey) {
    list_->selectKeys({declarationKey});
}

void frmGerar_Decla::deliverOnly(int declarationKey) {
    chooseDeclaration(declarationKey);
    // chooseDeclaration selects nothing for a key that is not listed, and this check then keeps
    // confirmSelected from running on an empty list.
    if (list_->selectedCount() == 0)
        return;
    confirmSelected();
}

void frmGerar_Decla::confirmSelected() {
    // The confirmation gets the same runner, so its own dialogs run the same way; it lives on the
    // stack and is gone once run_ returns.
    frmConfirmaGerar confirmation(session_, selectedInOrder(), run_, this);
    connect(&confirmation, &frmConfirmaGerar::helpRequested, this, &frmGerar_Decla::helpRequested);
    run_(confirmation);
    // The selection is cleared after every confirmation, whatever its outcome, ready for a further
    // batch.
    list_->clearSelection();
    updateButtons();
}

} // namespace vora
