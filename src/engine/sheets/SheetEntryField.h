#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vora {

// What a field of the registration and representative sheets takes.
enum class EntryKind {
    Text,         // any text character (key domain "2")
    Digits,       // digits only, with or without an input mask
    Uf,           // a federative-unit code: letters, turned to capitals as typed
    Email,        // e-mail characters (key domain "4")
    Municipality, // chosen from the municipalities of the address UF, never typed
};

// One field of the sheets with windows of their own: the column it is bound to, its caption
// and group, what it takes from the keyboard, its input mask and its length. A window binds a
// widget to it; the command line types values through it.
struct SheetEntryField {
    QString column;  // column of the sheet's table, also the command line's field name
    QString caption; // text of the label beside the field
    QString group;   // caption of the group the field sits in; empty outside a group
    EntryKind kind = EntryKind::Text;
    // Input mask written with "9" for a digit and "\" before each literal ("999\-9"); empty
    // when the field has none. Only digits are stored, never the literals.
    QString mask;
    int maxLength = 0; // characters stored (the column's size)

    bool hasMask() const { return !mask.isEmpty(); }
    // The mask for QLineEdit::setInputMask: a digit that may be left blank for each "9", the
    // literals escaped, "_" as the blank; empty without a mask.
    QString qtInputMask() const;
    // How the mask shows a value ("999-9"); empty without a mask.
    QString maskPattern() const;

    // The character the field receives for a typed one, or a null QChar when the field refuses
    // it. Backspace passes; other control characters and delete never do. A UF field turns
    // letters to capitals.
    QChar filter(QChar typed) const;

    // A value typed whole (the command line): mask literals and surrounding blanks removed, a
    // UF upper-cased. Nothing when a character is refused or the value is too long.
    std::optional<QString> acceptTyped(const QString& text) const;

    // A stored value shown through the mask ("1234" as "123-4"); the value as it is without one
    // or when it does not have the mask's digits.
    QString display(const QString& stored) const;
    // The stored form of a shown value: without a mask the value as it is; with one, its digits.
    QString stored(const QString& shown) const;
};

// The table columns of a sheet's fields, in field order.
QStringList columnsOf(const QList<SheetEntryField>& fields);

} // namespace vora
