#pragma once

#include <QList>
#include <QString>

namespace vora {

// What the store reported when it checked or compacted the database.
struct MaintenanceFailure {
    QString number;
    QString description;
};

// The start-of-run care of the database file: an integrity check, then a compaction when
// enough of the file is free space to be worth the time.
class DatabaseMaintenance {
public:
    // Free pages must make up this share of the file, and at least kMinimumFreeBytes, before
    // the file is compacted: a large database with little free space starts without delay.
    static constexpr double kCompactionFreeShare = 0.25;
    static constexpr qint64 kMinimumFreeBytes = 1024 * 1024;

    static QList<MaintenanceFailure> checkAndCompact(const QString& path);
    // The message shown for one failure.
    static QString failureMessage(const MaintenanceFailure& failure);
};

} // namespace vora
