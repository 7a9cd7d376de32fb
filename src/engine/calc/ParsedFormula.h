#pragma once

#include "calc/Amount.h"
#include "calc/FlatExpression.h"
#include "calc/NumericConstant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vora {

// One piece of a formula with groups: a one-character operator token ("+", "-", "*", "%", or
// whatever character stood before a group), or a piece token (the expression in front of the
// first group, a group's contents, the constant after "%"). Any one-character text counts as
// an operator token and has no value.
struct FormulaToken {
    QString text;
    // Readings of a piece token, made once:
    FlatExpression flat;          // its value in general
    NumericConstant constant;     // the factor when "*" or "%" joins it
    std::optional<Amount> amount; // its value after a "%" token: the text read as an amount
    Amount::ParseError amountError = Amount::ParseError::NotANumber;

    bool isOperator() const { return text.size() == 1; }
};

// A formula (Ds_Total_Col1 of a computed line) taken apart once, so that recomputing a sheet
// does not read the text again. Holds no values: FormulaEvaluator evaluates it.
class ParsedFormula {
public:
    enum class Kind {
        Flat,         // no "(": one flat expression
        Grouped,      // with "(": a token list
        BuiltIn,      // begins with "#": a built-in function call
        UnclosedGroup // a group opened and not closed with nothing after it: malformed
    };

    static ParsedFormula parse(const QString& formula);

    Kind kind() const { return kind_; }
    const FlatExpression& flat() const { return flat_; }
    const QList<FormulaToken>& tokens() const { return tokens_; }
    QStringList tokenTexts() const;
    // "#" then the name in positions 2 to 7 (blanks trimmed), position 8 ignored, the function
    // number in positions 9 and 10 (0 when they hold no number).
    const QString& builtInName() const { return builtInName_; }
    int builtInNumber() const { return builtInNumber_; }

private:
    Kind kind_ = Kind::Flat;
    FlatExpression flat_;
    QList<FormulaToken> tokens_;
    QString builtInName_;
    int builtInNumber_ = 0;
};

} // namespace vora
