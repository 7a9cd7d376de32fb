#pragma once

#include "calc/NegativeValueQuestion.h"

#include <QChar>
#include <QString>
#include <optional>

namespace vora {

struct LineDefinition;

// What a typed character does to a period cell of a grid sheet, before the cell's value is
// validated (the calculation driver validates a finished edit):
// - Enter, Backspace and Esc pass; any other character below the blank or above "z" is lost;
// - lines of kinds 0, 2, 5 and 6 take nothing;
// - free-text lines (ten or thirty "@") take letters, digits, blank ( ) / : ; - . up to the
//   mask's length; date lines take digits up to their compact length;
// - numeric lines are edited without their "." grouping; they take digits within the whole and
//   decimal places of their format, one "," (a "." is taken as ","), and a leading "-" only
//   on a line whose sign rule asks first ("001410", "001580").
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
            Pass,       // Enter, Backspace, Esc: the editor does what it always does
            Discard,    // the key is lost
            Apply,      // the cell's text becomes `text`, the cursor goes to `cursor`
            AskNegative // ask `question`; on Yes the text becomes "-" with the cursor after it
        };
        Action action = Action::Discard;
        QString text;
        int cursor = 0;
        std::optional<NegativeValueQuestion> question;
    };

    static Outcome keyPress(const LineDefinition& line, const CellText& cell, QChar key);

    // A whole value typed into an empty cell key by key (the command line types values this
    // way; a numeric value may keep its "." grouping): the text the cell then holds, or nothing
    // when a key is lost. A leading "-" is taken as if its question had been answered Yes.
    static std::optional<QString> typedValue(const LineDefinition& line, const QString& value);

    // Lines of kinds 0, 2, 5 and 6: nothing can be typed in them.
    static bool isReadOnly(const LineDefinition& line);
    // Ten or thirty "@".
    static bool isFreeTextMask(const QString& mask);
    // The text an edit of a numeric cell works on: without its "." grouping, trimmed.
    static QString withoutGrouping(const QString& text);
};

} // namespace vora
