#include "calc/FormulaEvaluator.h"

#include "calc/FormulaOperands.h"
#include "shell/MessageService.h"
#include "shell/Prompter.h"

#include <QVarLengthArray>

namespace vora {

namespace {

// Ends the evaluation under way; the routine that catches it shows the description.
struct EvaluationFailure {
    QString description;
};

const QString& describe(Amount::ParseError error) {
    return error == Amount::ParseError::Overflow ? FormulaEvaluator::OverflowText
                                                 : FormulaEvaluator::NotANumberText;
}

Amount checked(std::optional<Amount> value) {
    if (!value)
        throw EvaluationFailure{FormulaEvaluator::OverflowText};
    return *value;
}

Amount applyOperator(QChar op, Amount running, Amount value) {
    switch (op.unicode()) {
    case '+':
        return checked(running.plus(value));
    case '-':
        return checked(running.minus(value));
    case '*':
        return checked(running.times(value));
    case '/':
        return value.isZero() ? Amount() : checked(running.dividedBy(value));
    default:
        return Amount();
    }
}

} // namespace

const QString FormulaEvaluator::UnclosedGroupText =
    QStringLiteral("Erro em formula fecha parentese sem abertura.");
const QString FormulaEvaluator::NotANumberText = QStringLiteral("Tipos incompatíveis");
const QString FormulaEvaluator::OverflowText = QStringLiteral("Estouro");

FormulaEvaluator::FormulaEvaluator(const FormulaOperands& operands, Prompter& prompter)
    : operands_(operands)
    , prompter_(prompter) {}

void FormulaEvaluator::registerBuiltIn(const QString& name, BuiltInFunction function) {
    builtIns_.insert(name, std::move(function));
}

Amount FormulaEvaluator::EvaluateFormula(const ParsedFormula& formula, const CompactFormat& format,
                                         int column, const QString& sheetCode) const {
    Amount result;
    try {
        switch (formula.kind()) {
        case ParsedFormula::Kind::BuiltIn:
            result = callBuiltIn(formula, column, sheetCode);
            break;
        case ParsedFormula::Kind::Flat:
            result = EvaluateFlat(formula.flat(), column);
            break;
        case ParsedFormula::Kind::Grouped:
            result = combineTokens(formula.tokens(), column);
            break;
        case ParsedFormula::Kind::UnclosedGroup:
            report(UnclosedGroupText);
            return Amount();
        }
        return checked(roundToCompactFormat(result, format));
    } catch (const EvaluationFailure& failure) {
        report(failure.description);
        return result;
    }
}

Amount FormulaEvaluator::EvaluateFormula(const QString& formula, const CompactFormat& format, int column,
                                         const QString& sheetCode) const {
    return EvaluateFormula(ParsedFormula::parse(formula), format, column, sheetCode);
}

Amount FormulaEvaluator::EvaluateFlat(const FlatExpression& expression, int column) const {
    try {
        Amount running = operand(expression.first, column);
        for (const FlatExpression::Step& step : expression.steps)
            running = applyOperator(step.op, running, operand(step.item, column));
        if (expression.factor)
            running = checked(expression.factor->applyTo(running));
        return running;
    } catch (const EvaluationFailure& failure) {
        report(failure.description);
        return Amount();
    }
}

Amount FormulaEvaluator::EvaluateFlat(QStringView expression, int column) const {
    return EvaluateFlat(FlatExpression::parse(expression), column);
}

Amount FormulaEvaluator::TextToAmount(QStringView text) {
    return Amount::parse(text).value_or(Amount());
}

std::optional<Amount> FormulaEvaluator::operandValue(QStringView cellText) {
    QStringView text = cellText.trimmed();
    if (text.contains(u" %"))
        text.chop(2);
    return Amount::parse(text);
}

std::optional<Amount> FormulaEvaluator::roundToCompactFormat(Amount value, const CompactFormat& format) {
    if (format.format.isEmpty() || format.format.startsWith(QLatin1Char('@')))
        return value;
    return value.roundedHalfAwayFromZero(format.decimals);
}

Amount FormulaEvaluator::callBuiltIn(const ParsedFormula& formula, int column,
                                     const QString& sheetCode) const {
    const auto function = builtIns_.constFind(formula.builtInName());
    if (function == builtIns_.cend())
        return Amount();
    return (*function)(formula.builtInNumber(), column, sheetCode);
}

// Piece tokens take their values first, in order; then the running value starts at the first
// token's value and each later piece joins it by the token in front of it.
Amount FormulaEvaluator::combineTokens(const QList<FormulaToken>& tokens, int column) const {
    QVarLengthArray<Amount, 16> values(tokens.size());
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const FormulaToken& token = tokens[k];
        if (token.isOperator())
            continue;
        if (k > 0 && tokens[k - 1].text == QLatin1String("%")) {
            if (!token.amount)
                throw EvaluationFailure{describe(token.amountError)};
            values[k] = *token.amount;
        } else {
            values[k] = EvaluateFlat(token.flat, column);
        }
    }

    Amount running = values.isEmpty() ? Amount() : values[0];
    for (qsizetype k = 1; k < tokens.size(); ++k) {
        if (tokens[k].isOperator())
            continue;
        const QString& joining = tokens[k - 1].text;
        if (joining == QLatin1String("+"))
            running = checked(running.plus(values[k]));
        else if (joining == QLatin1String("-"))
            running = checked(running.minus(values[k]));
        else if (joining == QLatin1String("*") || joining == QLatin1String("%"))
            running = checked(tokens[k].constant.applyTo(running));
    }
    return running;
}

Amount FormulaEvaluator::operand(int item, int column) const {
    const std::optional<Amount> value =
        item == FlatExpression::InvalidItem ? std::nullopt : operands_.itemValue(item, column);
    if (!value)
        throw EvaluationFailure{NotANumberText};
    return *value;
}

void FormulaEvaluator::report(const QString& description) const {
    showText(prompter_, MessageService::title(), description, MessageStyle{Buttons::Ok, Icon::Critical});
}

} // namespace vora
