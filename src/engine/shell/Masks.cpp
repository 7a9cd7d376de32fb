#include "shell/Masks.h"

#include "shell/TextRoutines.h"

#include <QStringList>
#include <array>

namespace vora {

namespace {

// Puts the characters of a value in the places marked N of a pattern; the value must have
// exactly as many characters as the pattern has places.
QString applyPattern(const QString& value, QStringView pattern) {
    if (value.size() != pattern.count(QLatin1Char('N')))
        return value;
    QString shown;
    shown.reserve(pattern.size());
    int next = 0;
    for (QChar place : pattern)
        shown.append(place == QLatin1Char('N') ? value.at(next++) : place);
    return shown;
}

} // namespace

QString maskCnpj(const QString& digits) {
    return applyPattern(digits, u"NN.NNN.NNN/NNNN-NN");
}

QString maskCpf(const QString& digits) {
    return applyPattern(digits, u"NNN.NNN.NNN-NN");
}

QString maskDate(const QString& digits) {
    return applyPattern(digits, digits.size() == 4 ? QStringView(u"NN/NN") : QStringView(u"NN/NN/NNNN"));
}

QString maskReceipt(const QString& digits) {
    return applyPattern(digits, u"NNNNNNNNNN-NN");
}

CnpjCpfMask Mascara_CNPJ_CPF(const QString& value) {
    switch (value.trimmed().size()) {
    case 14:
        return CnpjCpfMask::Cnpj;
    case 11:
        return CnpjCpfMask::Cpf;
    default:
        return CnpjCpfMask::None;
    }
}

// The program writes amounts itself in the Brazilian form, so the regional settings of the
// machine never change what is shown or written.
QString formatAmount(qint64 hundredths) {
    const bool negative = hundredths < 0;
    // Unsigned so that the smallest qint64 has a magnitude too.
    const quint64 magnitude = negative ? 0 - quint64(hundredths) : quint64(hundredths);
    const QString integerDigits = QString::number(magnitude / 100);
    const QString cents = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    QString grouped;
    for (int i = 0; i < integerDigits.size(); ++i) {
        if (i > 0 && (integerDigits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char('.'));
        grouped.append(integerDigits.at(i));
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',') + cents;
}

QString Inverte_Data(const QString& date, int mode) {
    if (date.size() != 8)
        return {};
    if (mode == 0)
        return date.mid(4, 4) + date.mid(2, 2) + date.left(2);
    if (mode == 1)
        return date.mid(6, 2) + date.mid(4, 2) + date.left(4);
    return {};
}

QString Nome_Evento(int eventCode) {
    static const std::array<const char16_t*, 7> kNames{
        u"Normal",      u"Extinção",     u"Fusão", u"Incorporação-Incorporada", u"Incorporação-Incorporadora",
        u"Cisão Total", u"Cisão Parcial"};
    if (eventCode < 0 || eventCode >= int(kNames.size()))
        return {};
    return QString::fromUtf16(kNames[eventCode]);
}

QString Ano_Declaracao(const QString& situation, const QString& calendarYear, const QString& exerciseYear) {
    return situation == QLatin1String("0") ? calendarYear : exerciseYear;
}

QString Resumo_Declaracao(const QString& name, const QString& cnpj, const QString& situation, bool rectifying,
                          const QString& calendarYear, const QString& exerciseYear) {
    return QStringLiteral("Nome Empresarial: ") + kLineBreak + name + kLineBreak + QStringLiteral("CNPJ: ") +
           maskCnpj(cnpj) + kLineBreak + QStringLiteral("Ano-calendário: ") +
           Ano_Declaracao(situation, calendarYear, exerciseYear) + kLineBreak + QStringLiteral("Tipo: ") +
           (rectifying ? QStringLiteral("Retificadora") : QStringLiteral("Original"));
}

QString Retira_Mascara(const QString& text) {
    QString digits = text;
    if (text.size() == 18)
        return digits.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    if (text.size() == 14 && text.contains(QLatin1Char('.')))
        return digits.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    if (text.size() == 14)
        return text;
    return {};
}

} // namespace vora
