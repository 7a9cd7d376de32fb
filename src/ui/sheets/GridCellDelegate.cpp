/*
 * Opens the line editor of a period cell, fills it from the model's edit text and writes its text
 * back, and filters the editor's events so that the grid, not the editor, handles the navigation
 * and cancel keys. createEditor remembers the editor it made, for openEditor. The filter routes
 * moves to the view's navigate, Esc and Pause to a reverting closeEditor, and lets paste keys
 * reach the editor's own paste handling.
 */
#include "GridCellDelegate.h"

#include "CellGridModel.h"
#include "EditingKeys.h"
#include "GridCellEditor.h"
#include "SheetGridView.h"
#include "sheets/GridNavigation.h"

#include <QKeyEvent>

namespace vora {

GridCellDelegate::GridCellDelegate(SheetGridView* view)
    : QStyledItemDelegate(view)
    , view_(view) {}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                        const QModelIndex& index) const {
    // A model of another type, or a row without a line definition, gives no editor, so that cell
    // cannot be edited.
    const auto* model = qobject_cast<const CellGridModel*>(index.model());
    const LineDefinition* line = model ? model->lineAt(index.row()) : nullptr;
    if (!line)
        return nullptr;
    // The lambdas capture the view pointer, not the delegate, so the editor's questions and
    // refusal messages go straight to the view.
    SheetGridView* view = view_;
    auto* editor = new GridCellEditor(
        *line, [view](const NegativeValueQuestion& question) { return view->confirmNegative(question); },
        [view](const QString& code) { view->showRefusal(code); }, parent);
    // The editor takes the cell's own text alignment, so typed text stays where the value was
    // shown.
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    // editor_ is a QPointer, so it falls back to null when Qt deletes the editor; openEditor
    // relies on this.
    editor_ = editor;
    return editor;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<GridCellEditor*>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        // Puts the cursor at the end with nothing selected, so typing adds to the value instead of
        // replacing it.
        line->end(false);
    }
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* line = qobject_cast<GridCellEditor*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

bool GridCellDelegate::isIgnoredKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_F2 && key <= Qt::Key_F12)
        return true;
    if (key == Qt::Key_Insert && (modifiers & Qt::ShiftModifier))
        return true;
    return key == Qt::Key_V && (modifiers & Qt::ControlModifier);
}

bool GridCellDelegate::isEscapeKey(int key) {
    return key == Qt::Key_Escape || key == Qt::Key_Pause;
}

bool GridCellDelegate::editorKeyPress(GridCellEditor* editor, QKeyEvent* event) {
    const int key = event->key();
    if (isEscapeKey(key)) {
        // RevertModelCache closes the editor without setModelData, so the cell keeps its model
        // value.
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    }
    // A paste goes to the editor, which types it through the rules.
    if (isIgnoredKey(key, event->modifiers()) && !event->matches(QKeySequence::Paste))
        return true;
    // Keys that are no navigation move return false and reach the editor's own keyPressEvent.
    const std::optional<GridNavigation::Move> move = GridNavigation::moveForKey(key, event->modifiers());
    if (!move)
        return false;
    // Left and Right move the cursor inside the text until it reaches an end.
    if (*move == GridNavigation::Move::Left && !editor->isCursorAtStart())
        return false;
    if (*move == GridNavigation::Move::Right && !editor->isCursorAtEnd())
        return false;
    // Returning true consumes the key, so the editor never also moves its cursor.
    view_->navigate(*move);
    return true;
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<GridCellEditor*>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return editorKeyPress(editor, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: {
        // The editor's own keys, its editing keys among them, come to it before the main
        // window's shortcuts see them; the other menu shortcuts go to the menus.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key to the editor as a KeyPress, which
        // editorKeyPress then handles, instead of firing a main-window shortcut.
        if (isEscapeKey(key->key()) || GridNavigation::moveForKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
        if (EditingKeys::isPassedToMenus(*key, EditingKeys::kMenuLetters)) {
            // Ignoring the override while consuming the event lets the shortcut fire in the menus.
            event->ignore();
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu:
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    case QEvent::FocusOut:
        // Returning false skips the base filter, which on focus out would commit the text and
        // close the editor; the editor stays open with its text.
        if (!view_->mayCommitOnFocusOut())
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    default:
        return QStyledItemDelegate::eventFilter(object, event);
    }
}

} // namespace vora
