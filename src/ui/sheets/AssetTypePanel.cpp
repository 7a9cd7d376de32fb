/*
 * A popup frame that holds a two-level tree of asset types. build fills it from nodes, popUpUnder
 * places it below a widget, and the signals report the choice. A single click emits chosen for any
 * item as the user browses. A double click or Enter on an item with no children that is not a
 * class also hides the panel and emits finished.
 */
#include "AssetTypePanel.h"

#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vora {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPanelHeight = 260;

} // namespace

AssetTypePanel::AssetTypePanel(QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("fraTipoBem"));
    setFrameShape(QFrame::Box);
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("trvTipoBem"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::PreventContextMenu);
    tree_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit chosen(nodeOf(item)); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &AssetTypePanel::chooseAndClose);
}

bool AssetTypePanel::isBuilt() const {
    // Built means there is at least one top-level item, so a panel built from an empty list still
    // counts as not built.
    return tree_->topLevelItemCount() > 0;
}

void AssetTypePanel::build(const QList<AssetTypeNode>& nodes) {
    tree_->clear();
    for (const AssetTypeNode& node : nodes) {
        auto* item = new QTreeWidgetItem(tree_, {node.text});
        item->setData(0, kKeyRole, node.key);
        // Only two levels are made; children of a child are not added.
        for (const AssetTypeNode& child : node.children) {
            auto* leaf = new QTreeWidgetItem(item, {child.text});
            leaf->setData(0, kKeyRole, child.key);
        }
    }
}

void AssetTypePanel::clear() {
    tree_->clear();
}

void AssetTypePanel::popUpUnder(QWidget* anchor, int width) {
    resize(width, kPanelHeight);
    // The top-left corner goes to the anchor's bottom-left, in screen coordinates, since the panel
    // is a top-level popup.
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    tree_->setFocus(Qt::PopupFocusReason);
}

AssetTypeNode AssetTypePanel::nodeOf(const QTreeWidgetItem* item) {
    AssetTypeNode node;
    if (item) {
        node.key = item->data(0, kKeyRole).toString();
        node.text = item->text(0);
    }
    return node;
}

void AssetTypePanel::chooseAndClose(QTreeWidgetItem* item) {
    // Items with children and class nodes are ignored, so only selectable types close the panel.
    if (!item || item->childCount() > 0 || nodeOf(item).isClass())
        return;
    emit chosen(nodeOf(item));
    hide();
    emit finished();
}

bool AssetTypePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseAndClose(tree_->currentItem());
            // The key is consumed so that the tree does not also handle Enter.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vora
