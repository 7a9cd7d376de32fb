#include "StoreFaults.h"

#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vora::test {

namespace {

const QString kFillerName = QStringLiteral("filler");

int authorizerAction(StatementRefusal::Access access) {
    switch (access) {
    case StatementRefusal::Access::Read:
        return SQLITE_READ;
    case StatementRefusal::Access::Insert:
        return SQLITE_INSERT;
    case StatementRefusal::Access::Update:
        return SQLITE_UPDATE;
    case StatementRefusal::Access::Delete:
        break;
    }
    return SQLITE_DELETE;
}

sqlite3* handleOf(const Database& database) {
    sqlite3* handle = database.handle();
    if (!handle)
        qFatal("the test database is not an open SQLite connection");
    return handle;
}

} // namespace

StoreInterruption::StoreInterruption(const Database& database, int steps)
    : handle_(handleOf(database))
    , steps_(steps) {
    sqlite3_progress_handler(static_cast<sqlite3*>(handle_), 1, &StoreInterruption::onProgress, this);
}

StoreInterruption::~StoreInterruption() {
    sqlite3_progress_handler(static_cast<sqlite3*>(handle_), 0, nullptr, nullptr);
}

int StoreInterruption::onProgress(void* self) {
    auto* interruption = static_cast<StoreInterruption*>(self);
    return ++interruption->count_ > interruption->steps_ ? 1 : 0;
}

// The store asks the authorizer while it prepares a statement; installing one makes it prepare
// every statement again, so statements prepared before are refused too.
StatementRefusal::StatementRefusal(const Database& database, Access access, const QString& table)
    : handle_(handleOf(database))
    , action_(authorizerAction(access))
    , table_(table.toUtf8()) {
    sqlite3_set_authorizer(static_cast<sqlite3*>(handle_), &StatementRefusal::onAuthorize, this);
}

StatementRefusal::~StatementRefusal() {
    sqlite3_set_authorizer(static_cast<sqlite3*>(handle_), nullptr, nullptr);
}

int StatementRefusal::onAuthorize(void* self, int action, const char* table, const char*, const char*,
                                  const char*) {
    auto* refusal = static_cast<StatementRefusal*>(self);
    if (action != refusal->action_ || !table || qstricmp(table, refusal->table_.constData()) != 0)
        return SQLITE_OK;
    refusal->struck_ = true;
    return SQLITE_DENY;
}

QString primaryKeyIndexOf(const QString& databasePath, const QString& table) {
    Database database;
    if (!database.open(databasePath))
        return QString();
    return database
        .scalar(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? "
                               "AND name LIKE 'sqlite_autoindex_%'"),
                {table})
        .toString();
}

bool damageIndex(const QString& databasePath, const QString& indexName) {
    qint64 rootPage = 0;
    qint64 pageSize = 0;
    {
        Database database;
        if (!database.open(databasePath))
            return false;
        rootPage = database
                       .scalar(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE type = 'index' "
                                              "AND name = ?"),
                               {indexName})
                       .toLongLong();
        pageSize = database.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    if (rootPage <= 0)
        return false;
    QFile file(databasePath);
    if (!file.open(QIODevice::ReadWrite) || !file.seek((rootPage - 1) * pageSize))
        return false;
    // A page type the store does not know, and a cell count past the page's end.
    const QByteArray garbage = QByteArray(1, char(0x33)) + QByteArray(15, char(0xFF));
    return file.write(garbage) == garbage.size();
}

SmallDisk::SmallDisk(qint64 bytes) {
    if (!mountPoint_.isValid() || geteuid() != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 leaving) {
    QFile filler(QDir(path()).filePath(kFillerName));
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, '\0');
    while (filler.write(block) == block.size()) {
    }
    if (leaving > 0)
        filler.resize(qMax<qint64>(0, filler.size() - leaving));
}

void SmallDisk::release() {
    QFile::remove(QDir(path()).filePath(kFillerName));
}

} // namespace vora::test
