#include "GridCellEditor.h"

#include "EditingKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace vora {

GridCellEditor::GridCellEditor(const LineDefinition& line, NegativeConfirmation confirm, RefusalNotice refuse,
                               QWidget* parent)
    : QLineEdit(parent)
    , line_(line)
    , confirm_(std::move(confirm))
    , refuse_(std::move(refuse)) {
    setObjectName(QStringLiteral("GridEditor"));
    setFrame(false);
    // Composed characters would reach the cell without a key event, past the typing rules.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

GridTyping::CellText GridCellEditor::cellText() const {
    GridTyping::CellText cell;
    cell.text = text();
    cell.cursor = cursorPosition();
    cell.selectionStart = hasSelectedText() ? selectionStart() : -1;
    cell.selectionLength = hasSelectedText() ? int(selectedText().size()) : 0;
    cell.editing = true;
    return cell;
}

bool GridCellEditor::type(QChar key) {
    return apply(GridTyping::keyPress(line_, cellText(), key));
}

void GridCellEditor::paste(const QString& text) {
    apply(GridTyping::paste(line_, cellText(), text));
}

bool GridCellEditor::apply(const GridTyping::Outcome& outcome) {
    using Action = GridTyping::Outcome::Action;
    switch (outcome.action) {
    case Action::Pass:
    case Action::Discard:
        return false;
    case Action::Refuse:
        if (refuse_)
            refuse_(outcome.message);
        setFocus();
        return false;
    case Action::AskNegative:
        if (!confirm_ || !confirm_(*outcome.question)) {
            setFocus();
            return false;
        }
        break;
    case Action::Apply:
        break;
    }
    setText(outcome.text);
    setCursorPosition(outcome.cursor);
    return true;
}

void GridCellEditor::pasteFrom(QClipboard::Mode mode) {
    paste(QGuiApplication::clipboard()->text(mode));
}

bool GridCellEditor::isCursorAtStart() const {
    return !hasSelectedText() && cursorPosition() == 0;
}

bool GridCellEditor::isCursorAtEnd() const {
    return !hasSelectedText() && cursorPosition() == text().size();
}

// Backspace, Delete, the editing keys (select all, copy, cut, undo) and the keys without a
// character (cursor keys inside the text) work as in any field; every character goes through
// the typing rules, and a paste through the rules of a paste.
void GridCellEditor::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        EditingKeys::isTextEditingKey(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    type(typed.at(0));
    event->accept();
}

// The middle button pastes the mouse selection where the platform has one.
void GridCellEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Dropped text is taken where it was dropped.
void GridCellEditor::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    paste(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus();
}

} // namespace vora
