#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace vora {

// The checksums the delivery file, the receipt data and the backup copies rest on.

// The 32-bit checksum (zlib's CRC-32) of bytes, continued from the value returned for the
// bytes before them: 0 starts a new checksum, and summing a text piece by piece gives the
// value of the whole.
quint32 Crc32(QByteArrayView bytes, quint32 previous = 0);
// The same over a text in the single-byte code page (Windows-1252).
quint32 Crc32(const QString& text, quint32 previous = 0);

// A checksum as the files write it: exactly 10 decimal digits with leading zeros.
constexpr int kChecksumLength = 10;
QString checksumText(quint32 value);

// The checksum that runs over every record of a delivery file, each record with its own
// checksum appended. Starts at 0 for every file.
class RunningChecksum {
public:
    quint32 value() const { return value_; }
    QString text() const { return checksumText(value_); }
    void advance(const QString& text) { value_ = Crc32(text, value_); }

private:
    quint32 value_ = 0;
};

// The record checksum of a text (10 digits), and the running checksum advanced over the text
// followed by that checksum.
QString CalcHash10(const QString& text, RunningChecksum& running);

// The authentication code of a reception: a keyed HMAC-SHA-256 over the CNPJ, the receipt base
// and the moment of reception, cut to 10 decimal digits. The key is the program's setting and
// never leaves it.
QString authenticationCode(const QByteArray& key, const QString& cnpj, const QString& receiptBase, int day,
                           int month, int year, int hour, int minute, int second);

// 1 when the code is the authentication code of that declaration (CNPJ and receipt base) and
// that moment of reception; 0 otherwise.
int VA5(const QByteArray& key, const QString& code, const QString& cnpj, const QString& receiptBase, int day,
        int month, int year, int hour, int minute, int second);

} // namespace vora
