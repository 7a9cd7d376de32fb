/*
 * Keeps, for a list view, the order in which its rows were selected. record listens to the
 * selection model and keeps order_ as rows of the source model: deselected rows are dropped, and
 * newly selected ones are appended once each. rows() maps that order back to view rows, keeps only
 * those still selected, and appends any other selected row in view order. Resetting, inserting or
 * removing source rows clears the order, because the recorded row numbers would no longer point at
 * the same data.
 */
#include "SelectionOrder.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <QSet>
#include <algorithm>

namespace vora {

SelectionOrder::SelectionOrder(QAbstractItemView* view)
    : QObject(view)
    , view_(view)
    , proxy_(qobject_cast<const QAbstractProxyModel*>(view->model()))
    , source_(proxy_ ? proxy_->sourceModel() : view->model()) {
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SelectionOrder::record);
    // Rows filled anew forget the order of the rows they replace.
    const auto forget = [this] { order_.clear(); };
    connect(source_, &QAbstractItemModel::modelReset, this, forget);
    connect(source_, &QAbstractItemModel::rowsInserted, this, forget);
    connect(source_, &QAbstractItemModel::rowsRemoved, this, forget);
}

void SelectionOrder::record(const QItemSelection& selected, const QItemSelection& deselected) {
    const QList<int> deselectedRows = sourceRowsOf(deselected);
    const QSet<int> gone(deselectedRows.cbegin(), deselectedRows.cend());
    // Deselections are applied before selections, so a row deselected and selected again in one
    // change moves to the end of the order.
    order_.removeIf([&gone](int row) { return gone.contains(row); });
    QSet<int> recorded(order_.cbegin(), order_.cend());
    // sourceRowsOf returns rows in view order, so view rows 2 to 5 selected at once by Shift-click
    // are appended as 2, 3, 4, 5.
    for (const int row : sourceRowsOf(selected)) {
        if (!recorded.contains(row)) {
            order_.append(row);
            recorded.insert(row);
        }
    }
}

QList<int> SelectionOrder::rows() const {
    const QItemSelectionModel* selection = view_->selectionModel();
    QList<int> rows;
    QSet<int> listed;
    for (const int sourceRow : order_) {
        // -1 when the filter now hides the row; such a row is skipped.
        const int row = viewRowOf(sourceRow);
        if (row >= 0 && selection->isRowSelected(row, view_->rootIndex())) {
            rows.append(row);
            listed.insert(row);
        }
    }
    // A row whose selection came unannounced goes after those the user chose in order.
    QModelIndexList unannounced = selection->selectedRows();
    // QModelIndex compares by row first, so the unrecorded rows follow in view order.
    std::sort(unannounced.begin(), unannounced.end());
    for (const QModelIndex& index : std::as_const(unannounced)) {
        if (!listed.contains(index.row()))
            rows.append(index.row());
    }
    return rows;
}

QList<int> SelectionOrder::sourceRowsOf(const QItemSelection& selection) const {
    QList<int> viewRows;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            viewRows.append(row);
    }
    std::sort(viewRows.begin(), viewRows.end());
    // A row covered by several ranges, one per column block for instance, is counted once.
    viewRows.erase(std::unique(viewRows.begin(), viewRows.end()), viewRows.end());
    QList<int> sourceRows;
    sourceRows.reserve(viewRows.size());
    for (const int row : std::as_const(viewRows))
        sourceRows.append(sourceRowOf(row));
    return sourceRows;
}

int SelectionOrder::sourceRowOf(int viewRow) const {
    if (!proxy_)
        return viewRow;
    // The index is built under the view's root, the same parent rows() uses to test the selection.
    return proxy_->mapToSource(proxy_->index(viewRow, 0, view_->rootIndex())).row();
}

int SelectionOrder::viewRowOf(int sourceRow) const {
    if (!proxy_)
        return sourceRow;
    // The source index has no parent, so only top-level rows are mapped.
    const QModelIndex row = proxy_->mapFromSource(source_->index(sourceRow, 0));
    return row.isValid() ? row.row() : -1;
}

} // namespace vora
