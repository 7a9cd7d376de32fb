#pragma once

#include "delivery/ReceiptData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace vora {

// The receipt complement file the transmission leaves beside a delivery file: three CR LF lines
// of 26, 131 and 58 characters, each ending with the 10-digit checksum of the characters before
// it. The second line holds the reception (date, time, authentication code, receiving point and
// the NI of the signing certificate).
class ReceiptComplement {
public:
    // The receiving-point text printed after "Declaração recebida via Internet ": empty for a
    // kind-1 point or a blank identification; the first part alone when the second is "999";
    // otherwise both.
    static QString receivingPointText(const QString& kind, const QString& firstPart,
                                      const QString& secondPart);

    // The complement's name for a delivery file: its name with ".REC" in place of ".DEC".
    static QString fileNameFor(const QString& deliveryFileName);
    // Whether an entry of a folder is the complement of the delivery file: its name without the
    // extension equals the delivery file's, or the first 8 characters of it.
    static bool belongsTo(const QString& complementFileName, const QString& deliveryFileName);

    // The reception the complement tells, when every line has its length and checksum and the
    // authentication code belongs to that CNPJ, receipt base and moment (checked with the key).
    static std::optional<ReceiptTransmission> read(const QStringList& lines, const QByteArray& key,
                                                   const QString& cnpj, const QString& receiptBase);

    // The three lines of the complement of a reception, without their CR LF.
    static QStringList compose(const QByteArray& key, const QString& cnpj, const QString& receiptBase,
                               const QDateTime& received, const QString& receivingPointKind,
                               const QString& receivingPoint, const QString& certificateNi,
                               const QString& deliveryFileName);
};

} // namespace vora
