#include "sheets/SheetEntryField.h"

#include "shell/KeyFilter.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kDelete = 127;
constexpr char16_t kMaskDigit = u'9';
constexpr char16_t kMaskEscape = u'\\';

const QString kFreeTextDomain = QStringLiteral("2");
const QString kEmailDomain = QStringLiteral("4");

bool isAsciiDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

bool isAsciiLetter(QChar character) {
    return (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z');
}

// Characters that QLineEdit::setInputMask reads as placeholders or directives.
bool isQtMaskSpecial(QChar character) {
    return QStringLiteral("AaNnXx90DdHhBb#<>!;[]{}\\").contains(character);
}

// The literal characters of a mask, in order; a "9" is a digit, "\" escapes the next one.
QString maskLiterals(const QString& mask) {
    QString literals;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == kMaskEscape && i + 1 < mask.size())
            literals.append(mask.at(++i));
        else if (mask.at(i) != kMaskDigit)
            literals.append(mask.at(i));
    }
    return literals;
}

// How many digits a mask takes.
qsizetype digitPlaces(const QString& mask) {
    qsizetype places = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == kMaskEscape)
            ++i;
        else if (mask.at(i) == kMaskDigit)
            ++places;
    }
    return places;
}

} // namespace

QString SheetEntryField::qtInputMask() const {
    if (!hasMask())
        return {};
    QString qtMask;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        QChar character = mask.at(i);
        if (character == kMaskDigit) {
            qtMask.append(u'0');
            continue;
        }
        if (character == kMaskEscape && i + 1 < mask.size())
            character = mask.at(++i);
        if (isQtMaskSpecial(character))
            qtMask.append(kMaskEscape);
        qtMask.append(character);
    }
    return qtMask + QStringLiteral(";_");
}

QString SheetEntryField::maskPattern() const {
    QString pattern;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == kMaskEscape && i + 1 < mask.size())
            ++i;
        pattern.append(mask.at(i));
    }
    return pattern;
}

QChar SheetEntryField::filter(QChar typed) const {
    if (typed == QChar(kBackspace))
        return typed;
    if (typed.unicode() < 32 || typed == QChar(kDelete))
        return {};
    switch (kind) {
    case EntryKind::Text:
        return filterTypedCharacter(typed, kFreeTextDomain, false, false);
    case EntryKind::Digits:
        return isAsciiDigit(typed) ? typed : QChar();
    case EntryKind::Uf:
        return isAsciiLetter(typed) ? typed.toUpper() : QChar();
    case EntryKind::Email:
        return filterTypedCharacter(typed, kEmailDomain, false, false);
    case EntryKind::Municipality:
        return {};
    }
    return {};
}

std::optional<QString> SheetEntryField::acceptTyped(const QString& text) const {
    QString value = trimBlanks(text);
    if (hasMask()) {
        for (const QChar literal : maskLiterals(mask))
            value.remove(literal);
    }
    QString accepted;
    for (const QChar typed : value) {
        // The municipality is a list choice: its code is digits.
        const QChar received =
            kind == EntryKind::Municipality ? (isAsciiDigit(typed) ? typed : QChar()) : filter(typed);
        if (received.isNull() || received == QChar(kBackspace))
            return std::nullopt;
        accepted.append(received);
    }
    if (accepted.size() > maxLength)
        return std::nullopt;
    return accepted;
}

QString SheetEntryField::display(const QString& stored) const {
    if (!hasMask() || stored.size() != digitPlaces(mask))
        return stored;
    QString shown;
    qsizetype next = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == kMaskEscape && i + 1 < mask.size())
            shown.append(mask.at(++i));
        else if (mask.at(i) == kMaskDigit)
            shown.append(stored.at(next++));
        else
            shown.append(mask.at(i));
    }
    return shown;
}

QString SheetEntryField::stored(const QString& shown) const {
    if (!hasMask())
        return shown;
    QString digits;
    for (const QChar character : shown) {
        if (isAsciiDigit(character))
            digits.append(character);
    }
    return digits;
}

QStringList columnsOf(const QList<SheetEntryField>& fields) {
    QStringList columns;
    for (const SheetEntryField& field : fields)
        columns.append(field.column);
    return columns;
}

} // namespace vora
