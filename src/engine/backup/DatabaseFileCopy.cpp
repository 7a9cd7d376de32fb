#include "backup/DatabaseFileCopy.h"

#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace vora {

namespace {

// A copy on its way is named after its target followed by this mark and six random characters.
const QString kPartialMark = QStringLiteral(".parcial-");

// A connection of the store's own, closed when it goes.
struct Connection {
    sqlite3* handle = nullptr;
    ~Connection() { sqlite3_close_v2(handle); }
};

DatabaseCopyFailure systemFailure(int error, const QString& step, const QByteArray& path) {
    return {failureKindFromErrno(error),
            QStringLiteral("%1 %2: %3")
                .arg(step, QFile::decodeName(path), QString::fromLocal8Bit(strerror(error)))};
}

// Told as the store's refusals are told: by the cause its result code names.
DatabaseCopyFailure storeFailure(sqlite3* connection, int result, const QString& step) {
    const QString text = connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                    : QString::fromUtf8(sqlite3_errstr(result));
    const DatabaseError error(step,
                              QSqlError(text, QString(), QSqlError::StatementError, QString::number(result)));
    return {error.failureKind(), QString::fromUtf8(error.what())};
}

// The store's full check, every page and every index against its table, answers "ok" alone.
std::optional<DatabaseCopyFailure> checkIntegrity(sqlite3* connection) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &statement, nullptr);
    if (result != SQLITE_OK)
        return storeFailure(connection, result, QStringLiteral("PRAGMA integrity_check"));
    QStringList findings;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        findings.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE)
        return storeFailure(connection, result, QStringLiteral("PRAGMA integrity_check"));
    if (findings != QStringList{QStringLiteral("ok")})
        return DatabaseCopyFailure{FailureKind::EndOfFile,
                                   QStringLiteral("Verificação de integridade da cópia: ") +
                                       findings.join(QLatin1String("; "))};
    return std::nullopt;
}

// The whole database copied into the empty file, then checked.
std::optional<DatabaseCopyFailure> fill(sqlite3* source, const QByteArray& path) {
    Connection copy;
    int result = sqlite3_open_v2(path.constData(), &copy.handle, SQLITE_OPEN_READWRITE, nullptr);
    if (result != SQLITE_OK)
        return storeFailure(copy.handle, result, QStringLiteral("open ") + QFile::decodeName(path));
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle, "main", source, "main");
    if (!backup)
        return storeFailure(copy.handle, sqlite3_errcode(copy.handle), QStringLiteral("backup"));
    sqlite3_backup_step(backup, -1);
    result = sqlite3_backup_finish(backup);
    if (result != SQLITE_OK)
        return storeFailure(copy.handle, result, QStringLiteral("backup"));
    return checkIntegrity(copy.handle);
}

std::optional<DatabaseCopyFailure> syncFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure(errno, QStringLiteral("open"), path);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced)
        return systemFailure(error, QStringLiteral("fsync"), path);
    return std::nullopt;
}

std::optional<DatabaseCopyFailure> placeAt(const QByteArray& partial, const QString& target) {
    if (::rename(partial.constData(), QFile::encodeName(target).constData()) != 0)
        return systemFailure(errno, QStringLiteral("rename to ") + target, partial);
    return std::nullopt;
}

// The new name is kept on the disk too. The copy itself is whole either way, so a folder that
// will not sync fails nothing.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void removePartial(const QByteArray& path) {
    ::unlink(path.constData());
    ::unlink((path + "-journal").constData());
}

} // namespace

std::optional<DatabaseCopyFailure> DatabaseFileCopy::write(sqlite3* source, const QString& target) {
    QByteArray partial = QFile::encodeName(target + kPartialMark + QStringLiteral("XXXXXX"));
    const int fd = ::mkstemp(partial.data()); // readable and writable by its owner only
    if (fd < 0)
        return systemFailure(errno, QStringLiteral("create"), partial);
    ::close(fd);
    std::optional<DatabaseCopyFailure> failure = fill(source, partial);
    if (!failure)
        failure = syncFile(partial);
    if (!failure)
        failure = placeAt(partial, target);
    if (failure) {
        removePartial(partial);
        return failure;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return std::nullopt;
}

void DatabaseFileCopy::removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    const QStringList leftovers = dir.entryList({QStringLiteral("*.db") + kPartialMark + u'*'},
                                                QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& leftover : leftovers)
        QFile::remove(dir.filePath(leftover));
}

} // namespace vora
