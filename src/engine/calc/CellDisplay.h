#pragma once

#include <QString>

namespace vora {

struct LineDefinition;

// How a period cell of a grid sheet is shown and coloured.
class CellDisplay {
public:
    // What a cell shows; when `normalized` is set, the cell is to hold that text from now on
    // (an empty or "-" value of a date, character or blank line).
    struct Shown {
        QString text;
        bool normalized = false;
        QString held;
    };

    // The text shown for the value of a period cell of a line:
    // - an empty or "-" value of a line that is not of kind 5 shows and holds " " with a date
    //   or character mask, and nothing in a blank line (kind 6);
    // - a line of kind 5 shows nothing; a blank line shows its value unchanged;
    // - in sheets "04A" and "04B" the trimmed value is formatted with the display mask and
    //   trimmed (an empty value shows nothing);
    // - in other sheets the value is formatted with the compact format while it is edited, and
    //   otherwise with the display mask, trimmed and followed by one blank.
    static Shown show(const QString& value, const LineDefinition& line, const QString& sheetCode,
                      bool editing);

    // Totals (symbol "=") and lines of kind 7 are shown in blue; the others in black.
    static bool isBlue(const LineDefinition& line);
};

} // namespace vora
