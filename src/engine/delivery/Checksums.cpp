/*
 * Computes CRC-32 sums over bytes or over text in the single-byte code page, formats them as
 * 10-digit texts, and derives a keyed 10-digit authentication code. CalcHash10 links each record
 * to a RunningChecksum: the record gets its own CRC, and the running value then moves on over the
 * record with that CRC appended. authenticationCode signs the message built by signedMessage with
 * HMAC-SHA-256, reads the first 8 bytes of the MAC as one number and keeps its last ten decimal
 * digits. VA5 recomputes that code and compares it with the one given.
 */
#include "delivery/Checksums.h"

#include "delivery/AnsiCodePage.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <limits>
#include <zlib.h>

namespace vora {

namespace {

// The modulus for the authentication code: any remainder lies in 0 to 9 999 999 999, so it never
// needs more than 10 digits.
constexpr quint64 kTenDigits = 10'000'000'000ULL;

// The message an authentication code signs: the texts in the code page, each ended by a
// separator that none of them holds, then the moment as ddmmyyyyhhmmss.
QByteArray signedMessage(const QString& cnpj, const QString& receiptBase, int day, int month, int year,
                         int hour, int minute, int second) {
    QByteArray message = toAnsi(cnpj.trimmed());
    message.append('\x1f');
    message.append(toAnsi(receiptBase.trimmed()));
    message.append('\x1f');
    // Each part of the moment has a fixed width, so 5 March 2005 at 09:07:03 becomes
    // "05032005090703".
    message.append(QByteArray::number(day).rightJustified(2, '0'));
    message.append(QByteArray::number(month).rightJustified(2, '0'));
    message.append(QByteArray::number(year).rightJustified(4, '0'));
    message.append(QByteArray::number(hour).rightJustified(2, '0'));
    message.append(QByteArray::number(minute).rightJustified(2, '0'));
    message.append(QByteArray::number(second).rightJustified(2, '0'));
    return message;
}

} // namespace

quint32 Crc32(QByteArrayView bytes, quint32 previous) {
    uLong value = previous;
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype left = bytes.size();
    // zlib takes the length as a 32-bit count: a longer text is summed in pieces.
    while (left > 0) {
        // For a size above the largest uInt, the first piece takes that maximum and the loop sums
        // the rest from where it stopped. Passing value on from piece to piece gives the same CRC
        // as one call over the whole text.
        const auto piece = uInt(std::min<qsizetype>(left, std::numeric_limits<uInt>::max()));
        value = ::crc32(value, data, piece);
        data += piece;
        left -= piece;
    }
    // The CRC-32 value fits in 32 bits even when uLong is wider.
    return quint32(value);
}

quint32 Crc32(const QString& text, quint32 previous) {
    return Crc32(QByteArrayView(toAnsi(text)), previous);
}

QString checksumText(quint32 value) {
    // 123456 becomes "0000123456". The largest quint32, 4294967295, already has 10 digits, so the
    // text is never longer.
    return QString::number(value).rightJustified(10, QLatin1Char('0'));
}

QString CalcHash10(const QString& text, RunningChecksum& running) {
    // The record's own checksum starts at 0, independent of the running value.
    const QString recordChecksum = checksumText(Crc32(text));
    running.advance(text + recordChecksum);
    return recordChecksum;
}

QString authenticationCode(const QByteArray& key, const QString& cnpj, const QString& receiptBase, int day,
                           int month, int year, int hour, int minute, int second) {
    const QByteArray mac = QMessageAuthenticationCode::hash(
        signedMessage(cnpj, receiptBase, day, month, year, hour, minute, second), key,
        QCryptographicHash::Sha256);
    // The first 8 bytes of the MAC are read big-endian, first byte highest, into one 64-bit
    // number.
    quint64 leading = 0;
    for (int i = 0; i < 8; ++i)
        leading = (leading << 8) | static_cast<unsigned char>(mac.at(i));
    return QString::number(leading % kTenDigits).rightJustified(10, QLatin1Char('0'));
}

int VA5(const QByteArray& key, const QString& code, const QString& cnpj, const QString& receiptBase, int day,
        int month, int year, int hour, int minute, int second) {
    const QString expected =
        authenticationCode(key, cnpj, receiptBase, day, month, year, hour, minute, second);
    // Blanks around the given code are ignored, but its digits must match exactly, leading zeros
    // included.
    return code.trimmed() == expected ? 1 : 0;
}

} // namespace vora
