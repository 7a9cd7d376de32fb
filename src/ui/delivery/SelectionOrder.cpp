#include "SelectionOrder.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

namespace vora {

namespace {

// The rows a selection covers, in list order.
QList<int> rowsOf(const QItemSelection& selection) {
    QList<int> rows;
    for (const QModelIndex& index : selection.indexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

SelectionOrder::SelectionOrder(QAbstractItemView* view)
    : QObject(view)
    , view_(view) {
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SelectionOrder::record);
    // Lines filled anew forget the order of the lines they replace.
    connect(view->model(), &QAbstractItemModel::modelReset, this, [this] { rows_.clear(); });
    connect(view->model(), &QAbstractItemModel::rowsRemoved, this, [this] { rows_.clear(); });
}

void SelectionOrder::record(const QItemSelection& selected, const QItemSelection& deselected) {
    for (const int row : rowsOf(deselected))
        rows_.removeAll(row);
    for (const int row : rowsOf(selected)) {
        if (!rows_.contains(row))
            rows_.append(row);
    }
}

QList<int> SelectionOrder::rows() const {
    const QItemSelectionModel* selection = view_->selectionModel();
    QList<int> rows;
    for (const int row : rows_) {
        if (selection->isRowSelected(row, view_->rootIndex()))
            rows.append(row);
    }
    // A row whose selection came unannounced goes after those the user chose in order.
    for (const QModelIndex& index : selection->selectedRows()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    return rows;
}

} // namespace vora
