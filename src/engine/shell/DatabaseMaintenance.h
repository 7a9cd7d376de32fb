#pragma once

#include "store/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vora {

// What the start-of-run care of the database found and did.
struct MaintenanceReport {
    enum class Outcome {
        Sound,   // the file passed the integrity check
        Mended,  // its damage lay in indexes only, and they were rebuilt from their tables
        Damaged, // damage the program cannot mend, or may not (the file is opened for viewing)
        Failed,  // the store refused for another cause (in use, disk full, I/O): see failure
    };
    Outcome outcome = Outcome::Sound;
    // The store's result code behind Damaged (11 damaged, 26 not a database at all).
    int damageCode = 0;
    // The store's refusal behind Failed.
    std::optional<DatabaseError> failure;
    // What the integrity check said and what was done or left undone (indexes rebuilt,
    // compaction skipped), for the log of the data folder.
    QStringList notes;
    // What was mended, for the user: one plain line each ("Índices reconstruídos: ...").
    QStringList mended;
};

// The start-of-run care of the database file: a full integrity check (pages, and every index
// against its table); damage confined to indexes is mended by rebuilding them from their
// tables; a compaction when enough of the file is free space to be worth the time. A file
// opened read-only is only checked.
class DatabaseMaintenance {
public:
    // Free pages must make up this share of the file, and at least kMinimumFreeBytes, before
    // the file is compacted: a large database with little free space starts without delay.
    static constexpr double kCompactionFreeShare = 0.25;
    static constexpr qint64 kMinimumFreeBytes = 1024 * 1024;

    // What this user may do with an existing database file: read-write when the file and its
    // folder (where the store writes its journal) take writes, otherwise read-only.
    static Database::Access accessFor(const QString& path);

    static MaintenanceReport run(const QString& path, Database::Access access);

    // The message shown when the file is damaged beyond what the program mends.
    static QString damageMessage(int resultCode);
};

} // namespace vora
