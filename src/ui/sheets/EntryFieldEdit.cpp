/*
 * Builds a masked line edit for one sheet field and handles each key press in a fixed order.
 * Swallowed keys are dropped first, then menu shortcuts are let through, then Ctrl+V pastes and
 * emits pasted. Control and editing keys pass unchanged, and printable text goes through the
 * field's character filter. When the filter changes the text, it is replayed as a new key event,
 * so the base class inserts the new characters under its own mask and length rules.
 */
#include "EntryFieldEdit.h"

#include "EditingKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vora {

namespace {

bool isPaste(const QKeyEvent& key) {
    // Only plain Ctrl+V counts here, because Shift+Insert is swallowed before this test is
    // reached.
    return key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_V;
}

} // namespace

EntryFieldEdit::EntryFieldEdit(const SheetEntryField& field, QWidget* parent)
    : MaskedLineEdit(parent)
    , field_(field) {
    // A mask fixes the length by itself, so maxLength is set only for unmasked fields. A value of
    // zero or less leaves the default length.
    if (field_.hasMask())
        setInputMask(field_.qtInputMask());
    else if (field_.maxLength > 0)
        setMaxLength(field_.maxLength);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QString EntryFieldEdit::storedValue() const {
    return field_.stored(text());
}

void EntryFieldEdit::setStoredValue(const QString& stored) {
    setText(field_.display(stored));
    // setText leaves the cursor at the end, so an unmasked field moves it back to show the
    // beginning of a long value.
    if (!field_.hasMask())
        setCursorPosition(0);
}

bool EntryFieldEdit::isMenuShortcut(const QKeyEvent& key) {
    return EditingKeys::isPassedToMenus(key, EditingKeys::kMenuLetters);
}

bool EntryFieldEdit::isSwallowedKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Insert && key.modifiers() == Qt::ShiftModifier)
        return true;
    return key.key() >= Qt::Key_F2 && key.key() <= Qt::Key_F12;
}

bool EntryFieldEdit::event(QEvent* event) {
    // A shortcut override left unaccepted lets the main window's shortcut fire.
    if (event->type() == QEvent::ShortcutOverride && isMenuShortcut(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return MaskedLineEdit::event(event);
}

void EntryFieldEdit::keyPressEvent(QKeyEvent* event) {
    if (isSwallowedKey(*event)) {
        event->accept();
        return;
    }
    if (isMenuShortcut(*event)) {
        event->ignore();
        return;
    }
    if (isPaste(*event)) {
        MaskedLineEdit::keyPressEvent(event);
        emit pasted();
        return;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || event->modifiers().testFlag(Qt::ControlModifier) || typed.at(0) == QChar(8) ||
        (typed.at(0).unicode() < 32 && typed.at(0) != QChar(127))) {
        // Editing and moving keys (arrows, Home, backspace, Enter, ...) keep their meaning.
        MaskedLineEdit::keyPressEvent(event);
        return;
    }
    const QString received = filtered(typed);
    // A refused character uses up the key: it is accepted, so no parent receives it, and nothing
    // is inserted.
    if (received.isEmpty()) {
        event->accept();
        return;
    }
    if (received == typed) {
        MaskedLineEdit::keyPressEvent(event);
        return;
    }
    // The replayed event keeps the key code, modifiers, auto-repeat flag and count; only its text
    // differs, for example when the filter maps a character to another one.
    QKeyEvent converted(event->type(), event->key(), event->modifiers(), received, event->isAutoRepeat(),
                        ushort(event->count()));
    MaskedLineEdit::keyPressEvent(&converted);
}

void EntryFieldEdit::focusOutEvent(QFocusEvent* event) {
    MaskedLineEdit::focusOutEvent(event);
    // Focus lost to window deactivation or to a pop-up does not count as leaving the field, so no
    // check runs.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit left();
}

QString EntryFieldEdit::filtered(const QString& typed) const {
    QString received;
    // The filter is all or nothing: one refused character in a key's multi-character text refuses
    // the whole text.
    for (const QChar character : typed) {
        const QChar taken = field_.filter(character);
        if (taken.isNull())
            return {};
        received.append(taken);
    }
    return received;
}

} // namespace vora
