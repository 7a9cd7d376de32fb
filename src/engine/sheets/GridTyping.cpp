#include "sheets/GridTyping.h"

#include "calc/DisplayMask.h"
#include "sheets/LineDefinition.h"

namespace vora {

namespace {

using Outcome = GridTyping::Outcome;
using Action = GridTyping::Outcome::Action;
using CellText = GridTyping::CellText;

const QString kFreeTextPunctuation = QStringLiteral(" ()/:;-.");

Outcome discard() {
    return Outcome{};
}

Outcome pass() {
    Outcome outcome;
    outcome.action = Action::Pass;
    return outcome;
}

Outcome apply(const QString& text, int cursor) {
    Outcome outcome;
    outcome.action = Action::Apply;
    outcome.text = text;
    outcome.cursor = cursor;
    return outcome;
}

Outcome ask(const NegativeValueQuestion& question) {
    Outcome outcome;
    outcome.action = Action::AskNegative;
    outcome.question = question;
    outcome.text = QStringLiteral("-");
    outcome.cursor = 1;
    return outcome;
}

bool hasSelection(const CellText& cell) {
    return cell.selectionStart >= 0 && cell.selectionLength > 0;
}

bool isWholeTextSelected(const CellText& cell) {
    return !cell.text.isEmpty() && cell.selectionStart == 0 && cell.selectionLength >= cell.text.size();
}

// The text with the selection, or nothing at the cursor, replaced by `typed`. A cell not being
// edited starts over with it.
Outcome insert(const CellText& cell, const QString& typed) {
    if (!cell.editing)
        return apply(typed, int(typed.size()));
    QString text = cell.text;
    int at = cell.cursor;
    if (hasSelection(cell)) {
        text.remove(cell.selectionStart, cell.selectionLength);
        at = cell.selectionStart;
    }
    at = qBound(0, at, int(text.size()));
    text.insert(at, typed);
    return apply(text, at + int(typed.size()));
}

// The length the text would have with the key typed.
int lengthWithKey(const CellText& cell) {
    if (!cell.editing)
        return 1;
    return int(cell.text.size()) - (hasSelection(cell) ? cell.selectionLength : 0) + 1;
}

bool isLetter(QChar key) {
    return (key >= QLatin1Char('a') && key <= QLatin1Char('z')) ||
           (key >= QLatin1Char('A') && key <= QLatin1Char('Z'));
}

bool isDigit(QChar key) {
    return key >= QLatin1Char('0') && key <= QLatin1Char('9');
}

Outcome freeTextKey(const LineValueGroup& group, const CellText& cell, QChar key) {
    if (!isLetter(key) && !isDigit(key) && !kFreeTextPunctuation.contains(key))
        return discard();
    if (lengthWithKey(cell) > group.displayMask.size())
        return discard();
    return insert(cell, QString(key));
}

// Dates and the other character masks take digits only, up to their compact length.
Outcome characterKey(const LineValueGroup& group, const CellText& cell, QChar key) {
    if (!isDigit(key))
        return discard();
    const int length =
        group.formatLength > 0 ? group.formatLength : int(group.displayMask.count(QLatin1Char('@')));
    if (lengthWithKey(cell) > length)
        return discard();
    return insert(cell, QString(key));
}

Outcome digitKey(const LineValueGroup& group, const CellText& cell, QChar key) {
    if (cell.editing && !hasSelection(cell)) {
        const QString& text = cell.text;
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const QString whole = comma < 0 ? text : text.left(comma);
        int wholeDigits = 0;
        for (const QChar c : whole)
            wholeDigits += isDigit(c) ? 1 : 0;
        const int wholeLimit = group.formatLength - group.decimals - (group.decimals > 0 ? 1 : 0);
        const bool inWhole = comma < 0 || cell.cursor <= comma;
        if (inWhole && wholeDigits >= wholeLimit)
            return discard();
        if (comma >= 0 && cell.cursor > comma && text.size() - comma - 1 >= group.decimals)
            return discard();
        if (cell.cursor == 0 && text.startsWith(QLatin1Char('-')))
            return discard();
    }
    return insert(cell, QString(key));
}

Outcome separatorKey(const LineValueGroup& group, const CellText& cell, QChar key) {
    if (group.decimals <= 0)
        return discard();
    if (cell.editing && cell.text == QLatin1String("-"))
        return key == QLatin1Char(',') ? apply(QStringLiteral("-0,"), 3) : discard();
    if (!cell.editing || cell.cursor == 0 || isWholeTextSelected(cell))
        return apply(QStringLiteral("0,"), 2);
    if (cell.text.contains(QLatin1Char(',')))
        return discard();
    return insert(cell, QStringLiteral(","));
}

Outcome minusKey(const LineValueGroup& group, const CellText& cell) {
    const std::optional<NegativeValueQuestion> question = NegativeValueQuestion::forSignRule(group.signRule);
    if (!question)
        return discard();
    if (cell.editing && !isWholeTextSelected(cell) &&
        (cell.text.contains(QLatin1Char('-')) || cell.cursor != 0))
        return discard();
    return ask(*question);
}

Outcome numericKey(const LineValueGroup& group, CellText cell, QChar key) {
    // The grouping "." leaves the text first; the cursor keeps its place.
    const QString plain = GridTyping::withoutGrouping(cell.text);
    if (plain != cell.text) {
        cell.text = plain;
        cell.cursor = qBound(0, cell.cursor, int(plain.size()));
        cell.selectionStart = -1;
        cell.selectionLength = 0;
    }
    if (isDigit(key))
        return digitKey(group, cell, key);
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        return separatorKey(group, cell, key);
    if (key == QLatin1Char('-'))
        return minusKey(group, cell);
    return discard();
}

} // namespace

bool GridTyping::isReadOnly(const LineDefinition& line) {
    const int kind = line.kind();
    return kind == FixedLine || kind == FormulaLine || kind == UnstoredLine || kind == BlankLine;
}

bool GridTyping::isFreeTextMask(const QString& mask) {
    return (mask.size() == 10 || mask.size() == 30) && mask.count(QLatin1Char('@')) == mask.size();
}

QString GridTyping::withoutGrouping(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('.'));
    return plain.trimmed();
}

GridTyping::Outcome GridTyping::keyPress(const LineDefinition& line, const CellText& cell, QChar key) {
    if (key == QLatin1Char('\r') || key == QLatin1Char('\b') || key == QChar(27))
        return pass();
    if (key < QLatin1Char(' ') || key > QLatin1Char('z'))
        return discard();
    if (isReadOnly(line))
        return discard();
    const LineValueGroup& group = line.groups[0];
    if (isFreeTextMask(group.displayMask))
        return freeTextKey(group, cell, key);
    if (DisplayMask(group.displayMask).isCharacter())
        return characterKey(group, cell, key);
    return numericKey(group, cell, key);
}

std::optional<QString> GridTyping::typedValue(const LineDefinition& line, const QString& value) {
    const QString& mask = line.groups[0].displayMask;
    const bool numeric = !isFreeTextMask(mask) && !DisplayMask(mask).isCharacter();
    CellText cell;
    for (const QChar key : numeric ? withoutGrouping(value) : value) {
        const Outcome outcome = keyPress(line, cell, key);
        if (outcome.action != Outcome::Action::Apply && outcome.action != Outcome::Action::AskNegative)
            return std::nullopt;
        cell.text = outcome.text;
        cell.cursor = outcome.cursor;
        cell.editing = true;
    }
    return cell.text;
}

} // namespace vora
