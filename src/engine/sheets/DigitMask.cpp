#include "sheets/DigitMask.h"

namespace vora {

namespace {

constexpr char16_t kDigit = u'9';
constexpr char16_t kEscape = u'\\';

// Characters that QLineEdit::setInputMask reads as placeholders or directives.
bool isQtMaskSpecial(QChar character) {
    return QStringLiteral("AaNnXx90DdHhBb#<>!;[]{}\\").contains(character);
}

bool isAsciiDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

} // namespace

int DigitMask::digitPlaces() const {
    int places = 0;
    for (qsizetype i = 0; i < written_.size(); ++i) {
        if (written_.at(i) == kEscape)
            ++i;
        else if (written_.at(i) == kDigit)
            ++places;
    }
    return places;
}

QString DigitMask::literals() const {
    QString literals;
    for (qsizetype i = 0; i < written_.size(); ++i) {
        if (written_.at(i) == kEscape && i + 1 < written_.size())
            literals.append(written_.at(++i));
        else if (written_.at(i) != kDigit)
            literals.append(written_.at(i));
    }
    return literals;
}

QString DigitMask::qtInputMask() const {
    if (isEmpty())
        return {};
    QString qtMask;
    for (qsizetype i = 0; i < written_.size(); ++i) {
        QChar character = written_.at(i);
        if (character == kDigit) {
            qtMask.append(u'0');
            continue;
        }
        if (character == kEscape && i + 1 < written_.size())
            character = written_.at(++i);
        if (isQtMaskSpecial(character))
            qtMask.append(kEscape);
        qtMask.append(character);
    }
    return qtMask + QStringLiteral(";_");
}

QString DigitMask::pattern() const {
    QString pattern;
    for (qsizetype i = 0; i < written_.size(); ++i) {
        if (written_.at(i) == kEscape && i + 1 < written_.size())
            ++i;
        pattern.append(written_.at(i));
    }
    return pattern;
}

QString DigitMask::display(const QString& stored) const {
    if (isEmpty() || stored.size() != digitPlaces())
        return stored;
    QString shown;
    qsizetype next = 0;
    for (qsizetype i = 0; i < written_.size(); ++i) {
        if (written_.at(i) == kEscape && i + 1 < written_.size())
            shown.append(written_.at(++i));
        else if (written_.at(i) == kDigit)
            shown.append(stored.at(next++));
        else
            shown.append(written_.at(i));
    }
    return shown;
}

QString DigitMask::stored(const QString& shown) const {
    if (isEmpty())
        return shown;
    QString digits;
    for (const QChar character : shown) {
        if (isAsciiDigit(character))
            digits.append(character);
    }
    return digits;
}

} // namespace vora
