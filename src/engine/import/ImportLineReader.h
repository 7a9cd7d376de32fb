#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

class QIODevice;

namespace vora {

// One line of an import file as read: its bytes without the line end, at most the longest line
// the import keeps; a longer line is cut there and the rest of it read past.
struct ImportLine {
    int number = 0; // 1 for the first line, as a text editor counts
    QByteArray bytes;
    bool cut = false; // the line went on past the bytes kept
};

// Reads an import file line by line as bytes. A line ends with LF, a CR right before it
// belonging to the line end; the last line may lack its end. Empty lines are lines: they count.
// Reading stops, as failed, when the device refuses a read that is not tried again; as oversized when the
// file runs past the most lines or bytes an import file may have.
class ImportLineReader {
public:
    enum class State { Reading, Ended, Failed, Oversized };

    explicit ImportLineReader(QIODevice& device);

    // Asked when the device refuses a read: true reads again, false gives the file up.
    void setRetry(std::function<bool()> retry) { retry_ = std::move(retry); }

    // The next line; nothing once the reading has stopped (see state()).
    std::optional<ImportLine> next();
    State state() const { return state_; }
    // The number of the last line read; 0 before the first.
    int lineNumber() const { return lineNumber_; }

private:
    bool refill();
    // Appends the buffered bytes up to the next LF to the line; true when the LF was found.
    bool takeUpToLineEnd(ImportLine& line);

    QIODevice& device_;
    std::function<bool()> retry_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    qint64 bytesRead_ = 0;
    int lineNumber_ = 0;
    State state_ = State::Reading;
};

} // namespace vora
