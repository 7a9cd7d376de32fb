#include "SelectionTreePopup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace vora {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPanelHeight = 320;
constexpr int kPanelMinimumWidth = 480;

// Rows as tall as their text wrapped at the width the panel leaves them.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView* tree)
        : QStyledItemDelegate(tree)
        , tree_(tree) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        int depth = 0;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++depth;
        QStyleOptionViewItem wrapped = option;
        wrapped.rect = QRect(0, 0, tree_->viewport()->width() - tree_->indentation() * (depth + 1), 1);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeView* tree_;
};

} // namespace

SelectionTreePopup::SelectionTreePopup(const QList<SelectionTreeNode>& nodes, QWidget* parent)
    : QTreeWidget(parent) {
    setWindowFlags(Qt::Popup);
    setHeaderHidden(true);
    setColumnCount(1);
    // Long activity descriptions wrap within the panel's width.
    setItemDelegate(new WrappingDelegate(this));
    setWordWrap(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    addNodes(nullptr, nodes);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit nodeClicked(item->data(0, kKeyRole).toString(), item->text(0));
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        emit nodeChosen(item->data(0, kKeyRole).toString(), item->text(0));
    });
}

void SelectionTreePopup::addNodes(QTreeWidgetItem* parent, const QList<SelectionTreeNode>& nodes) {
    for (const SelectionTreeNode& node : nodes) {
        auto* item =
            parent ? new QTreeWidgetItem(parent, {node.text}) : new QTreeWidgetItem(this, {node.text});
        item->setData(0, kKeyRole, node.key);
        item->setToolTip(0, node.text);
        addNodes(item, node.children);
    }
}

void SelectionTreePopup::showBelow(QWidget* anchor) {
    const QPoint corner = anchor->mapToGlobal(QPoint(0, anchor->height()));
    int width = kPanelMinimumWidth;
    if (const QScreen* screen = anchor->screen())
        width = qMax(kPanelMinimumWidth, screen->availableGeometry().right() - corner.x() - 16);
    if (QWidget* top = anchor->window())
        width = qMin(width, qMax(kPanelMinimumWidth, top->geometry().right() - corner.x() - 8));
    setGeometry(corner.x(), corner.y(), width, kPanelHeight);
    show();
    setFocus(Qt::PopupFocusReason);
    if (!currentItem() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

QTreeWidgetItem* SelectionTreePopup::findItem(const QString& textPrefix) const {
    const QList<QTreeWidgetItem*> found =
        findItems(textPrefix, Qt::MatchStartsWith | Qt::MatchRecursive | Qt::MatchCaseSensitive);
    return found.isEmpty() ? nullptr : found.constFirst();
}

// The rows wrap again at the new width.
void SelectionTreePopup::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    scheduleDelayedItemsLayout();
}

QList<QTreeWidgetItem*> SelectionTreePopup::allItems() {
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        items.append(*it);
    return items;
}

void SelectionTreePopup::keyboardSearch(const QString& search) {
    const QList<QTreeWidgetItem*> items = allItems();
    QStringList texts;
    texts.reserve(items.size());
    for (const QTreeWidgetItem* item : items)
        texts.append(item->text(0));
    const int found = typeAhead_.find(search, texts);
    if (found < 0)
        return;
    QTreeWidgetItem* item = items.at(found);
    for (QTreeWidgetItem* group = item->parent(); group; group = group->parent())
        group->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void SelectionTreePopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QTreeWidgetItem* item = currentItem())
            emit nodeChosen(item->data(0, kKeyRole).toString(), item->text(0));
        return;
    default:
        QTreeWidget::keyPressEvent(event);
    }
}

} // namespace vora
