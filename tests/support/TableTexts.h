#pragma once

#include <QStringList>
#include <QTableWidget>

namespace vora::test {

// The texts of a row of a list, left to right.
inline QStringList rowTexts(const QTableWidget& list, int row) {
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts.append(list.item(row, column)->text());
    return texts;
}

} // namespace vora::test
