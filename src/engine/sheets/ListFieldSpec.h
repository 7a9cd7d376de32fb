#pragma once

#include <QString>

namespace vora {

// How a detail field of a list sheet is typed and stored.
enum class ListFieldKind {
    Digits,        // digits only (CPF, asset-type code)
    Amount,        // digits and one decimal comma, stored as a money value with two decimals
    Text,          // free text
    Choice,        // a code chosen from a drop-down list
    Flag,          // a check box, held as "1" or "0"
    ProcessNumber, // digits or letters, digits and blanks, by the kind of the row's process
    Derived,       // filled by the sheet itself, never typed
};

// The longest amounts the fields take as typed (no grouping points): "###,###,###,##0.00" for
// money, "##0.00" for a percentage.
constexpr int MoneyFieldLength = 15;
constexpr int PercentageFieldLength = 6;

// One field of the detail area: the table column it holds (also the name the window and the
// command line bind to), its caption, its colour group tag ("CPO1" to "CPO7") and the longest
// text the field takes (0 when the field sets no limit of its own).
struct ListFieldSpec {
    QString column;
    QString caption;
    ListFieldKind kind = ListFieldKind::Text;
    QString tag;
    int maxLength = 0;

    bool isTyped() const { return kind != ListFieldKind::Derived; }
};

} // namespace vora
