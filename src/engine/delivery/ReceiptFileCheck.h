#pragma once

#include "shell/FailureKind.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vora {

// The text of a delivery file (or of a receipt complement file) read for checking. Whatever the
// file holds, reading it is bounded: a file larger than any delivery file, or a line longer
// than any record, is refused before it is looked at.
struct ReceiptFileText {
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxLineLength = 1024;

    QStringList lines;                  // without their CR LF
    std::optional<FailureKind> failure; // the file could not be read
    bool oversized = false;

    bool isReadable() const { return !failure && !oversized; }
};
ReceiptFileText readReceiptFileText(const QString& path);

// A delivery file's name: 14 digits, "-KOVALTER-2005-", 4 digits, "-", 5 characters, "-",
// 7 characters, anything, and ".DEC" (letters compared upper-cased).
bool isDeliveryFileName(const QString& fileName);

// A delivery file's header: 248 characters beginning with "KOVALTER" and the exercise year,
// whose last 10 are the checksum of the prefix, ".DEC" and the rest of it.
bool headerHolds(const QString& header, const QString& prefix, const QString& exerciseYear);
// The 10 digits of the header that carry the running checksum of the declaration's records;
// they are also the receipt base.
QString headerReceiptBase(const QString& header);
// A record ends with the 10-digit checksum of the characters before it.
bool recordChecksumHolds(const QString& line);

// Whether the file is a delivery file whole and sound: its name, its header (checksum, and
// "KOVALTER" with the exercise year at its start), every record's checksum, and the running
// checksum over the declaration's records that the header carries.
bool ValidaArquivoEntrega(const QString& path, const QString& exerciseYear);

} // namespace vora
