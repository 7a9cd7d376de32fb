#pragma once

#include "calc/Amount.h"
#include "calc/FlatExpression.h"
#include "calc/ParsedFormula.h"
#include "sheets/CompactFormat.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace vora {

class FormulaOperands;
class Prompter;

// Evaluates the formulas of computed lines over the values the operands give, strictly from
// left to right, and rounds each result with the line's compact format. Keeps no state between
// calls.
//
// A failure (a value that is not a number, an amount out of range) is shown with the critical
// icon and ends that evaluation: EvaluateFlat gives 0, EvaluateFormula the result it held (0
// unless a built-in function had given one), unrounded. A formula whose group is opened and
// never closed is reported the same way and gives 0.
class FormulaEvaluator {
public:
    // A built-in function: (function number, grid column, sheet code) → value. It answers 0 for
    // a function number it has no computation for.
    using BuiltInFunction = std::function<Amount(int number, int column, const QString& sheetCode)>;

    static const QString UnclosedGroupText; // "Erro em formula fecha parentese sem abertura."
    static const QString NotANumberText;    // description of a value that is not a number
    static const QString OverflowText;      // description of an amount out of range

    FormulaEvaluator(const FormulaOperands& operands, Prompter& prompter);

    // Calls "#<name>" formulas go to; a name without a function gives 0.
    void registerBuiltIn(const QString& name, BuiltInFunction function);

    // The value of a formula in grid column `column`, rounded with the line's compact format.
    Amount EvaluateFormula(const ParsedFormula& formula, const CompactFormat& format, int column,
                           const QString& sheetCode) const;
    Amount EvaluateFormula(const QString& formula, const CompactFormat& format, int column,
                           const QString& sheetCode) const;

    Amount EvaluateFlat(const FlatExpression& expression, int column) const;
    Amount EvaluateFlat(QStringView expression, int column) const;

    // The trimmed text read as an amount; 0 for an empty text or one that is not a number,
    // without any message.
    static Amount TextToAmount(QStringView text);
    // What an item reference reads from a cell: an empty or blank text is 0; a text holding
    // " %" (a percentage as shown, "12,50 %") loses the last two characters of its trimmed
    // text; any other text is read whole. No value when the text is not a number.
    static std::optional<Amount> operandValue(QStringView cellText);
    // The value rounded with a compact format: to its decimals halves away from zero, as the
    // value shown with that format reads back. An empty or character ("@") format changes
    // nothing. No result when the rounded value leaves the range.
    static std::optional<Amount> roundToCompactFormat(Amount value, const CompactFormat& format);

private:
    Amount callBuiltIn(const ParsedFormula& formula, int column, const QString& sheetCode) const;
    Amount combineTokens(const QList<FormulaToken>& tokens, int column) const;
    Amount operand(int item, int column) const;
    void report(const QString& description) const;

    const FormulaOperands& operands_;
    Prompter& prompter_;
    QHash<QString, BuiltInFunction> builtIns_;
};

} // namespace vora
