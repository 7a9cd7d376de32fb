#pragma once

#include "sheets/AssetTypeTree.h"

#include <QFrame>

class QTreeWidget;
class QTreeWidgetItem;

namespace vora {

// The drop-down panel of the asset-type tree beside the type code of sheet 05: the classes
// with their types below. Clicking a type chooses it; a double click or Enter on a type also
// closes the panel; Escape or a click elsewhere closes it.
class AssetTypePanel : public QFrame {
    Q_OBJECT

public:
    explicit AssetTypePanel(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    bool isBuilt() const;
    // Fills the tree with the nodes, the classes collapsed.
    void build(const QList<AssetTypeNode>& nodes);
    // Empties the tree; the next opening builds it again.
    void clear();
    // Shows the panel under a widget, as wide as the given width.
    void popUpUnder(QWidget* anchor, int width);

signals:
    // A node was chosen (a click); the window decides whether it is a type.
    void chosen(const vora::AssetTypeNode& node);
    // A type was chosen with a double click or Enter and the panel closed.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static AssetTypeNode nodeOf(const QTreeWidgetItem* item);
    void chooseAndClose(QTreeWidgetItem* item);

    QTreeWidget* tree_ = nullptr;
};

} // namespace vora
