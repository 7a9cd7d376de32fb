#include "SelectionTreePopup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>

namespace vora {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPanelHeight = 320;
constexpr int kPanelMinimumWidth = 480;

} // namespace

SelectionTreePopup::SelectionTreePopup(const QList<SelectionTreeNode>& nodes, QWidget* parent)
    : QTreeWidget(parent) {
    setWindowFlags(Qt::Popup);
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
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
