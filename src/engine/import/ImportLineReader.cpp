#include "import/ImportLineReader.h"

#include "import/ImportLimits.h"

#include <QIODevice>

namespace vora {

namespace {

constexpr qint64 kChunk = 64 * 1024;

} // namespace

ImportLineReader::ImportLineReader(QIODevice& device)
    : device_(device) {}

std::optional<ImportLine> ImportLineReader::next() {
    if (state_ != State::Reading)
        return std::nullopt;
    if (at_ >= buffer_.size() && !refill())
        return std::nullopt;
    if (lineNumber_ == import_limits::kLastLineNumber) {
        state_ = State::Oversized;
        return std::nullopt;
    }
    ImportLine line;
    line.number = ++lineNumber_;
    while (!takeUpToLineEnd(line)) {
        if (!refill())
            break;
    }
    if (state_ == State::Failed || state_ == State::Oversized)
        return std::nullopt;
    if (!line.cut && line.bytes.endsWith('\r'))
        line.bytes.chop(1);
    return line;
}

bool ImportLineReader::takeUpToLineEnd(ImportLine& line) {
    const qsizetype end = buffer_.indexOf('\n', at_);
    const qsizetype stop = end < 0 ? buffer_.size() : end;
    // The CR of the line end may stand just past the longest line: one byte more is kept.
    const qsizetype room = import_limits::kLongestLine + 1 - line.bytes.size();
    const qsizetype length = stop - at_;
    line.bytes.append(buffer_.constData() + at_, qMin(length, qMax<qsizetype>(room, 0)));
    if (length > room)
        line.cut = true;
    at_ = end < 0 ? buffer_.size() : end + 1;
    return end >= 0;
}

// Reads the next chunk; false at the end of the file, on a failed read, and past the largest
// file the import takes.
bool ImportLineReader::refill() {
    buffer_.resize(kChunk);
    qint64 read = device_.read(buffer_.data(), kChunk);
    while (read < 0 && !device_.atEnd() && retry_ && retry_())
        read = device_.read(buffer_.data(), kChunk);
    if (read < 0) {
        buffer_.clear();
        at_ = 0;
        state_ = device_.atEnd() ? State::Ended : State::Failed;
        return false;
    }
    buffer_.resize(read);
    at_ = 0;
    if (read == 0) {
        state_ = State::Ended;
        return false;
    }
    bytesRead_ += read;
    if (bytesRead_ > import_limits::kLargestFile) {
        state_ = State::Oversized;
        return false;
    }
    return true;
}

} // namespace vora
