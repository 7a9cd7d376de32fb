#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vora {
class Database;
}

namespace vora::test {

// Faults of the store as a user meets them, made on purpose for a test.

// Interrupts every statement of a connection once the store has run `steps` steps of its
// virtual machine, as an I/O error half-way through a read or a write would. Lifted when the
// object goes.
class StoreInterruption {
public:
    StoreInterruption(const Database& database, int steps);
    ~StoreInterruption();
    StoreInterruption(const StoreInterruption&) = delete;
    StoreInterruption& operator=(const StoreInterruption&) = delete;

    // Whether the interruption struck at all (a statement shorter than `steps` escapes it).
    bool struck() const { return count_ > steps_; }

private:
    static int onProgress(void* self);

    void* handle_ = nullptr;
    int steps_;
    int count_ = 0;
};

// Overwrites the root page of an index of a closed database file with garbage, as a torn
// write would: every read through that index fails as damaged. Returns false when there is no
// such index.
bool damageIndex(const QString& databasePath, const QString& indexName);

// The name of the index that keeps a table's primary key (SQLite's own automatic index).
QString primaryKeyIndexOf(const QString& databasePath, const QString& table);

// A small file system of its own (tmpfs, as root only), so that a test can fill the disk its
// data folder lives on. Unmounted when the object goes.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 8 * 1024 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False when this machine does not let the test mount one (not root, no tmpfs).
    bool isMounted() const { return mounted_; }
    QString path() const { return mountPoint_.path(); }
    // Fills what is left of the disk with a file of its own, all but `leaving` bytes of it.
    void fill(qint64 leaving = 0);
    // Removes that file, giving the space back.
    void release();

private:
    QTemporaryDir mountPoint_;
    bool mounted_ = false;
};

} // namespace vora::test
