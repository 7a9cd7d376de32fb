#include "store/DeclarationSortFilterModel.h"

#include "store/DeclarationTableModel.h"

namespace vora {

DeclarationSortFilterModel::DeclarationSortFilterModel(DeclarationTableModel* declarations, QObject* parent)
    : QSortFilterProxyModel(parent)
    , declarations_(declarations)
    , collator_(QLocale(QLocale::Portuguese, QLocale::Brazil)) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(DeclarationTableModel::SortRole);
    setSourceModel(declarations);
}

void DeclarationSortFilterModel::setFilterText(const QString& text) {
    filter_ = DeclarationFilter(text);
    invalidateFilter();
}

const ListedDeclaration& DeclarationSortFilterModel::declarationAt(int row) const {
    return declarations_->declarationAt(mapToSource(index(row, 0)).row());
}

int DeclarationSortFilterModel::rowOfKey(int key) const {
    const int sourceRow = declarations_->rowOfKey(key);
    if (sourceRow < 0)
        return -1;
    const QModelIndex line = mapFromSource(declarations_->index(sourceRow, 0));
    return line.isValid() ? line.row() : -1;
}

bool DeclarationSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return filter_.matches(declarations_->searchKeyAt(sourceRow));
}

bool DeclarationSortFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (left.column() != DeclarationTableModel::NameColumn)
        return QSortFilterProxyModel::lessThan(left, right);
    return collator_.compare(left.data(sortRole()).toString(), right.data(sortRole()).toString()) < 0;
}

} // namespace vora
