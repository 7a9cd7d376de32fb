#pragma once

#include "shell/DialogRunner.h"
#include "store/DeclarationList.h"

#include <QDialog>

class QPushButton;

namespace vora {

class DeclarationListView;
class SelectionOrder;
class Session;

// "Gravar Declaração para Entrega à ZEL": the listable declarations, several of which the user
// selects and writes for delivery, each checked in its turn by the confirmation dialog. The
// dialog stays open for a further selection until Cancelar.
class frmGerar_Decla : public QDialog {
    Q_OBJECT

public:
    static const QString kYearCaption; // "Ano-  calendário"

    // run: how the confirmation dialog (and the dialogs it opens) run.
    frmGerar_Decla(Session& session, DialogRunner run = execDialog, QWidget* parent = nullptr);

    DeclarationListView* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* allButton() const { return all_; }

    // The selected declarations in the order the user selected them.
    QList<ListedDeclaration> selectedInOrder() const;

    // Ok: the selected declarations are checked and written one by one; then the selection is
    // cleared for a further one.
    void accept() override;

    // Works on one declaration alone, without showing the list: selects its line and runs the
    // confirmation dialog for it. Nothing when the declaration is not listed.
    void deliverOnly(int declarationKey);
    // Starts with a declaration selected (the one on screen), so that Ok works at once; nothing
    // when it is not listed.
    void chooseDeclaration(int declarationKey);

signals:
    void helpRequested(int topic);

private:
    void toggleAll();
    void updateButtons();
    void confirmSelected();

    Session& session_;
    DialogRunner run_;
    DeclarationListView* list_ = nullptr;
    SelectionOrder* order_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* all_ = nullptr;
};

} // namespace vora
