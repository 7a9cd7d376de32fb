#pragma once

#include "shell/FailureKind.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

struct sqlite3;

namespace vora {

// A statement the store refused. Carries the driver's error for the error handler.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& statement, const QSqlError& error);
    const QSqlError& sqlError() const { return error_; }
    const QString& statement() const { return statement_; }
    // True when the store refused a row because of a unique or primary key.
    bool isDuplicateKey() const;
    // The store's primary result code (the extended code's low byte): 13 disk full, 8 read-only...
    int resultCode() const;
    // The failure the user is told about: disk full, write-protected, in use, damaged...
    FailureKind failureKind() const;

private:
    QString statement_;
    QSqlError error_;
};

// Moves a query to its next row. False at the end of the rows; a read the store cut short
// (damaged page, I/O error, interruption) throws, so it is never taken for the end.
bool nextRow(QSqlQuery& query);

// The one open database of the run. Every statement binds its values as parameters.
class Database {
public:
    enum class Access { ReadWrite, ReadOnly };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const QString& path, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const;
    // Opened for viewing only: every write fails with the store's read-only result.
    bool isReadOnly() const { return access_ == Access::ReadOnly; }
    QString path() const { return path_; }
    QSqlError lastError() const { return connection().lastError(); }
    QSqlDatabase connection() const;

    // Runs a statement; throws DatabaseError when the store refuses it.
    QSqlQuery query(const QString& sql, const QVariantList& values = {}) const;
    // Runs a statement and returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& values = {}) const;
    // Runs a statement whose failure the caller ignores; returns whether it succeeded.
    bool tryExecute(const QString& sql, const QVariantList& values = {}) const noexcept;
    // Runs an insert, ignoring a row that a unique key refuses; other failures throw.
    bool insertIgnoringDuplicate(const QString& sql, const QVariantList& values = {}) const;
    // The first column of the first row, or an invalid variant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;

    // Column names of a table, in table order; none for a table the store does not have.
    // Throws DatabaseError when the store refuses the read.
    QStringList columns(const QString& table) const;
    bool hasTable(const QString& table) const;
    // Whether a transaction is open on the connection.
    bool inTransaction() const;
    // Whether a Transaction object is open on the connection: its statements run inside it.
    bool inOpenTransaction() const { return openTransactions_ > 0; }
    // The store's own connection, for what the driver does not offer; null when not open.
    sqlite3* handle() const;

private:
    friend class Transaction;
    // Ends a transaction whose rollback the store refused (an interrupted statement, a failing
    // disk), so that no later statement joins it and sees its changes; throws while the store
    // still refuses.
    void endAbandonedTransaction() const;
    // Throws when a Transaction object is open but the store no longer holds its transaction
    // (it rolled the whole of it back with a statement that failed), so that nothing runs on
    // as a step of its own that was meant to be part of it.
    void requireTransactionKept(const QString& sql) const;
    std::optional<DatabaseError> runTransactionStatement(const QString& sql) const;
    // Runs a statement whose query is not handed out (execute, scalar, columns) on its own
    // prepared copy, kept for the next run; the caller finishes it once read.
    QSqlQuery& runPrepared(const QString& sql, const QVariantList& values) const;
    // Runs such a statement and reads its rows; a read the store cut short drops the statement.
    void readPrepared(const QString& sql, const QVariantList& values,
                      const std::function<void(QSqlQuery&)>& read) const;

    QString connectionName_;
    QString path_;
    Access access_ = Access::ReadWrite;
    mutable bool rollbackPending_ = false;
    mutable int openTransactions_ = 0;
    // Prepared statements by their text: the same few writes run for every row and every file.
    mutable QHash<QString, QSqlQuery> prepared_;
};

// A transaction of the store: commits when asked, rolls back when it leaves scope without.
// One opened while another is open on the same connection is a part of it (a savepoint): its
// commit keeps its work for the enclosing one to commit or roll back, and leaving its scope
// without commit undoes its work alone. When the store cannot undo a part alone, or has rolled
// the whole transaction back on a failed statement, the enclosing transaction is lost: every
// later statement and its commit throw, and nothing of it is stored.
class Transaction {
public:
    explicit Transaction(const Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    bool isNested() const { return !savepoint_.isEmpty(); }
    void begin();
    void beginSavepoint();
    void commitOutermost();
    void rollBack();
    void rollBackToSavepoint();
    void close();

    const Database& database_;
    QString savepoint_; // empty for the outermost transaction
    bool open_ = false;
};

} // namespace vora
