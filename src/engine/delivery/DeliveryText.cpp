/*
 * Tests and reshapes text for the delivery file's fixed layouts. A folding table maps each
 * accented letter to its plain letter by position. The character test uses that table to fold text
 * before writing, or simply accepts the accented letters when reading. Small helpers write whole
 * numbers and receipt amounts in their file forms and pad or cut fields to a width.
 */
#include "delivery/DeliveryText.h"

namespace vora {

namespace {

// Both strings must keep the same length and order, because foldAccents takes the plain letter
// found at the accented letter's index.
const QString kAccented = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ");
const QString kFolded = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUYaaaaaceeeeiiiinooooouuuuyy");

bool isWritable(char16_t c) {
    return c == 32 || (c >= 38 && c <= 41) || (c >= 43 && c <= 90) || (c >= 94 && c <= 122);
}

void foldAccents(QString& text) {
    for (QChar& character : text) {
        const qsizetype at = kAccented.indexOf(character);
        if (at >= 0)
            character = kFolded.at(at);
    }
}

} // namespace

bool TestaCaracterValido(QString& text, CharacterRule rule) {
    if (rule == CharacterRule::Read) {
        return std::all_of(text.cbegin(), text.cend(),
                           [](QChar c) { return isWritable(c.unicode()) || kAccented.contains(c); });
    }
    foldAccents(text);
    // The test runs on the folded text before upper-casing, so lower-case plain letters pass the
    // test here.
    const bool valid =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isWritable(c.unicode()); });
    text = text.toUpper();
    return valid;
}

QString FormataN(const QString& text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    const std::optional<Amount> number = Amount::parse(text);
    // Only a negative number is rewritten, from its negation: "-12" gives "12". A positive number,
    // or text that does not parse, comes back unchanged and untrimmed.
    if (number && number->isNegative()) {
        const std::optional<Amount> absolute = number->negated();
        if (absolute)
            return absolute->toString(0, false);
    }
    return text;
}

QString Formata_Double_Rec(std::optional<Amount> amount) {
    // A negative amount gets no minus sign; it is written exactly like a missing one.
    if (!amount || amount->isNegative())
        return QString(15, QLatin1Char('0'));
    return amount->toString(2, false);
}

QString textField(const QString& text, int width) {
    // The true argument cuts a text longer than the width.
    return text.leftJustified(width, QLatin1Char(' '), true);
}

QString zeroPaddedField(const QString& digits, int width) {
    return digits.rightJustified(width, QLatin1Char('0'), true);
}

} // namespace vora
