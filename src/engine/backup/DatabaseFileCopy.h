#pragma once

#include "shell/FailureKind.h"

#include <QString>
#include <optional>

struct sqlite3;

namespace vora {

// Why a copy of the whole database was not written: the failure the user is told of, and the
// store's or the system's own words, for the log.
struct DatabaseCopyFailure {
    FailureKind kind = FailureKind::Application;
    QString detail;
};

// Writes a whole SQLite database into a file with the store's online backup, which gives a
// consistent image of the database even while it is open. The copy is written under a temporary
// name beside the target, readable by its owner only; it must pass the store's full integrity
// check and be on the disk before it takes the target's name, so that a copy cut short (a full
// disk, a crash) is never found under that name. The callers hold the data folder's lock: no
// other program writes there meanwhile.
class DatabaseFileCopy {
public:
    // source: an open connection, outside any transaction of its own (inside one, the copy
    // would hold changes not committed). A file of the target's name is replaced in one rename.
    static std::optional<DatabaseCopyFailure> write(sqlite3* source, const QString& target);

    // Removes from the folder what copies cut short by a crash left under their temporary names.
    static void removeLeftovers(const QString& folder);
};

} // namespace vora
