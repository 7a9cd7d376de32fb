/*
 * Turns an import field's text into an ImportedField, chosen by its layout line's format code.
 * readImportedField switches on the code. Its helpers classify the text with Tipo_Conteudo and
 * hasOnlyDigits, scale digit strings into amounts and reorder dates. Codes the switch does not
 * list come back with known false.
 */
#include "import/ImportFieldFormats.h"

#include "calc/Amount.h"
#include "verify/FieldChecks.h"

namespace vora {

namespace {

// Content classes of Tipo_Conteudo.
constexpr int kDigits = 1;
constexpr int kBlanks = 5;
constexpr int kSignedDigits = 6;

bool isBlank(const QString& text) {
    return Tipo_Conteudo(text) == kBlanks;
}

bool isDigitsOrBlank(const QString& text) {
    return hasOnlyDigits(text) || isBlank(text);
}

bool isTrimmedDigitsOrBlank(const QString& text) {
    return hasOnlyDigits(text.trimmed()) || isBlank(text);
}

bool isAllZeros(const QString& text) {
    // Empty text is not all zeros. For "000" the column gets an empty string instead of the zeros.
    return !text.isEmpty() && text.count(QLatin1Char('0')) == text.size();
}

// The number the digits (and a leading minus) spell, divided by a power of ten.
QVariant scaled(const QString& digits, qint64 divisor) {
    // Text that toLongLong cannot parse counts as 0, and an Amount that cannot be made or scaled
    // gives 0.0. Example: "-0250" with divisor 100 gives -250, then -2.5.
    bool number = false;
    const qint64 whole = digits.toLongLong(&number);
    const std::optional<Amount> amount = Amount::fromInteger(number ? whole : 0);
    const std::optional<Amount> value = amount ? amount->scaledBy(1, divisor) : std::nullopt;
    return value ? value->toDouble() : 0.0;
}

// yyyymmdd as the ddmmyyyy the table keeps.
QString storedDate(const QString& digits) {
    // Only the last eight characters count: "20050131" gives "31" + "01" + "2005", which is
    // "31012005".
    const QString date = digits.right(8);
    return date.mid(6, 2) + date.mid(4, 2) + date.left(4);
}

ImportedField field(bool wellFormed, std::optional<QVariant> value) {
    ImportedField read;
    read.wellFormed = wellFormed;
    read.value = std::move(value);
    return read;
}

ImportedField amount(const QString& text, bool signedAllowed, qint64 divisor) {
    const int kind = Tipo_Conteudo(text);
    // The value is still computed when the form is wrong, so the caller decides whether it is
    // used.
    const bool wellFormed = kind == kDigits || (signedAllowed && kind == kSignedDigits);
    return field(wellFormed, scaled(text, divisor));
}

// A line that stands for a column but takes no room in the record.
ImportedField columnWithoutRoom() {
    ImportedField read;
    read.checksDomain = false;
    read.takesRoom = false;
    return read;
}

} // namespace

ImportedField readImportedField(int format, const QString& text, bool afterLastStoredField) {
    const QString trimmed = text.trimmed();
    switch (format) {
    // Code 0 also skips the domain check and takes no room.
    case 0: {
        // Not part of the record: the writer writes nothing for it and counts no column.
        ImportedField read = columnWithoutRoom();
        read.takesColumn = false;
        return read;
    }
    case 1:
        // Code 1 stores the text untrimmed and accepts any content on the line after the last
        // stored field.
        return field(isBlank(text) || afterLastStoredField, text);
    case 2:
        return field(true, trimmed.toUpper());
    case 3:
        return field(isTrimmedDigitsOrBlank(text), trimmed.toUpper());
    case 4:
        return field(hasOnlyDigits(text), trimmed.toUpper());
    case 5:
    case 14:
    case 21:
    case 35:
    case 38:
        // The form allows only digits or blanks. A run of zeros is stored as empty, and other text
        // is kept untrimmed.
        return field(isDigitsOrBlank(text), isAllZeros(text) ? QString() : text);
    case 39:
        return field(isDigitsOrBlank(text), isAllZeros(text) ? QString() : storedDate(trimmed));
    case 6:
    case 7:
    case 8:
        return field(isTrimmedDigitsOrBlank(text), trimmed);
    case 9:
    case 30:
        return columnWithoutRoom();
    case 10:
    case 15:
    case 17:
    case 32:
        return amount(text, false, 100);
    case 11:
    case 13:
        return amount(text, true, 100);
    case 12:
    case 31: {
        // Recomputed after the import: only the form is checked.
        ImportedField read = field(hasOnlyDigits(text), 0.0);
        read.checksDomain = false;
        return read;
    }
    case 16:
        return amount(text, false, 10000);
    case 20:
        return field(true, text);
    case 22:
    case 23:
        return field(hasOnlyDigits(text), text);
    case 34:
        return amount(text, false, 1000);
    case 36: {
        // The kind is taken from the trimmed text, but blankness is judged on the untrimmed text.
        const int kind = Tipo_Conteudo(trimmed);
        return field((kind >= 1 && kind <= 4) || isBlank(text), isAllZeros(trimmed) ? QString() : trimmed);
    }
    default: {
        // Every other flag keeps its default and value stays empty, so the column keeps what it
        // had.
        ImportedField read;
        read.known = false;
        return read;
    }
    }
}

} // namespace vora
