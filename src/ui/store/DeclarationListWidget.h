#pragma once

#include "store/DeclarationList.h"

#include <QTreeWidget>

namespace vora {

struct DeclarationYears;

// The list of declarations that the open and delete dialogs (and the other dialogs that choose
// declarations) show: one line per declaration, with CNPJ, company name, type, year, event and
// event date as the user reads them, in the order the store gives them.
class DeclarationListWidget : public QTreeWidget {
    Q_OBJECT

public:
    static const QString kYearCaption; // "Ano - calendário"

    explicit DeclarationListWidget(QWidget* parent = nullptr);

    // The caption of the fourth column (the delete dialog writes it its own way).
    void setYearCaption(const QString& caption);
    void fill(const QList<ListedDeclaration>& declarations, const DeclarationYears& years);

    const ListedDeclaration& declarationAt(int row) const { return declarations_.at(row); }
    int rowOfKey(int key) const;
    // The declaration of the current line; nullptr when there is none.
    const ListedDeclaration* currentDeclaration() const;
    // The selected declarations in list order.
    QList<ListedDeclaration> selectedDeclarations() const;
    bool isEverySelected() const;
    // Makes the line of a key the current one (and, in a single-selection list, the selected).
    void setCurrentKey(int key);
    void selectKeys(const QList<int>& keys);

private:
    QList<ListedDeclaration> declarations_;
};

} // namespace vora
