#pragma once

#include "shell/FailureKind.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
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
    // The store's own connection, for what the driver does not offer; null when not open.
    sqlite3* handle() const;

private:
    friend class Transaction;
    // Ends a transaction whose rollback the store refused (an interrupted statement, a failing
    // disk), so that no later statement joins it and sees its changes; throws while the store
    // still refuses.
    void endAbandonedTransaction() const;
    std::optional<DatabaseError> runTransactionStatement(const QString& sql) const;

    QString connectionName_;
    QString path_;
    Access access_ = Access::ReadWrite;
    mutable bool rollbackPending_ = false;
};

// A transaction of the store: commits when asked, rolls back when it leaves scope without.
class Transaction {
public:
    explicit Transaction(const Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    const Database& database_;
    bool open_ = false;
};

} // namespace vora
