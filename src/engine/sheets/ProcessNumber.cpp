#include "sheets/ProcessNumber.h"

namespace vora {

namespace {

constexpr int kShortAdministrative = 15;
constexpr int kLongAdministrative = 17;
constexpr int kTarvo = 24;

QString applyPattern(const QString& digits, QStringView pattern) {
    QString shown;
    shown.reserve(pattern.size());
    int next = 0;
    for (QChar place : pattern)
        shown.append(place == QLatin1Char('N') ? digits.at(next++) : place);
    return shown;
}

bool hasFormattedLength(const QString& number) {
    return isDigitsOnly(number) && (number.size() == kShortAdministrative ||
                                    number.size() == kLongAdministrative || number.size() == kTarvo);
}

} // namespace

ProcessKind compensationProcessKind(const QString& processType) {
    if (processType == QLatin1String("1"))
        return ProcessKind::Administrative;
    if (processType == QLatin1String("3"))
        return ProcessKind::Tarvo;
    return ProcessKind::Judicial;
}

ProcessKind suspensionProcessKind(const QString& motive) {
    return motive == QLatin1String("5") ? ProcessKind::Administrative : ProcessKind::Judicial;
}

int processNumberMaxLength(ProcessKind kind) {
    switch (kind) {
    case ProcessKind::Administrative:
        return kLongAdministrative;
    case ProcessKind::Tarvo:
        return kTarvo;
    case ProcessKind::Judicial:
        break;
    }
    return kShortAdministrative;
}

QString formatProcessNumber(const QString& number) {
    if (!hasFormattedLength(number))
        return number;
    switch (number.size()) {
    case kShortAdministrative:
        return applyPattern(number, u"NNNNN.NNNNNN/NN-NN");
    case kLongAdministrative:
        return applyPattern(number, u"NNNNN.NNNNNN/NNNN-NN");
    default:
        return applyPattern(number, u"NNNNN.NNNNN.NNNNNN.N.N.NN-NNNN");
    }
}

QString Mascara_Processo_Exibicao(const QString& number, ProcessKind kind) {
    if (kind == ProcessKind::Judicial)
        return number;
    const QString trimmed = number.trimmed();
    return hasFormattedLength(trimmed) ? formatProcessNumber(trimmed) : QString();
}

QString Mascara_Processo_Edicao(const QString& number, ProcessKind kind) {
    const QString trimmed = number.trimmed();
    switch (kind) {
    case ProcessKind::Administrative:
        return isDigitsOnly(trimmed) &&
                       (trimmed.size() == kShortAdministrative || trimmed.size() == kLongAdministrative)
                   ? trimmed
                   : QString();
    case ProcessKind::Tarvo:
        return isDigitsOnly(trimmed) && trimmed.size() == kTarvo ? trimmed : QString();
    case ProcessKind::Judicial:
        break;
    }
    return number.right(processNumberMaxLength(kind));
}

QString normaliseAdministrativeNumber(const QString& number) {
    if (number.size() == kLongAdministrative && number.startsWith(QLatin1String("00")))
        return number.mid(2);
    return number;
}

bool isDigitsOnly(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace vora
