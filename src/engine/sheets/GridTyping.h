#pragma once

#include "calc/NegativeValueQuestion.h"
#include "calc/TypedAmount.h"

#include <QChar>
#include <QString>
#include <optional>

namespace vora {

struct LineDefinition;
struct LineValueGroup;

// What a typed character does to a period cell of a grid sheet, before the cell's value is
// validated (the calculation driver validates a finished edit):
// - Enter, Backspace and Esc pass; any other character below the blank or above "z" is lost;
// - lines of kinds 0, 2, 5 and 6 take nothing;
// - free-text lines (ten or thirty "@") take letters, digits, blank ( ) / : ; - . up to the
//   mask's length; date lines take digits up to their compact length;
// - numeric lines take the keys of an amount (TypedAmount): digits, "," and "." as long as the
//   text can still become an amount within the whole and decimal places of their format, and a
//   leading "-" only on a line whose sign rule asks first ("001410", "001580"). A "." stays as
//   typed: followed by three digits it groups thousands, otherwise it is the decimal separator
//   (the numeric keypad's key), so that what the cell shows is what it stores.
class GridTyping {
public:
    // The cell as the key finds it. A cell not being edited starts a new text.
    struct CellText {
        QString text;
        int cursor = 0;
        int selectionStart = -1; // -1: nothing selected
        int selectionLength = 0;
        bool editing = false;
    };

    struct Outcome {
        enum class Action {
            Pass,        // Enter, Backspace, Esc: the editor does what it always does
            Discard,     // the key is lost
            Apply,       // the cell's text becomes `text`, the cursor goes to `cursor`
            AskNegative, // ask `question`; on Yes the text becomes `text`, the cursor `cursor`
            Refuse       // a text given whole is refused; the message `message` says why
        };
        Action action = Action::Discard;
        QString text;
        int cursor = 0;
        std::optional<NegativeValueQuestion> question;
        QString message;
    };

    static Outcome keyPress(const LineDefinition& line, const CellText& cell, QChar key);

    // Text pasted or dropped into the cell. A numeric line takes it whole, trimmed, in place of
    // the selection or at the cursor, when the cell then reads as an amount the line takes;
    // otherwise it refuses it with the amount's message, never taking a part of it. A minus
    // sign it brings is asked first, as a typed one is. Other lines type it key by key.
    static Outcome paste(const LineDefinition& line, const CellText& cell, const QString& text);
    // A whole value given at once to a cell (the command line's values): a numeric line takes
    // it as a paste into an empty cell; another line types it key by key and refuses it
    // (Discard) when a key is lost.
    static Outcome typedValue(const LineDefinition& line, const QString& value);

    // What a numeric line takes as an amount: the decimals of its format, and the whole digits
    // its format length leaves besides them.
    static TypedAmount::Field amountField(const LineValueGroup& group);

    // Lines of kinds 0, 2, 5 and 6: nothing can be typed in them.
    static bool isReadOnly(const LineDefinition& line);
    // Ten or thirty "@".
    static bool isFreeTextMask(const QString& mask);
    // The text an edit of a numeric cell starts from: its shown value without the "." grouping
    // and the " %" of a percentage, trimmed.
    static QString editedForm(const QString& shown);
};

} // namespace vora
