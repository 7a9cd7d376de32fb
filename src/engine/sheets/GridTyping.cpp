#include "sheets/GridTyping.h"

#include "calc/DisplayMask.h"
#include "calc/TypedAmount.h"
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

Outcome ask(const NegativeValueQuestion& question, const QString& text, int cursor) {
    Outcome outcome;
    outcome.action = Action::AskNegative;
    outcome.question = question;
    outcome.text = text;
    outcome.cursor = cursor;
    return outcome;
}

Outcome refuse() {
    Outcome outcome;
    outcome.action = Action::Refuse;
    outcome.message = TypedAmount::RefusalMessage;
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

// The key's text in the cell, kept when the cell can still become an amount the line takes.
Outcome ifAmountCanFollow(const LineValueGroup& group, const Outcome& typed) {
    return TypedAmount::canBecome(typed.text, GridTyping::amountField(group)) ? typed : discard();
}

Outcome separatorKey(const LineValueGroup& group, const CellText& cell, QChar key) {
    if (group.decimals <= 0 && key == QLatin1Char(','))
        return discard();
    if (cell.editing && cell.text == QLatin1String("-"))
        return key == QLatin1Char(',') ? apply(QStringLiteral("-0,"), 3) : discard();
    if (!cell.editing || cell.cursor == 0 || isWholeTextSelected(cell))
        return group.decimals > 0 ? apply(QStringLiteral("0,"), 2) : discard();
    // A "." stays as typed: the reading of the finished text tells a group from the decimals.
    return ifAmountCanFollow(group, insert(cell, QString(key)));
}

Outcome minusKey(const LineValueGroup& group, const CellText& cell) {
    const std::optional<NegativeValueQuestion> question = NegativeValueQuestion::forSignRule(group.signRule);
    if (!question)
        return discard();
    if (cell.editing && !isWholeTextSelected(cell) &&
        (cell.text.contains(QLatin1Char('-')) || cell.cursor != 0))
        return discard();
    return ask(*question, QStringLiteral("-"), 1);
}

Outcome numericKey(const LineValueGroup& group, const CellText& cell, QChar key) {
    if (isDigit(key))
        return ifAmountCanFollow(group, insert(cell, QString(key)));
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        return separatorKey(group, cell, key);
    if (key == QLatin1Char('-'))
        return minusKey(group, cell);
    return discard();
}

bool isNumeric(const LineValueGroup& group) {
    return !GridTyping::isFreeTextMask(group.displayMask) && !DisplayMask(group.displayMask).isCharacter();
}

// Text given whole to a numeric cell, in place of the selection or at the cursor: taken when the
// cell then reads as an amount the line takes, refused otherwise; a minus sign it brings is
// asked first, as a typed one is.
Outcome pastedAmount(const LineValueGroup& group, const CellText& cell, const QString& text) {
    Outcome whole = insert(cell, text.trimmed());
    if (!TypedAmount::read(whole.text, GridTyping::amountField(group)))
        return refuse();
    if (!text.trimmed().startsWith(QLatin1Char('-')))
        return whole;
    const std::optional<NegativeValueQuestion> question = NegativeValueQuestion::forSignRule(group.signRule);
    return question ? ask(*question, whole.text, whole.cursor) : refuse();
}

} // namespace

bool GridTyping::isReadOnly(const LineDefinition& line) {
    const int kind = line.kind();
    return kind == FixedLine || kind == FormulaLine || kind == UnstoredLine || kind == BlankLine;
}

bool GridTyping::isFreeTextMask(const QString& mask) {
    return (mask.size() == 10 || mask.size() == 30) && mask.count(QLatin1Char('@')) == mask.size();
}

QString GridTyping::editedForm(const QString& shown) {
    QString plain = shown;
    plain.remove(QStringLiteral(" %"));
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

GridTyping::Outcome GridTyping::paste(const LineDefinition& line, const CellText& cell, const QString& text) {
    if (isReadOnly(line))
        return discard();
    const LineValueGroup& group = line.groups[0];
    if (isNumeric(group))
        return pastedAmount(group, cell, text);
    CellText typed = cell;
    bool changed = false;
    for (const QChar key : text) {
        const Outcome outcome = keyPress(line, typed, key);
        if (outcome.action != Action::Apply)
            continue;
        typed = CellText{outcome.text, outcome.cursor, -1, 0, true};
        changed = true;
    }
    return changed ? apply(typed.text, typed.cursor) : discard();
}

GridTyping::Outcome GridTyping::typedValue(const LineDefinition& line, const QString& value) {
    if (isReadOnly(line))
        return discard();
    if (isNumeric(line.groups[0]))
        return paste(line, CellText{}, value);
    CellText cell;
    for (const QChar key : value) {
        const Outcome outcome = keyPress(line, cell, key);
        if (outcome.action != Action::Apply)
            return discard();
        cell = CellText{outcome.text, outcome.cursor, -1, 0, true};
    }
    return apply(cell.text, cell.cursor);
}

TypedAmount::Field GridTyping::amountField(const LineValueGroup& group) {
    const int separator = group.decimals > 0 ? 1 : 0;
    return TypedAmount::Field{group.decimals, std::max(0, group.formatLength - group.decimals - separator)};
}

} // namespace vora
