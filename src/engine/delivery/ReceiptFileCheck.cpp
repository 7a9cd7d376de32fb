/*
 * Reads delivery and complement files under fixed size limits and checks a delivery file end to
 * end. readReceiptFileText decodes the bytes with fromAnsi and splits them into CR LF lines.
 * ValidaArquivoEntrega then checks the name pattern, the header through headerHolds and each later
 * record through recordChecksumHolds. Last, it compares the running checksum taken at the record
 * that begins with kFileStart with the ten header characters headerReceiptBase returns.
 */
#include "delivery/ReceiptFileCheck.h"

#include "delivery/AnsiCodePage.h"
#include "delivery/Checksums.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace vora {

namespace {

constexpr int kHeaderLength = 248;
constexpr int kShortestRecord = 3;
const QString kFileStart = QStringLiteral("KOVALTER");

QString recordChecksumOf(const QString& text) {
    RunningChecksum unused;
    return CalcHash10(text, unused);
}

} // namespace

ReceiptFileText readReceiptFileText(const QString& path) {
    ReceiptFileText text;
    QFile file(path);
    // errno is cleared before each file call so that failureKindFromFileError sees only the value
    // that call left.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        text.failure = failureKindFromFileError(file.error(), errno);
        return text;
    }
    // Reading one byte past the limit tells a file that is too large without reading it all.
    errno = 0;
    const QByteArray bytes = file.read(ReceiptFileText::kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        text.failure = failureKindFromFileError(file.error(), errno);
        return text;
    }
    if (bytes.size() > ReceiptFileText::kMaxBytes) {
        text.oversized = true;
        return text;
    }
    // A line over kMaxLineLength empties the whole result, so callers never see part of an
    // oversized file; an empty file ends with no lines once the trailing empty piece is removed.
    for (QString line : fromAnsi(bytes).split(QStringLiteral("\r\n"))) {
        if (line.size() > ReceiptFileText::kMaxLineLength) {
            text.oversized = true;
            text.lines.clear();
            return text;
        }
        text.lines.append(line);
    }
    // The CR LF that ends the last line leaves an empty piece after it.
    if (!text.lines.isEmpty() && text.lines.constLast().isEmpty())
        text.lines.removeLast();
    return text;
}

bool isDeliveryFileName(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9]{14}-KOVALTER-2005-[0-9]{4}-.{5}-.{7}.*\\.DEC$"),
        QRegularExpression::DotMatchesEverythingOption);
    // Upper-casing first lets a name ending in ".dec" match, and DotMatchesEverythingOption lets
    // the free parts hold any character.
    return pattern.match(fileName.toUpper()).hasMatch();
}

bool headerHolds(const QString& header, const QString& prefix, const QString& exerciseYear) {
    if (header.size() != kHeaderLength || header.left(12).toUpper() != kFileStart + exerciseYear)
        return false;
    const QString body = header.left(header.size() - kChecksumLength);
    // The prefix and ".DEC" are hashed ahead of the header body, so the same header checked with
    // another prefix fails.
    return recordChecksumOf(prefix + QStringLiteral(".DEC") + body) == header.right(kChecksumLength);
}

QString headerReceiptBase(const QString& header) {
    return header.mid(101, kChecksumLength);
}

bool recordChecksumHolds(const QString& line) {
    // A line no longer than the checksum has no body to check and fails.
    if (line.size() <= kChecksumLength)
        return false;
    return recordChecksumOf(line.left(line.size() - kChecksumLength)) == line.right(kChecksumLength);
}

bool ValidaArquivoEntrega(const QString& path, const QString& exerciseYear) {
    if (!isDeliveryFileName(QFileInfo(path).fileName()))
        return false;
    const ReceiptFileText text = readReceiptFileText(path);
    if (!text.isReadable() || text.lines.size() < 2)
        return false;
    const QString& header = text.lines.constFirst();
    if (!headerHolds(header, header.mid(21, 8), exerciseYear))
        return false;
    const QString storedRunning = headerReceiptBase(header);

    RunningChecksum running;
    std::optional<QString> runningAtReceipt;
    for (qsizetype i = 1; i < text.lines.size(); ++i) {
        const QString& line = text.lines.at(i);
        if (line.size() < kShortestRecord || !recordChecksumHolds(line))
            return false;
        if (line.startsWith(kFileStart))
            runningAtReceipt = running.text();
        running.advance(line);
    }
    return runningAtReceipt == storedRunning;
}

} // namespace vora
