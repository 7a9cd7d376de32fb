#pragma once

#include <QString>

namespace vora {

class PrintSurface;

// The point sizes of the printouts: the title and the body of the sheets.
constexpr qreal kTitlePoints = 11;
constexpr qreal kBodyPoints = 9;
// The body of the reports that list findings: pending issues, import errors.
constexpr qreal kReportPoints = 10;

// The vocabulary of the printed sheet layouts, in columns of 1/12 inch and rows of 1/6 inch.
namespace layout {

constexpr qreal kLeftColumn = 3;
constexpr qreal kTotalRuleColumn = 7;
constexpr qreal kRightGap = 2;
constexpr qreal kRulePixels = 2;

// Text at column 3, the line left open.
void left(PrintSurface& surface, const QString& text);
// Text ending two columns before the right edge; ends the line.
void right(PrintSurface& surface, const QString& text);
// Text at column 3 that ends the line.
void line(PrintSurface& surface, const QString& text);
// A quarter row down, at column 3.
void next(PrintSurface& surface);
// An empty line, then column 3.
void emptyLine(PrintSurface& surface);
// A rule from column 3 to one column short of the right edge.
void rule(PrintSurface& surface);
// A rule from column 7 to the right edge, under the totals of a list.
void totalRule(PrintSurface& surface);

// "SIM" for an indicator "1", "NÃO" for anything else.
QString yesNo(const QString& indicator);
// An amount as "#,###,###,###,##0.00" with the Brazilian separators; a blank or unreadable value
// prints as zero.
QString amount(const QVariant& value);
// A pattern of N placeholders filled from the right with the characters of the value: a shorter
// value leaves the leftmost places blank ("NN.NNN-N").
QString filled(const QString& pattern, const QString& value);

} // namespace layout

} // namespace vora
