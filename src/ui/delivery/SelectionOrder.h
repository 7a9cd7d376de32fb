#pragma once

#include <QList>
#include <QObject>

class QAbstractItemView;
class QItemSelection;

namespace vora {

// The rows a list view has selected, in the order the user selected them (a list acts on its
// lines in that order). Rows selected together, as by "select all", come in list order.
class SelectionOrder : public QObject {
    Q_OBJECT

public:
    explicit SelectionOrder(QAbstractItemView* view);

    // The selected rows, first selected first.
    QList<int> rows() const;

private:
    void record(const QItemSelection& selected, const QItemSelection& deselected);

    QAbstractItemView* view_;
    QList<int> rows_;
};

} // namespace vora
