#pragma once

#include "GridCellEditor.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace vora {

class SheetGridView;

// Makes the editors of a grid sheet's period cells and hands their keys to the grid: the moves
// of the keyboard navigation, Esc and Pause (the edit is undone), and the keys the grid
// ignores. An editor that loses the focus gives its value to the cell, except while a message
// is on screen or the grid is busy with an edit.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridCellDelegate(SheetGridView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The editor open now; nullptr when no cell is being edited.
    GridCellEditor* openEditor() const { return editor_; }

    // F2 to F12, Shift+Insert and Ctrl+V do nothing in a grid sheet, except that the last two
    // paste into a cell being edited (through the typing rules).
    static bool isIgnoredKey(int key, Qt::KeyboardModifiers modifiers);
    // Esc, Pause: the edit is undone.
    static bool isEscapeKey(int key);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool editorKeyPress(GridCellEditor* editor, QKeyEvent* event);

    SheetGridView* view_;
    mutable QPointer<GridCellEditor> editor_;
};

} // namespace vora
