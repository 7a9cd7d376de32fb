#pragma once

#include "calc/TypedAmount.h"

#include <QString>

namespace vora {

// How a detail field of a list sheet is typed and stored.
enum class ListFieldKind {
    Digits,        // digits only (CPF, asset-type code)
    Amount,        // an amount typed as amounts are (TypedAmount), stored with two decimals
    Text,          // free text
    Choice,        // a code chosen from a drop-down list
    Flag,          // a check box, held as "1" or "0"
    ProcessNumber, // digits or letters, digits and blanks, by the kind of the row's process
    Derived,       // filled by the sheet itself, never typed
};

// The longest amounts the fields take, without grouping points: "###,###,###,##0.00" for money,
// "##0.00" for a percentage.
constexpr int MoneyFieldLength = 15;
constexpr int PercentageFieldLength = 6;

// One field of the detail area: the table column it holds (also the name the window and the
// command line bind to), its caption, its colour group tag ("CPO1" to "CPO7"), the longest
// text the field takes (0 when the field sets no limit of its own) and its input mask.
struct ListFieldDescription {
    QString column;
    QString caption;
    ListFieldKind kind = ListFieldKind::Text;
    QString tag;
    int maxLength = 0;
    // Input mask of a digits field, written with "9" for a digit and "\" before each literal
    // ("999\.999\.999\-99"); empty when the field has none. The sheet receives and stores the
    // digits only: the mask is how a window shows and takes them.
    QString mask = {};

    bool isTyped() const { return kind != ListFieldKind::Derived; }
    // What an amount field takes: two decimals, and the whole digits its length leaves.
    TypedAmount::Field amountField() const { return {2, maxLength - 3}; }
    bool hasMask() const { return !mask.isEmpty(); }
    // The mask for QLineEdit::setInputMask ("_" as the blank); empty without a mask.
    QString qtInputMask() const;
    // A stored value shown through the mask ("98765432100" as "987.654.321-00"); the value as
    // it is without a mask or when it does not have the mask's digits.
    QString display(const QString& stored) const;
    // The stored form of a shown value: its digits with a mask, else the value as it is.
    QString stored(const QString& shown) const;
};

} // namespace vora
