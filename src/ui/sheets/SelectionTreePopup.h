#pragma once

#include "sheets/SelectionTreeNode.h"
#include "shell/TypeAhead.h"

#include <QTreeWidget>

namespace vora {

// A selection tree of sheet 02 shown as a drop-down panel below its code field. A click on a
// node reports it; a double-click or Enter reports it as chosen; Escape or a click elsewhere
// closes the panel. What is typed finds a node, closed groups included, without regard to
// accents and case (TypeAhead); a text longer than the panel is wrapped, never cut.
class SelectionTreePopup : public QTreeWidget {
    Q_OBJECT

public:
    SelectionTreePopup(const QList<SelectionTreeNode>& nodes, QWidget* parent);

    // Shows the panel under a widget, as wide as the space to the right of its left edge
    // allows, and gives it the focus.
    void showBelow(QWidget* anchor);
    // The item of the first node whose text begins with a prefix; nullptr when none does.
    QTreeWidgetItem* findItem(const QString& textPrefix) const;

    void keyboardSearch(const QString& search) override;

signals:
    // The key and text of the node.
    void nodeClicked(const QString& key, const QString& text);
    void nodeChosen(const QString& key, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addNodes(QTreeWidgetItem* parent, const QList<SelectionTreeNode>& nodes);
    // Every item, each group before its children.
    QList<QTreeWidgetItem*> allItems();

    TypeAhead typeAhead_;
};

} // namespace vora
