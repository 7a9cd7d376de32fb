#include "calc/CellGrid.h"

#include <algorithm>

namespace vora {

namespace {

const QString kNoText;

} // namespace

CellGrid::CellGrid(QObject* parent)
    : QObject(parent) {}

void CellGrid::reset(int rows, int columns) {
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    texts_ = QList<QString>(qsizetype(rows_) * columns_);
    changedInBatch_ = false;
    emit gridReset();
}

const QString& CellGrid::text(int row, int column) const {
    if (!contains(row, column))
        return kNoText;
    return texts_.at(qsizetype(row) * columns_ + column);
}

void CellGrid::setText(int row, int column, const QString& text) {
    if (!contains(row, column))
        return;
    QString& cell = texts_[qsizetype(row) * columns_ + column];
    if (cell == text)
        return;
    cell = text;
    if (batchDepth_ > 0)
        changedInBatch_ = true;
    else
        emit cellChanged(row, column);
}

void CellGrid::beginChanges() {
    ++batchDepth_;
}

void CellGrid::endChanges() {
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    if (changedInBatch_) {
        changedInBatch_ = false;
        emit cellsChanged();
    }
}

} // namespace vora
