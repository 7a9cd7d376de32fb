/*
 * Small helpers that place text and rules on a PrintSurface at the sheets' fixed columns and
 * format the values the sheets print. left() leaves the line open so that a right() call can
 * finish the same row, which is how a label on the left and a value on the right share one line.
 */
#include "print/PrintLayout.h"

#include "calc/Amount.h"
#include "calc/DisplayMask.h"
#include "print/PrintSurface.h"

namespace vora::layout {

void left(PrintSurface& surface, const QString& text) {
    surface.setColumn(kLeftColumn);
    surface.print(text);
}

void right(PrintSurface& surface, const QString& text) {
    // Right-aligns the text: a width of 96 columns and a text of 20 columns put it at column 74,
    // ending at 94.
    surface.setColumn(surface.width() - surface.textWidth(text) - kRightGap);
    surface.printLine(text);
}

void line(PrintSurface& surface, const QString& text) {
    left(surface, text);
    surface.printLine();
}

void next(PrintSurface& surface) {
    surface.moveDown(0.25);
    surface.setColumn(kLeftColumn);
}

void emptyLine(PrintSurface& surface) {
    surface.printLine();
    surface.setColumn(kLeftColumn);
}

void rule(PrintSurface& surface) {
    surface.rule(kLeftColumn, surface.width() - 1, kRulePixels);
}

void totalRule(PrintSurface& surface) {
    surface.rule(kTotalRuleColumn, surface.width(), kRulePixels);
}

QString yesNo(const QString& indicator) {
    return indicator.trimmed() == QLatin1String("1") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

QString amount(const QVariant& value) {
    // An empty or unreadable value gives no Amount, and the default Amount is printed in its
    // place.
    return Amount::fromVariant(value).value_or(Amount()).toString(2, true);
}

QString filled(const QString& pattern, const QString& value) {
    QString mask = pattern;
    // Each N becomes '@' before the pattern reaches DisplayMask, which does the filling; the other
    // characters pass unchanged.
    mask.replace(QLatin1Char('N'), QLatin1Char('@'));
    return DisplayMask(mask).format(QStringView(value));
}

} // namespace vora::layout
