#pragma once

#include <QByteArray>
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

// Refuses every statement of a connection that makes the given access to a table, as the store
// refuses a statement it may not run ("acesso negado"): the statement fails before it changes
// anything, and the transaction around it goes on, so that only the code running it can keep
// the work before it from being stored half. Lifted when the object goes.
class StatementRefusal {
public:
    enum class Access { Read, Insert, Update, Delete };

    StatementRefusal(const Database& database, Access access, const QString& table);
    ~StatementRefusal();
    StatementRefusal(const StatementRefusal&) = delete;
    StatementRefusal& operator=(const StatementRefusal&) = delete;

    // Whether a statement was refused.
    bool struck() const { return struck_; }

private:
    static int onAuthorize(void* self, int action, const char* table, const char* column, const char* schema,
                           const char* trigger);

    void* handle_ = nullptr;
    int action_;
    QByteArray table_;
    bool struck_ = false;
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
