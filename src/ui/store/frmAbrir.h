#pragma once

#include "store/DeclarationList.h"

#include <QDialog>

class QPushButton;

namespace vora {

class DeclarationListWidget;
struct DeclarationYears;

// "Abrir Declaração": the listable declarations, of which the user opens one with Ok, Enter
// or a double-click on its line.
class frmAbrir : public QDialog {
    Q_OBJECT

public:
    frmAbrir(const QList<ListedDeclaration>& declarations, const DeclarationYears& years,
             QWidget* parent = nullptr);

    DeclarationListWidget* list() const { return list_; }
    // The declaration chosen with Ok; 0 until then.
    int chosenKey() const { return chosenKey_; }

    void accept() override;

signals:
    void helpRequested();

private:
    void updateOk();

    DeclarationListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    int chosenKey_ = 0;
};

} // namespace vora
