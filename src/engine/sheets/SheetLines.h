#pragma once

#include "sheets/LineDefinition.h"

#include <QList>
#include <QMap>

namespace vora {

// The line table of a loaded sheet with the indexes derived from it. A position is the line's
// place in the table, from 0, which is also its row in the sheet's cell grid. Every index
// lists positions in line order; an index without members is empty.
class SheetLines {
public:
    // Appends a line and files its position under the indexes of its kind (value group 1)
    // and, when its item is not 0, under its item.
    void append(const LineDefinition& line);
    void clear();

    const QList<LineDefinition>& lines() const { return lines_; }
    int size() const { return int(lines_.size()); }
    bool isEmpty() const { return lines_.isEmpty(); }
    const LineDefinition& at(int position) const { return lines_.at(position); }

    const QList<int>& inputLines() const { return inputLines_; }             // kind 1
    const QList<int>& protectedLines() const { return protectedLines_; }     // kinds 2, 5, 6, 7
    const QList<int>& overridableLines() const { return overridableLines_; } // kinds 3, 4
    const QList<int>& formulaOnlyLines() const { return formulaOnlyLines_; } // kind 2
    const QList<int>& transportLines() const { return transportLines_; }     // kinds 4, 7
    const QList<int>& formulaLines() const { return formulaLines_; }         // kinds 2, 3

    // Item number to position, for every line whose item is not 0.
    const QMap<int, int>& itemMap() const { return itemMap_; }
    // Position of the line of an item; -1 when no line has it.
    int positionOfItem(int item) const { return itemMap_.value(item, -1); }

private:
    QList<LineDefinition> lines_;
    QList<int> inputLines_;
    QList<int> protectedLines_;
    QList<int> overridableLines_;
    QList<int> formulaOnlyLines_;
    QList<int> transportLines_;
    QList<int> formulaLines_;
    QMap<int, int> itemMap_;
};

} // namespace vora
