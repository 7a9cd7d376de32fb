#include "verify/FieldChecks.h"

#include "store/Database.h"

namespace vora {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUnaccentedLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool hasBlank(const QString& text) {
    return text.contains(QLatin1Char(' '));
}

bool isAllDigits(const QString& text) {
    for (const QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

bool isAllZeros(const QString& text) {
    return !text.isEmpty() && text.count(QLatin1Char('0')) == text.size();
}

// The character at a position counted from 1; a null character outside the text.
QChar charAt(const QString& text, int position) {
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

// Digit value of the character at a position; any other character, or none, counts as 0.
int digitAt(const QString& text, int position) {
    const QChar c = charAt(text, position);
    return isDigit(c) ? c.digitValue() : 0;
}

QChar digitChar(int digit) {
    return QLatin1Char(char('0' + digit));
}

// The number the digits of a text spell, non-digits counting as 0.
qint64 numericValue(const QString& text) {
    qint64 value = 0;
    for (int position = 1; position <= text.size(); ++position)
        value = value * 10 + digitAt(text, position);
    return value;
}

// Sum of value times weight from a position leftwards to position 1. The weights start at
// firstWeight and grow by one; past maxWeight they start again at 2.
int cyclicWeightedSum(const QString& text, int from, int firstWeight, int maxWeight) {
    int sum = 0;
    int weight = firstWeight;
    for (int position = from; position >= 1; --position) {
        sum += digitAt(text, position) * weight;
        weight = weight + 1 > maxWeight ? 2 : weight + 1;
    }
    return sum;
}

// Sum of value times weight from a position leftwards to position 1, the weights 2, 3, 4, ...
// growing without starting again.
int increasingWeightedSum(const QString& text, int from) {
    int sum = 0;
    for (int position = from; position >= 1; --position)
        sum += digitAt(text, position) * (from - position + 2);
    return sum;
}

// The process-number check digit of a weighted sum: remainder 0 gives 1, remainder 1 gives 0.
int processDigit(int sum) {
    const int remainder = sum % 11;
    if (remainder == 0)
        return 1;
    if (remainder == 1)
        return 0;
    return 11 - remainder;
}

bool isLeapYear(int year) {
    return year % 4 == 0;
}

int daysInMonth(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

bool isValidDay(int day, int month, int year) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(month, year);
}

// The year of a date text of digits: "19" before the two digits of a six-digit text, the four
// digits of an eight-digit one; no year for other lengths or the year "0000".
std::optional<int> yearOfDate(const QString& text) {
    if (text.size() == 6)
        return 1900 + int(numericValue(text.mid(4, 2)));
    if (text.size() == 8 && text.mid(4, 4) != QLatin1String("0000"))
        return int(numericValue(text.mid(4, 4)));
    return std::nullopt;
}

// A date text rearranged as year, month, day and read as a number, so that dates order as numbers.
qint64 dateOrderKey(const QString& text, int yearLength, bool withSeparators) {
    const int separator = withSeparators ? 1 : 0;
    const QString day = text.mid(0, 2);
    const QString month = text.mid(2 + separator, 2);
    const QString year = text.mid(4 + 2 * separator, yearLength);
    return numericValue(year + month + day);
}

// A trimmed, non-empty Tarvo request number judged in the order malformed, position 17, binding
// to the declarant, position 18.
int tarvoRequestResult(const QString& number, const QString& declarationCnpj) {
    if (number.size() != 24 || isAllZeros(number) || Critica_Numero_Tarvo(number) == 1)
        return 1;
    if (number.at(16) != QLatin1Char('1'))
        return 3;
    const QString composite = declarationCnpj.left(8) + number.left(10) + number.mid(20, 2);
    if (Confere_DV_Tarvo_CNPJ(composite) == 1)
        return 2;
    if (number.at(17) != QLatin1Char('7') && number.at(17) != QLatin1Char('3'))
        return 4;
    return 0;
}

// An administrative process number; a valid 17-character one starting "00" is cut in place to
// its 15-character form, whose check digits are the same.
int administrativeProcessResult(QString& number) {
    if (Critica_Processo(number) == 1 || number == QLatin1String("0"))
        return -1;
    const QString trimmed = trimBlanks(number);
    if (trimmed.size() == 17 && trimmed.startsWith(QLatin1String("00")))
        number = trimmed.mid(2);
    return 0;
}

} // namespace

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

int Tamanho_Aparado(const QString& text) {
    return int(trimBlanks(text).size());
}

bool hasOnlyDigits(const QString& text) {
    return Tipo_Conteudo(text) == 1;
}

int Tipo_Conteudo(const QString& text) {
    if (trimBlanks(text).isEmpty() && !text.isEmpty())
        return 5;
    bool digit = false, sign = false, letter = false, other = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            digit = true;
        else if (i == 0 && c == QLatin1Char('-'))
            sign = true;
        else if (c == QLatin1Char(' ') || isUnaccentedLetter(c))
            letter = true;
        else
            other = true;
    }
    if (!other && !letter && digit)
        return sign ? 6 : 1;
    if (!other && letter)
        return digit ? 2 : 3;
    if (other)
        return 4;
    return 0;
}

bool Confere_DV11(const QString& text, int position, int maxWeight) {
    const int remainder = cyclicWeightedSum(text, position, 1, maxWeight) % 11;
    return remainder == 0 || (remainder == 1 && charAt(text, position) == QLatin1Char('0'));
}

QString Calcula_DV11(const QString& text, int position, int maxWeight) {
    const int digit = 11 - cyclicWeightedSum(text, position - 1, 2, maxWeight) % 11;
    return QString(digitChar(digit >= 10 ? 0 : digit));
}

bool Critica_CNPJ(const QString& text) {
    const QString cnpj = trimBlanks(text);
    if (cnpj.size() != 14 || !isAllDigits(cnpj))
        return false;
    if (cnpj.mid(8, 4) == QLatin1String("0000"))
        return false;
    return Confere_DV11(cnpj, 13, 9) && Confere_DV11(cnpj, 14, 9);
}

bool Critica_CPF(const QString& text) {
    const QString cpf = trimBlanks(text);
    if (cpf == QLatin1String("00000000000"))
        return false;
    if (cpf.size() != 11 || !isAllDigits(cpf))
        return false;
    return Confere_DV_CPF(cpf);
}

bool Confere_DV_CPF(const QString& text) {
    return Confere_DV11(text, 10, 10) && Confere_DV11(text, 11, 11);
}

bool Critica_Data(const QString& text) {
    // Digits only, so the text has no blanks to trim.
    if (Tamanho_Aparado(text) < 6 || Tipo_Conteudo(text) != 1 || isAllZeros(text))
        return false;
    const std::optional<int> year = yearOfDate(text);
    if (!year)
        return false;
    return isValidDay(int(numericValue(text.mid(0, 2))), int(numericValue(text.mid(2, 2))), *year);
}

std::optional<int> Compara_Datas(const QString& first, const QString& second, int digits,
                                 int withSeparators) {
    if (withSeparators != 0 && withSeparators != 1)
        return std::nullopt;
    const QString a = trimBlanks(first);
    const QString b = trimBlanks(second);
    if (a.isEmpty() || b.isEmpty() || (digits != 6 && digits != 8) || a.size() != b.size())
        return std::nullopt;
    const int yearLength = digits == 8 ? 4 : 2;
    const qint64 keyA = dateOrderKey(a, yearLength, withSeparators == 1);
    const qint64 keyB = dateOrderKey(b, yearLength, withSeparators == 1);
    if (keyA == keyB)
        return 0;
    return keyA > keyB ? 1 : 2;
}

bool Existe_UF(const Database& database, const QString& code) {
    QSqlQuery query = database.query(QStringLiteral("SELECT 1 FROM CB_UF WHERE Co_UF = ?"), {code});
    return nextRow(query);
}

int Critica_Processo(const QString& number) {
    const QString trimmed = trimBlanks(number);
    if (trimmed.isEmpty())
        return 0;
    if (hasBlank(trimmed) || (trimmed.size() != 15 && trimmed.size() != 17))
        return 1;
    return Confere_DV_Processo(trimmed, int(trimmed.size()) - 1) ? 0 : 1;
}

bool Confere_DV_Processo(const QString& text, int position) {
    const int first = processDigit(increasingWeightedSum(text, position - 1));
    if (charAt(text, position) != digitChar(first))
        return false;
    const int second = processDigit(increasingWeightedSum(text, position));
    return charAt(text, position + 1) == digitChar(second);
}

int Critica_Numero_Tarvo(const QString& number) {
    const QString trimmed = trimBlanks(number);
    if (trimmed.isEmpty())
        return 0;
    if (hasBlank(trimmed) || trimmed.size() != 24)
        return 1;
    return Confere_DV11(trimmed, 23, 9) && Confere_DV11(trimmed, 24, 9) ? 0 : 1;
}

int Confere_DV_Tarvo_CNPJ(const QString& composite) {
    const QString trimmed = trimBlanks(composite);
    if (hasBlank(trimmed))
        return 1;
    if (trimmed.size() == 8)
        return 0;
    if (trimmed.size() != 20)
        return 1;
    return Confere_DV11(trimmed, 19, 9) && Confere_DV11(trimmed, 20, 9) ? 0 : 1;
}

int Critica_Processo_Tipo(QString& number, const QString& type, const QString& declarationCnpj) {
    if (type == QLatin1String("1"))
        return administrativeProcessResult(number);
    if (type == QLatin1String("2"))
        return Tamanho_Aparado(number) > 15 ? -1 : 0;
    if (type == QLatin1String("3")) {
        const QString trimmed = trimBlanks(number);
        return trimmed.isEmpty() ? 0 : tarvoRequestResult(trimmed, declarationCnpj);
    }
    return 0;
}

} // namespace vora
