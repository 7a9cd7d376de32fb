#pragma once

#include <QList>
#include <QObject>

class QAbstractItemModel;
class QAbstractItemView;
class QAbstractProxyModel;
class QItemSelection;

namespace vora {

// The rows a list view has selected, in the order the user selected them (a list acts on its
// lines in that order). Rows selected together, as by "select all", come in list order. When
// the view shows its rows through a sorting or filtering model, the order is kept for the rows
// behind it, so a sort leaves it as it was, and a row the filter hides leaves it.
class SelectionOrder : public QObject {
    Q_OBJECT

public:
    explicit SelectionOrder(QAbstractItemView* view);

    // The selected rows of the view, first selected first.
    QList<int> rows() const;

private:
    void record(const QItemSelection& selected, const QItemSelection& deselected);
    // The rows of the data behind the view that a selection of the view covers, in view order.
    QList<int> sourceRowsOf(const QItemSelection& selection) const;
    int sourceRowOf(int viewRow) const;
    int viewRowOf(int sourceRow) const;

    QAbstractItemView* view_;
    const QAbstractProxyModel* proxy_ = nullptr; // null when the view shows its data as it is
    QAbstractItemModel* source_;
    QList<int> order_; // rows of the data behind the view
};

} // namespace vora
