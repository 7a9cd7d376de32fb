/*
 * Wraps a combo box for one sheet field in one of two modes. A municipality list stays
 * non-editable, uses type-ahead and stores the chosen item's data. Any other list gets an
 * EntryFieldEdit as its line edit and stores the typed text. Every method uses a null edit_ to
 * recognize the choose-only mode.
 */
#include "EntryFieldCombo.h"

#include "EntryFieldEdit.h"
#include "shell/TypeAhead.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vora {

EntryFieldCombo::EntryFieldCombo(const SheetEntryField& field, QWidget* parent)
    : QComboBox(parent)
    , field_(field) {
    if (field_.kind == EntryKind::Municipality) {
        enableTypeAhead(this);
        // Returning here leaves edit_ null, which marks the list as choose-only.
        return;
    }
    setEditable(true);
    edit_ = new EntryFieldEdit(field_, this);
    setLineEdit(edit_);
    // What is typed stays as typed: no completion, and Enter adds nothing to the list.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

void EntryFieldCombo::setEntries(const QList<CodeName>& entries) {
    // clear() would wipe the typed text, so it is saved first and put back afterwards. A
    // choose-only list ends with no entry selected.
    const QString typed = edit_ ? currentText() : QString();
    clear();
    for (const CodeName& entry : entries)
        addItem(entry.name.isEmpty() ? entry.code : entry.name, entry.code);
    if (edit_)
        setEditText(typed);
    else
        setCurrentIndex(-1);
}

QString EntryFieldCombo::storedValue() const {
    if (edit_)
        return edit_->storedValue().trimmed().toUpper();
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void EntryFieldCombo::setStoredValue(const QString& stored) {
    // An empty value clears the selection rather than searching for an item by it.
    const int index = stored.isEmpty() ? -1 : findData(stored);
    setCurrentIndex(index);
    if (edit_ && index < 0)
        setEditText(stored);
}

void EntryFieldCombo::keyPressEvent(QKeyEvent* event) {
    if (EntryFieldEdit::isSwallowedKey(*event)) {
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Enter moves the focus on and never reaches QComboBox.
        focusNextChild();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void EntryFieldCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Focus lost to window deactivation or to the list's own pop-up is not a leave, so it triggers
    // no check.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit left();
}

} // namespace vora
