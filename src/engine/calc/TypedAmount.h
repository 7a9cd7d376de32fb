#pragma once

#include "calc/Amount.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace vora {

// An amount as the user gives it: typed into a field, pasted, given on the command line or read
// from a spreadsheet. One reading for all of them, in the Brazilian form, so that what the user
// sees is the number stored:
// - blanks around the text are ignored; an empty text is 0;
// - an optional "-" in front, then digits with at most one decimal separator;
// - a "." followed by exactly three digits and then the end, another "." or the "," groups
//   thousands; any other "." is the decimal separator, as the numeric keypad's key is:
//   "15.000,50" is 15 000,50, "15.000" is 15 000, "15.5" is 15,50;
// - thousands stand where thousands are: one to three digits, the first not a zero, before the
//   first group, and no group after the decimal separator.
// Anything else is refused, never cut nor rounded: two decimal separators ("1.23,4"), a group
// out of place ("1234.567", "0.500", "1,5.000"), more decimals than the field takes
// ("1.2345", "1,239"), more whole digits than it takes, any other character.
class TypedAmount {
public:
    // What a field takes.
    struct Field {
        int decimals = 2;
        int wholeDigits = 0; // digits before the decimal separator; 0 for as many as fit an amount
    };

    // The message of an amount refused: it says how amounts are written.
    static const QString RefusalMessage;

    // The amount the text stands for; nothing when the field refuses it.
    static std::optional<Amount> read(QStringView text, Field field);
    // Whether a text being typed reads as an amount the field takes, or could still become one
    // as typing goes on at its end: "-", "15." and "15.5" in a field without decimals (which
    // "15.500" completes) can; "15.50," and "1,234" in a field of two decimals cannot.
    static bool canBecome(QStringView text, Field field);
    // The text the field holds for an amount it read: the Brazilian form with the field's
    // decimals and no grouping ("15000,50").
    static QString heldText(Amount amount, Field field);
};

} // namespace vora
