#pragma once

#include "sheets/SheetEntryField.h"
#include "shell/MaskedLineEdit.h"

namespace vora {

// A text field of a sheet with a window of its own, bound to one SheetEntryField: its input
// mask and length, the characters it takes, and the keys every such field shares. Its editing
// keys are its own (Ctrl+A selects the text, Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z copy, cut,
// paste and undo); Ctrl with any other of A, D, E, F, G, I, M, N, P, R, S or T reaches the main
// window's menu shortcuts; Shift+Insert and F2 to F12 do nothing; there is no context menu. It
// says when the user leaves it and when something was pasted into it.
class EntryFieldEdit : public MaskedLineEdit {
    Q_OBJECT

public:
    explicit EntryFieldEdit(const SheetEntryField& field, QWidget* parent = nullptr);

    const SheetEntryField& field() const { return field_; }
    const QString& column() const { return field_.column; }

    // The text in its stored form (a masked field's digits).
    QString storedValue() const;
    // Shows a stored value, through the mask when the field has one.
    void setStoredValue(const QString& stored);

    // Whether a key is one of the main window's menu shortcuts that the field lets through: the
    // field's own editing keys are not.
    static bool isMenuShortcut(const QKeyEvent& key);
    // Whether a key is one that the sheet fields swallow (Shift+Insert, F2 to F12).
    static bool isSwallowedKey(const QKeyEvent& key);

signals:
    // The focus went to another widget of the program (not to a message box or a pop-up).
    void left();
    // Ctrl+V put the clipboard's text into the field.
    void pasted();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The typed text as the field receives it; empty when it refuses a character.
    QString filtered(const QString& typed) const;

    SheetEntryField field_;
};

} // namespace vora
