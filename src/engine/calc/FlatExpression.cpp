#include "calc/FlatExpression.h"

#include "shell/TextRoutines.h"

namespace vora {

int FlatExpression::readItem(QStringView reference) {
    if (reference.size() != 2 || !isAsciiDigit(reference[0]) || !isAsciiDigit(reference[1]))
        return InvalidItem;
    return reference[0].digitValue() * 10 + reference[1].digitValue();
}

FlatExpression FlatExpression::parse(QStringView text) {
    FlatExpression expression;
    expression.first = readItem(text.mid(0, 2));
    qsizetype at = 2;
    while (at < text.size() && text[at] != QLatin1Char(' ')) {
        const QChar op = text[at++];
        if (op == QLatin1Char('%')) {
            expression.factor = NumericConstant::read(text.mid(at));
            break;
        }
        expression.steps.append({op, readItem(text.mid(at, 2))});
        at += 2;
    }
    return expression;
}

} // namespace vora
