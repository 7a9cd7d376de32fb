#include "store/Database.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <optional>
#include <sqlite3.h>

namespace vora {

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("vora-%1").arg(counter.fetchAndAddRelaxed(1));
}

void bindAll(QSqlQuery& query, const QVariantList& values) {
    for (const QVariant& value : values)
        query.addBindValue(value);
}

// The store's own answer to a statement of a transaction it has already rolled back
// (SQLITE_ABORT): the program went on past a failure it should have stopped at.
QSqlError lostTransactionError() {
    return QSqlError(QStringLiteral("transaction rolled back by an earlier failure"), QString(),
                     QSqlError::TransactionError, QStringLiteral("4"));
}

} // namespace

DatabaseError::DatabaseError(const QString& statement, const QSqlError& error)
    : std::runtime_error(
          (error.text() + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString())
    , statement_(statement)
    , error_(error) {}

int DatabaseError::resultCode() const {
    bool numeric = false;
    const int code = error_.nativeErrorCode().toInt(&numeric);
    return numeric ? code & 0xFF : -1;
}

// Result codes of the store (sqlite3.h): the causes the user can act on get the failure of the
// error handler's table that says so; anything else is the program's own fault.
FailureKind DatabaseError::failureKind() const {
    enum : int {
        Permission = 3,
        Busy = 5,
        Locked = 6,
        ReadOnly = 8,
        Interrupted = 9,
        InputOutput = 10,
        Corrupt = 11,
        Full = 13,
        CannotOpen = 14,
        TooBig = 18,
        Authorization = 23,
        NotADatabase = 26,
    };
    switch (resultCode()) {
    case Full:
        return FailureKind::DiskFull;
    case ReadOnly:
    case Permission:
    case Authorization:
        return FailureKind::Permission;
    case Busy:
    case Locked:
        return FailureKind::FileAlreadyOpen;
    case InputOutput:
    case Interrupted:
        return FailureKind::InputOutput;
    case Corrupt:
    case NotADatabase:
        return FailureKind::EndOfFile;
    case CannotOpen:
        return FailureKind::PathNotFound;
    case TooBig:
        return FailureKind::FieldTooSmall;
    default:
        return FailureKind::Application;
    }
}

bool nextRow(QSqlQuery& query) {
    if (query.next())
        return true;
    if (query.lastError().isValid())
        throw DatabaseError(query.lastQuery(), query.lastError());
    return false;
}

bool DatabaseError::isDuplicateKey() const {
    // SQLite reports both as constraint failures with this wording.
    const QString text = error_.databaseText();
    return text.contains(QLatin1String("UNIQUE constraint failed")) ||
           text.contains(QLatin1String("PRIMARY KEY"));
}

Database::Database()
    : connectionName_(nextConnectionName()) {}

Database::~Database() {
    close();
}

bool Database::open(const QString& path, Access access) {
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path);
    if (access == Access::ReadOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    path_ = path;
    access_ = access;
    if (!db.open())
        return false;
    // Cascades are per connection in SQLite.
    return tryExecute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

void Database::close() {
    prepared_.clear();
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(connectionName_) && connection().isOpen();
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(connectionName_, false);
}

// Runs a statement that ends a transaction on its own query, whose error keeps the store's
// result code (the connection's transaction calls keep only its text).
std::optional<DatabaseError> Database::runTransactionStatement(const QString& sql) const {
    QSqlQuery statement(connection());
    if (statement.exec(sql))
        return std::nullopt;
    return DatabaseError(sql, statement.lastError());
}

void Database::endAbandonedTransaction() const {
    if (!rollbackPending_)
        return;
    // A refusal for no other cause than the program's own means no transaction was left: the
    // store had already rolled it back with the statement it interrupted.
    if (const std::optional<DatabaseError> error = runTransactionStatement(QStringLiteral("ROLLBACK"));
        error && error->failureKind() != FailureKind::Application)
        throw *error;
    rollbackPending_ = false;
}

void Database::requireTransactionKept(const QString& sql) const {
    if (openTransactions_ > 0 && !inTransaction())
        throw DatabaseError(sql, lostTransactionError());
}

QSqlQuery Database::query(const QString& sql, const QVariantList& values) const {
    endAbandonedTransaction();
    requireTransactionKept(sql);
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(sql, query.lastError());
    bindAll(query, values);
    if (!query.exec())
        throw DatabaseError(sql, query.lastError());
    return query;
}

QSqlQuery& Database::runPrepared(const QString& sql, const QVariantList& values) const {
    constexpr qsizetype kMostPrepared = 256;
    endAbandonedTransaction();
    requireTransactionKept(sql);
    auto statement = prepared_.find(sql);
    if (statement == prepared_.end()) {
        if (prepared_.size() >= kMostPrepared)
            prepared_.clear();
        QSqlQuery query(connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw DatabaseError(sql, query.lastError());
        statement = prepared_.insert(sql, query);
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        statement->bindValue(int(i), values.at(i));
    if (!statement->exec()) {
        const DatabaseError error(sql, statement->lastError());
        prepared_.erase(statement);
        throw error;
    }
    return *statement;
}

int Database::execute(const QString& sql, const QVariantList& values) const {
    QSqlQuery& statement = runPrepared(sql, values);
    const int changed = statement.numRowsAffected();
    statement.finish();
    return changed;
}

bool Database::tryExecute(const QString& sql, const QVariantList& values) const noexcept {
    try {
        endAbandonedTransaction();
        requireTransactionKept(sql);
    } catch (const DatabaseError&) {
        return false;
    }
    QSqlQuery query(connection());
    if (!query.prepare(sql))
        return false;
    bindAll(query, values);
    return query.exec();
}

bool Database::insertIgnoringDuplicate(const QString& sql, const QVariantList& values) const {
    try {
        execute(sql, values);
        return true;
    } catch (const DatabaseError& error) {
        if (error.isDuplicateKey())
            return false;
        throw;
    }
}

void Database::readPrepared(const QString& sql, const QVariantList& values,
                            const std::function<void(QSqlQuery&)>& read) const {
    QSqlQuery& rows = runPrepared(sql, values);
    try {
        read(rows);
    } catch (const DatabaseError&) {
        prepared_.remove(sql);
        throw;
    }
    // Reset, so that the statement holds no read of the store until its next run.
    rows.finish();
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) const {
    QVariant value;
    readPrepared(sql, values, [&](QSqlQuery& rows) {
        if (nextRow(rows))
            value = rows.value(0);
    });
    return value;
}

sqlite3* Database::handle() const {
    const QVariant handle = connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// Asked of the connection itself, not through a statement, so that it answers even while
// statements are being refused.
bool Database::inTransaction() const {
    sqlite3* connection = handle();
    return connection && sqlite3_get_autocommit(connection) == 0;
}

QStringList Database::columns(const QString& table) const {
    // Read as rows, so that a read the store refuses throws instead of giving no columns.
    QStringList names;
    readPrepared(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table},
                 [&](QSqlQuery& rows) {
                     while (nextRow(rows))
                         names.append(rows.value(0).toString());
                 });
    return names;
}

bool Database::hasTable(const QString& table) const {
    return connection().tables().contains(table, Qt::CaseInsensitive);
}

Transaction::Transaction(const Database& database)
    : database_(database) {
    if (database_.openTransactions_ > 0) {
        savepoint_ = QStringLiteral("vora_part_%1").arg(database_.openTransactions_);
        beginSavepoint();
    } else {
        begin();
    }
    open_ = true;
    ++database_.openTransactions_;
}

void Transaction::begin() {
    database_.endAbandonedTransaction();
    if (const std::optional<DatabaseError> error =
            database_.runTransactionStatement(QStringLiteral("BEGIN"))) {
        // Cut short, the statement may have begun the transaction all the same.
        database_.rollbackPending_ = true;
        throw *error;
    }
}

void Transaction::beginSavepoint() {
    const QString sql = QStringLiteral("SAVEPOINT ") + savepoint_;
    database_.endAbandonedTransaction();
    database_.requireTransactionKept(sql);
    if (const std::optional<DatabaseError> error = database_.runTransactionStatement(sql))
        throw *error;
}

Transaction::~Transaction() {
    if (!open_)
        return;
    if (isNested())
        rollBackToSavepoint();
    else
        rollBack();
    close();
}

void Transaction::rollBack() {
    if (database_.runTransactionStatement(QStringLiteral("ROLLBACK")))
        database_.rollbackPending_ = true;
}

// A part whose work the store cannot undo alone takes the whole transaction with it, so that
// its work is never committed with the rest.
void Transaction::rollBackToSavepoint() {
    if (!database_.runTransactionStatement(QStringLiteral("ROLLBACK TO ") + savepoint_)) {
        // Undone, the savepoint is left empty: an enclosing commit or rollback ends it anyway.
        database_.runTransactionStatement(QStringLiteral("RELEASE ") + savepoint_);
        return;
    }
    if (database_.inTransaction())
        rollBack();
}

void Transaction::close() {
    open_ = false;
    --database_.openTransactions_;
}

// A transaction the store has rolled back, or whose rollback is pending, has nothing to commit:
// its commit fails, never passes for one.
void Transaction::commit() {
    const QString sql = isNested() ? QStringLiteral("RELEASE ") + savepoint_ : QStringLiteral("COMMIT");
    if (database_.rollbackPending_ || !database_.inTransaction())
        throw DatabaseError(sql, lostTransactionError());
    if (isNested()) {
        if (const std::optional<DatabaseError> error = database_.runTransactionStatement(sql))
            throw *error;
    } else {
        commitOutermost();
    }
    close();
}

// A COMMIT may report a failure (an interruption, say) after the store has made it durable: it
// has failed only when the transaction is still open, so that nobody repeats what is stored.
void Transaction::commitOutermost() {
    const std::optional<DatabaseError> failure = database_.runTransactionStatement(QStringLiteral("COMMIT"));
    if (failure && database_.inTransaction())
        throw *failure;
}

} // namespace vora
