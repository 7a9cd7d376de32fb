/*
 * Reads a copy file once and judges it whole, refused, unreadable or stopped. readCopy hands the
 * device to a CopyLineReader. Its loop reads one bounded line at a time, strips the CR LF or cuts
 * the line after the end-of-file mark, and sends it by its first two characters to the header,
 * trailer or data-line step. Those steps share the running CRC-32, the checksum stored in the
 * header and the two flags for header and trailer seen, and they refuse any line that is out of
 * order.
 */
#include "backup/CopyReader.h"

#include "delivery/AnsiCodePage.h"
#include "delivery/Checksums.h"

#include <QFile>
#include <cerrno>

namespace vora {

namespace {

using namespace copyformat;

class CopyLineReader {
public:
    CopyLineReader(QIODevice& device, const CopyLayout& layout, const DataLineHandler& onDataLine)
        : device_(device)
        , layout_(layout)
        , onDataLine_(onDataLine) {}

    // Only a Whole verdict is checked further; Refused, ReadFailed and Stopped come back as the
    // loop left them. The stored checksum is set by this point, because a trailer is taken only
    // after a header.
    CopyReading read() {
        reading_.verdict = readLines();
        if (reading_.verdict == CopyVerdict::Whole && !trailerSeen_)
            reading_.verdict = refuse(CopyRefusal::CutShort);
        else if (reading_.verdict == CopyVerdict::Whole && *stored_ != checksum_)
            reading_.verdict = refuse(CopyRefusal::Damaged);
        return reading_;
    }

private:
    CopyVerdict readLines() {
        const qint64 bound = layout_.longestLine();
        while (!trailerSeen_) {
            errno = 0;
            // Qt reads at most one byte fewer than the limit, so a line may hold up to the longest
            // line with its CR LF. errno is cleared first so that readFailure sees only this
            // read's error.
            QByteArray line = device_.readLine(bound + 1);
            if (deviceFailed() || (line.isEmpty() && !device_.atEnd()))
                return readFailure();
            // An empty file also ends here, and read() then refuses it as cut short.
            if (line.isEmpty())
                return CopyVerdict::Whole; // judged by the trailer and the checksum
            const qsizetype endMark = line.indexOf(kEndOfFile);
            if (endMark >= 0) {
                // The mark itself is kept, because the trailer is compared with it included;
                // anything after it on that line is dropped.
                line.truncate(endMark + 1);
            } else if (line.endsWith("\r\n")) {
                line.chop(2);
            } else if (device_.atEnd()) {
                return refuseUnended(line);
            } else {
                return refuse(CopyRefusal::Malformed); // longer than any line of a copy
            }
            const CopyVerdict verdict = takeLine(line);
            if (verdict != CopyVerdict::Whole)
                return verdict;
        }
        return CopyVerdict::Whole;
    }

    CopyVerdict refuse(CopyRefusal refusal) {
        reading_.refusal = refusal;
        return CopyVerdict::Refused;
    }

    // A file that ends inside a line was cut short, unless it began with no copy's header.
    CopyVerdict refuseUnended(const QByteArray& line) {
        // A fragment such as "00VORA", a prefix of the header start, counts as a begun copy and
        // gives CutShort.
        const bool copyBegun = headerSeen_ || kHeaderStart.startsWith(line.left(kHeaderStart.size()));
        return refuse(copyBegun ? CopyRefusal::CutShort : CopyRefusal::Malformed);
    }

    bool deviceFailed() const {
        // Only file devices report an error code; for other devices, an empty read before the end
        // is the sign of failure.
        const auto* file = qobject_cast<const QFileDevice*>(&device_);
        return file && file->error() != QFileDevice::NoError;
    }

    CopyVerdict readFailure() {
        // errno is captured before any later call can change it.
        const int systemError = errno;
        if (auto* file = qobject_cast<QFileDevice*>(&device_))
            reading_.failure = copyFailureOf(*file, systemError);
        else
            reading_.failure = {75, device_.errorString()};
        return CopyVerdict::ReadFailed;
    }

    CopyVerdict takeLine(const QByteArray& line) {
        // A lone end-of-file mark, cut to one byte, is refused here.
        if (line.size() < 2)
            return refuse(CopyRefusal::Malformed);
        if (line.startsWith("00"))
            return takeHeader(line);
        if (line.startsWith("99"))
            return takeTrailer(line);
        return takeDataLine(line);
    }

    CopyVerdict takeHeader(const QByteArray& line) {
        if (headerSeen_ || line.size() != kHeaderWidth || !line.startsWith(kHeaderStart))
            return refuse(CopyRefusal::Malformed);
        stored_ = parseChecksumField(QByteArrayView(line).sliced(kChecksumStart, kChecksumWidth));
        if (!stored_)
            return refuse(CopyRefusal::Malformed);
        headerSeen_ = true;
        reading_.versionTag = fromAnsi(line.mid(kVersionTagStart, kVersionTagWidth)).trimmed();
        // The checksum covers the header as the writer counted it: the placeholder in the checksum
        // field, then CR LF.
        checksum_ =
            Crc32(QByteArrayView(line.left(kChecksumStart) + kChecksumPlaceholder + kLineEnd), checksum_);
        return CopyVerdict::Whole;
    }

    CopyVerdict takeTrailer(const QByteArray& line) {
        if (!headerSeen_ || line != kTrailer)
            return refuse(CopyRefusal::Malformed);
        trailerSeen_ = true;
        // The trailer, end-of-file mark included, is counted without a line end, as the writer
        // counts it.
        checksum_ = Crc32(QByteArrayView(line), checksum_);
        return CopyVerdict::Whole;
    }

    CopyVerdict takeDataLine(const QByteArray& line) {
        bool numeric = false;
        // Lines starting with "00" and "99" were already taken, so only table numbers reach here;
        // a number that is not numeric or names no table is refused.
        const int number = line.left(2).toInt(&numeric);
        if (!headerSeen_ || !numeric || !layout_.hasTable(number))
            return refuse(CopyRefusal::Malformed);
        const CopyTable& table = layout_.table(number);
        if (line.size() != table.lineWidth())
            return refuse(CopyRefusal::Malformed);
        checksum_ = Crc32(QByteArrayView(line + kLineEnd), checksum_);
        if (reading_.firstLine.isEmpty())
            reading_.firstLine = line;
        // The line is counted in the checksum before the handler sees it; a false return stops the
        // reading.
        if (onDataLine_ && !onDataLine_(table, line))
            return CopyVerdict::Stopped;
        return CopyVerdict::Whole;
    }

    QIODevice& device_;
    const CopyLayout& layout_;
    const DataLineHandler& onDataLine_;
    CopyReading reading_;
    quint32 checksum_ = 0;
    std::optional<quint32> stored_;
    bool headerSeen_ = false;
    bool trailerSeen_ = false;
};

} // namespace

CopyReading readCopy(QIODevice& device, const CopyLayout& layout, const DataLineHandler& onDataLine) {
    return CopyLineReader(device, layout, onDataLine).read();
}

CopyReading readCopy(const QString& path, const CopyLayout& layout, const DataLineHandler& onDataLine) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        CopyReading reading;
        reading.verdict = CopyVerdict::ReadFailed;
        reading.failure = copyFailureOf(file, errno);
        reading.openFailed = true;
        return reading;
    }
    return readCopy(file, layout, onDataLine);
}

} // namespace vora
