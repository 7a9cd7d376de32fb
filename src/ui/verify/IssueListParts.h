#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace vora {

// The pieces the lists of pending issues share, the verification's and the import's.

// A sunken, centred, bold box of the heading (CNPJ, year, type, counters).
QLabel* headingBox(const QString& name, const QString& text = {});
// A line of the legend, as plain text.
QLabel* legendLine(const QString& text, const QString& name, bool bold = false);
// A read-only cell.
QTableWidgetItem* issueCell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A table of whole rows, one chosen at a time, whose texts wrap: every row is at least two
// lines high, the last column takes the width left and the "Definição" column fits its caption.
void setUpIssueTable(QTableWidget& table, int kindColumn);

} // namespace vora
