/*
 * Writes and reads the three-line receipt complement of a delivery file. compose builds each line
 * at a fixed width and ends it with CalcHash10 of its text. read checks the line count, each
 * length against kLineLengths and each checksum through recordChecksumHolds. It then cuts the
 * reception fields out of the second line at the offsets compose writes them to, and accepts them
 * only when VA5 returns 1 for the key, CNPJ, receipt base and moment. fileNameFor and belongsTo
 * match complement files to delivery files by base name.
 */
#include "delivery/ReceiptComplement.h"

#include "delivery/Checksums.h"
#include "delivery/ReceiptFileCheck.h"

#include <QFileInfo>
#include <array>

namespace vora {

namespace {

// Each length includes the trailing checksum; compose pads each body to its length less
// kChecksumLength, e.g. the third line's 48 characters plus the checksum make 58.
constexpr std::array<int, 3> kLineLengths{26, 131, 58};
const QString kExtension = QStringLiteral(".REC");
constexpr int kShortNameLength = 8;

QString withChecksum(const QString& text) {
    // The running checksum CalcHash10 fills is not needed for a single line and is dropped.
    RunningChecksum unused;
    return text + CalcHash10(text, unused);
}

// The moment of reception as the second line writes it, ddmmyyyy and hhmmss; none when the
// digits do not make a real date and time.
std::optional<QDateTime> receptionMoment(const QString& date, const QString& time) {
    const QDate day = QDate::fromString(date, QStringLiteral("ddMMyyyy"));
    const QTime clock = QTime::fromString(time, QStringLiteral("HHmmss"));
    if (!day.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(day, clock);
}

} // namespace

QString ReceiptComplement::receivingPointText(const QString& kind, const QString& firstPart,
                                              const QString& secondPart) {
    // Only kind "2" with a non-blank first part names a point: kind "2", "AB", "999" gives "AB";
    // kind "2", "AB", "123" gives "AB123"; kind "1" gives an empty text.
    if (kind != QLatin1String("2") || firstPart.trimmed().isEmpty())
        return {};
    if (secondPart == QLatin1String("999"))
        return firstPart;
    return firstPart + secondPart;
}

QString ReceiptComplement::fileNameFor(const QString& deliveryFileName) {
    return QFileInfo(deliveryFileName).completeBaseName() + kExtension;
}

bool ReceiptComplement::belongsTo(const QString& complementFileName, const QString& deliveryFileName) {
    const QString name = QFileInfo(complementFileName).completeBaseName();
    const QString deliveryName = QFileInfo(deliveryFileName).completeBaseName();
    // completeBaseName drops only the last extension and the complement's own extension is not
    // compared, so "ABCDEFGHIJ.DEC" matches both "ABCDEFGHIJ.REC" and the 8-character
    // "ABCDEFGH.REC".
    return name == deliveryName || name == deliveryName.left(kShortNameLength);
}

std::optional<ReceiptTransmission> ReceiptComplement::read(const QStringList& lines, const QByteArray& key,
                                                           const QString& cnpj, const QString& receiptBase) {
    if (lines.size() != qsizetype(kLineLengths.size()))
        return std::nullopt;
    for (size_t i = 0; i < kLineLengths.size(); ++i) {
        if (lines.at(qsizetype(i)).size() != kLineLengths.at(i) ||
            !recordChecksumHolds(lines.at(qsizetype(i))))
            return std::nullopt;
    }
    const QString& reception = lines.at(1);
    ReceiptTransmission transmission;
    // Second-line offsets as compose writes them: CNPJ 0-13, "00" 14-15, date 16-23, time 24-29,
    // receipt base from 30, authentication code from 59 (read takes ten characters), point kind
    // 71, point 72-76 split as 2 + 3 characters, certificate NI 77-90.
    transmission.date = reception.mid(16, 8);
    transmission.time = reception.mid(24, 6);
    transmission.authentication = reception.mid(59, 10);
    transmission.receivingPoint =
        receivingPointText(reception.mid(71, 1), reception.mid(72, 2), reception.mid(74, 3));
    transmission.certificateNi = reception.mid(77, 14).trimmed();
    const std::optional<QDateTime> moment = receptionMoment(transmission.date, transmission.time);
    // Digits that make no real date or time, such as "31022005", reject the whole complement.
    if (!moment)
        return std::nullopt;
    const QDate day = moment->date();
    const QTime clock = moment->time();
    if (VA5(key, transmission.authentication, cnpj, receiptBase, day.day(), day.month(), day.year(),
            clock.hour(), clock.minute(), clock.second()) != 1)
        return std::nullopt;
    return transmission;
}

QStringList ReceiptComplement::compose(const QByteArray& key, const QString& cnpj, const QString& receiptBase,
                                       const QDateTime& received, const QString& receivingPointKind,
                                       const QString& receivingPoint, const QString& certificateNi,
                                       const QString& deliveryFileName) {
    const QDate day = received.date();
    const QTime clock = received.time();
    const QString code = authenticationCode(key, cnpj, receiptBase, day.day(), day.month(), day.year(),
                                            clock.hour(), clock.minute(), clock.second());
    const QString first = QStringLiteral("RECIBO-ZEL") + QString::number(day.year()) + QStringLiteral("01");
    QString second = cnpj.leftJustified(14, QLatin1Char(' '), true) + QStringLiteral("00") +
                     received.toString(QStringLiteral("ddMMyyyyHHmmss")) +
                     receiptBase.leftJustified(kChecksumLength, QLatin1Char(' '), true);
    // Padding to 59 puts the authentication code where read takes it, and the two spaces after a
    // ten-character code bring the point kind to offset 71.
    second = second.leftJustified(59, QLatin1Char(' ')) + code + QStringLiteral("  ") +
             receivingPointKind.left(1) + receivingPoint.leftJustified(5, QLatin1Char(' '), true) +
             certificateNi.leftJustified(14, QLatin1Char(' '), true);
    const QString third =
        QFileInfo(deliveryFileName).fileName().toUpper().leftJustified(48, QLatin1Char(' '), true);
    return {withChecksum(first), withChecksum(second.leftJustified(kLineLengths.at(1) - kChecksumLength)),
            withChecksum(third)};
}

} // namespace vora
