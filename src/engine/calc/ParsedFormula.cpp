#include "calc/ParsedFormula.h"

namespace vora {

namespace {

bool startsWithOneOf(const QString& text, QStringView characters) {
    return !text.isEmpty() && characters.contains(text.front());
}

// Splits a formula with groups into its tokens. w is the text still to read; q the 1-based
// position of the next "(" as the steps below use it. No result when a group is opened and
// not closed with nothing after it.
std::optional<QStringList> tokenize(const QString& formula) {
    QStringList tokens;
    QString w = formula;
    qsizetype q = formula.indexOf(QLatin1Char('(')) + 1;
    bool joinFirst = true;
    while (true) {
        if (joinFirst) {
            if (startsWithOneOf(w, u"+-%*")) {
                // The operator that joins the next group; when a group follows, it is dropped
                // together with its "(".
                if (q == 1) {
                    tokens.append(w.left(1));
                    w.remove(0, 1);
                } else {
                    tokens.append(w.mid(q - 2, 1));
                    w.remove(0, q);
                }
            } else if (w.startsWith(QLatin1Char('('))) {
                w.remove(0, 1);
            } else {
                // The flat expression in front of the first group, up to its joining operator.
                const qsizetype length = std::max<qsizetype>(q - 2, 0);
                tokens.append(w.left(length));
                w.remove(0, length);
                q = 2;
            }
        }
        joinFirst = true;
        if (startsWithOneOf(w, u"+-"))
            continue;

        const qsizetype r = w.indexOf(QLatin1Char(')')) + 1;
        if (r == 0) {
            if (w.isEmpty())
                return std::nullopt;
            tokens.append(w);
            return tokens;
        }
        tokens.append(w.left(r - 1));
        w.remove(0, r);

        q = w.indexOf(QLatin1Char('(')) + 1;
        if (q == 0) {
            if (w.isEmpty())
                return tokens;
            if (!w.startsWith(QLatin1Char('%'))) {
                tokens.append(w);
                return tokens;
            }
            q = 1;
        }
    }
}

FormulaToken makeToken(const QString& text) {
    FormulaToken token;
    token.text = text;
    if (!token.isOperator()) {
        token.flat = FlatExpression::parse(text);
        token.constant = NumericConstant::read(text);
        token.amount = Amount::parse(text, &token.amountError);
    }
    return token;
}

int readFunctionNumber(QStringView digits) {
    int number = 0;
    for (const QChar c : digits.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

} // namespace

ParsedFormula ParsedFormula::parse(const QString& formula) {
    ParsedFormula parsed;
    if (formula.startsWith(QLatin1Char('#'))) {
        parsed.kind_ = Kind::BuiltIn;
        parsed.builtInName_ = formula.mid(1, 6).trimmed();
        parsed.builtInNumber_ = readFunctionNumber(QStringView(formula).mid(8, 2));
    } else if (!formula.contains(QLatin1Char('('))) {
        parsed.kind_ = Kind::Flat;
        parsed.flat_ = FlatExpression::parse(formula);
    } else if (const std::optional<QStringList> tokens = tokenize(formula)) {
        parsed.kind_ = Kind::Grouped;
        for (const QString& text : *tokens)
            parsed.tokens_.append(makeToken(text));
    } else {
        parsed.kind_ = Kind::UnclosedGroup;
    }
    return parsed;
}

QStringList ParsedFormula::tokenTexts() const {
    QStringList texts;
    for (const FormulaToken& token : tokens_)
        texts.append(token.text);
    return texts;
}

} // namespace vora
