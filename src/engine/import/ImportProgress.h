#pragma once

#include <QString>
#include <functional>

namespace vora {

struct DeclarationContext;

// What an import run tells its window while it works. Each may be left empty.
struct ImportProgress {
    // A file's import starts: its position in the run (from 1), the number of files, its path.
    std::function<void(int, int, const QString&)> fileStarted;
    // The share of the file done, 0 to 100.
    std::function<void(int)> value;
    // The declaration read so far: its identification once R01 is read (before its checks, so
    // also when they refuse it), its company name once sheet 02 is.
    std::function<void(const DeclarationContext&)> declarationRead;
};

} // namespace vora
