#pragma once

#include <QString>

namespace vora {
struct LineDefinition;
}

namespace vora::cli {

// What the keyboard of a grid cell lets through, applied to a whole value given on the command
// line: lines of kinds 0, 2, 5 and 6 take nothing; free-text lines (ten or thirty "@") take
// letters, digits and blank ( ) / : ; - . up to the mask's length; date and other character
// lines take digits up to their length; numeric lines take digits ("." grouping them), one ","
// with no more decimals than the line has, no more whole digits than its format allows, and a
// leading "-" only when the line's sign rule is 2 or 3. Gives why the value is refused, or
// nothing when the grid would take it.
QString typingRefusal(const LineDefinition& line, const QString& value);

} // namespace vora::cli
