/*
 * Builds widgets and settings shared by the pending-issue lists. Each builder creates its widget
 * without a parent, so the widget belongs to whatever layout or table it is later added to.
 * setUpIssueTable expects the table's columns to exist already, because it styles the kind column
 * and the last column by index.
 */
#include "IssueListParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace vora {

// A panel frame with a sunken shadow, centred text and a 4-pixel margin. The font is copied, made
// bold, and set back so only this label changes.
QLabel* headingBox(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(4);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* legendLine(const QString& text, const QString& name, bool bold) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    // Plain text keeps issue or legend texts from being read as rich text; word wrap lets long
    // legends break inside the dialog's width.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QTableWidgetItem* issueCell(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    // The flags leave out ItemIsEditable, so the cell can be selected but not changed even if edit
    // triggers were turned on.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment);
    return item;
}

void setUpIssueTable(QTableWidget& table, int kindColumn) {
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setTabKeyNavigation(false);
    table.setWordWrap(true);
    table.setTextElideMode(Qt::ElideNone);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.verticalHeader()->hide();
    // Rows are at least two text lines plus 10 pixels high and then grow to fit their wrapped
    // contents.
    table.verticalHeader()->setMinimumSectionSize(2 * table.fontMetrics().lineSpacing() + 10);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QHeaderView* header = table.horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Every column can be resized by hand except the kind column, which is fixed, and the last
    // column, which stretches to fill the width left.
    header->setSectionResizeMode(kindColumn, QHeaderView::Fixed);
    // Uses columnCount, so the table must already have all its columns when this is called.
    header->setSectionResizeMode(table.columnCount() - 1, QHeaderView::Stretch);
    // Sizes the kind column to the width of its caption "Definição" plus 24 pixels.
    table.setColumnWidth(kindColumn, table.fontMetrics().horizontalAdvance(QStringLiteral("Definição")) + 24);
}

} // namespace vora
