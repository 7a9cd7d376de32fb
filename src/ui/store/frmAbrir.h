#pragma once

#include "store/DeclarationList.h"

#include <QDialog>

class QPushButton;

namespace vora {

class DeclarationListView;
struct DeclarationYears;

// "Abrir Declaração": the listable declarations, of which the user opens one with Ok, Enter
// or a double-click on its line. The first visible line is the current one until the user
// moves, and again when the filter hides the current one.
class frmAbrir : public QDialog {
    Q_OBJECT

public:
    frmAbrir(const QList<ListedDeclaration>& declarations, const DeclarationYears& years,
             QWidget* parent = nullptr);

    DeclarationListView* list() const { return list_; }
    // The declaration chosen with Ok; 0 until then.
    int chosenKey() const { return chosenKey_; }

    void accept() override;

signals:
    void helpRequested();

private:
    void updateOk();

    DeclarationListView* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    int chosenKey_ = 0;
};

} // namespace vora
