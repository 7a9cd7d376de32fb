#include "calc/TransportReference.h"

namespace vora {

namespace {

// The leading digits of a piece of text (blanks in front skipped), as a number; 0 without.
int leadingNumber(QStringView text) {
    text = text.trimmed();
    int number = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

} // namespace

TransportReference TransportReference::parse(const QString& text) {
    TransportReference reference;
    if (text.trimmed().isEmpty())
        return reference;
    const QStringView view(text);
    if (text.startsWith(QLatin1Char('#'))) {
        reference.kind = Kind::BuiltIn;
        reference.builtInName = view.mid(1, 6).trimmed().toString();
        return reference;
    }
    reference.kind = Kind::StoredLine;
    reference.sourceSheet = view.mid(1, 5).trimmed().toString();
    reference.sourceItem = leadingNumber(view.mid(7, 2));
    reference.sourceGroup = leadingNumber(view.mid(10, 1));
    return reference;
}

} // namespace vora
