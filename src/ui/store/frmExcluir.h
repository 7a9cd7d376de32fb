#pragma once

#include "shell/DialogRunner.h"

#include <QDialog>

class QPushButton;

namespace vora {

class DeclarationListView;
class Session;

// "Excluir Declaração": the listable declarations, several of which the user selects and
// deletes, each confirmed in its turn. The dialog stays open for a further selection while
// declarations are left.
class frmExcluir : public QDialog {
    Q_OBJECT

public:
    static const QString kYearCaption; // "Ano-  calendário"

    // The runner runs the confirmation dialog.
    frmExcluir(Session& session, DialogRunner runner = execDialog, QWidget* parent = nullptr);

    DeclarationListView* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* allButton() const { return all_; }
    // The declarations deleted while the dialog was open.
    const QList<int>& deletedKeys() const { return deleted_; }

    // Ok: confirms and deletes the selected declarations.
    void accept() override;

signals:
    void helpRequested();

private:
    void fillList();
    void toggleAll();
    void updateButtons();

    Session& session_;
    DialogRunner runner_;
    DeclarationListView* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* all_ = nullptr;
    QList<int> deleted_;
};

} // namespace vora
