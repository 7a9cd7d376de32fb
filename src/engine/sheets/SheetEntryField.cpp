#include "sheets/SheetEntryField.h"

#include "sheets/DigitMask.h"
#include "shell/KeyFilter.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kDelete = 127;

const QString kFreeTextDomain = QStringLiteral("2");
const QString kEmailDomain = QStringLiteral("4");

bool isAsciiDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

bool isAsciiLetter(QChar character) {
    return (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z');
}

} // namespace

QString SheetEntryField::qtInputMask() const {
    return DigitMask(mask).qtInputMask();
}

QString SheetEntryField::maskPattern() const {
    return DigitMask(mask).pattern();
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
        for (const QChar literal : DigitMask(mask).literals())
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
    return DigitMask(mask).display(stored);
}

QString SheetEntryField::stored(const QString& shown) const {
    return DigitMask(mask).stored(shown);
}

QStringList columnsOf(const QList<SheetEntryField>& fields) {
    QStringList columns;
    for (const SheetEntryField& field : fields)
        columns.append(field.column);
    return columns;
}

} // namespace vora
