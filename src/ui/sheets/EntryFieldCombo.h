#pragma once

#include "sheets/CodeName.h"
#include "sheets/SheetEntryField.h"

#include <QComboBox>

namespace vora {

class EntryFieldEdit;

// A list field of a sheet with a window of its own, bound to one SheetEntryField. A UF field is
// a list of codes that may also be typed (letters, in capitals); a municipality field is a list
// of names that is only chosen and stores the chosen entry's code, and finds the name typed
// without regard to accents and case. Enter moves to the next field; F2 to F12 (F4 included)
// and Shift+Insert do nothing.
class EntryFieldCombo : public QComboBox {
    Q_OBJECT

public:
    explicit EntryFieldCombo(const SheetEntryField& field, QWidget* parent = nullptr);

    const SheetEntryField& field() const { return field_; }
    const QString& column() const { return field_.column; }
    // The typed part of a list that may be typed into; nullptr for a list that is only chosen.
    EntryFieldEdit* entryEdit() const { return edit_; }

    // The entries of the list: each shows its name, or its code when it has no name.
    void setEntries(const QList<CodeName>& entries);
    // The typed code of a UF list; the chosen entry's code of a list that is only chosen.
    QString storedValue() const;
    // Shows a stored value: the entry with that code, or the value typed when none has it.
    void setStoredValue(const QString& stored);

signals:
    // The focus went to another widget of the program (not to a message box or to the list's
    // own pop-up).
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    SheetEntryField field_;
    EntryFieldEdit* edit_ = nullptr;
};

} // namespace vora
