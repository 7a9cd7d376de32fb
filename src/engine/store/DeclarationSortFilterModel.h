#pragma once

#include "store/DeclarationFilter.h"

#include <QCollator>
#include <QSortFilterProxyModel>

namespace vora {

class DeclarationTableModel;
struct ListedDeclaration;

// The lines of a declaration table that the user's filter lets through, in the order of the
// column the user sorts by: company names by the Portuguese collation, CNPJs by their digits,
// the other columns by value; lines that sort alike keep the list order. Sorting by column -1
// brings the list order back.
class DeclarationSortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit DeclarationSortFilterModel(DeclarationTableModel* declarations, QObject* parent = nullptr);

    void setFilterText(const QString& text);

    // The declaration of a line of this model.
    const ListedDeclaration& declarationAt(int row) const;
    // The line of a key; -1 when it is not listed or the filter hides it.
    int rowOfKey(int key) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    DeclarationTableModel* declarations_;
    DeclarationFilter filter_;
    QCollator collator_;
};

} // namespace vora
