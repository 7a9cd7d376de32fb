#pragma once

#include "backup/CopyFiles.h"
#include "backup/CopyFormat.h"
#include "backup/CopyRefusal.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace vora {

// What a reading of a copy found.
enum class CopyVerdict {
    Whole,      // header, data lines and trailer in place, and the checksum matches
    Refused,    // damaged, cut short, changed or not a copy at all
    ReadFailed, // the file could not be opened or read (see the failure)
    Stopped,    // the caller stopped the reading
};

struct CopyReading {
    CopyVerdict verdict = CopyVerdict::Refused;
    CopyRefusal refusal = CopyRefusal::Malformed; // why, when refused
    CopyFailure failure;                          // when the file could not be opened or read
    bool openFailed = false;                      // the failure came as the file was opened
    QString versionTag;                           // header positions 19 to 29
    QByteArray firstLine;                         // the first data line, without CR LF
};

// Reads a copy once, line by line, each line bounded by the longest line the layout allows, and
// continues the checksum over the same pieces as the writer. Every data line must start with
// the number of a table of the layout and have that table's width. `onDataLine` receives each
// data line (number and line without CR LF) and returns false to stop the reading.
using DataLineHandler = std::function<bool(const CopyTable& table, QByteArrayView line)>;
CopyReading readCopy(QIODevice& device, const CopyLayout& layout, const DataLineHandler& onDataLine = {});
CopyReading readCopy(const QString& path, const CopyLayout& layout, const DataLineHandler& onDataLine = {});

} // namespace vora
