#pragma once

#include "backup/AutomaticCopies.h"

namespace vora {

class Database;
class Session;

// When the program copies the whole database on its own, into the folder of automatic copies:
// at the first start of a day that can write, and before each operation that replaces many
// rows at once. A copy that cannot be written is told once, by its cause, as a warning; neither
// the start nor the operation waits for it. A database opened read-only gets no copy.
namespace SafetyCopies {

// Whether the program keeps copies of this store: it does of the data folder's database file,
// not of a database on a server, which is backed up where it lives.
bool storeKeepsCopies(const Database& database);

// At a start of the windows or of `init`: a copy, unless one was taken today already.
void takeDailyCopy(Session& session);

// Before an operation that replaces many rows at once: a restore of backup copies, an import of
// several files, a migration of the store.
void takeBeforeBulkChange(Session& session);

// A copy now, whatever copies there are, and then the copies the retention rule lets go are
// removed. A failure goes to the log; the caller tells it.
TakenCopy takeNow(Session& session);

// The cause of a failure in the user's words ("não há espaço livre no disco").
QString causeOf(FailureKind kind);

// Why the copy was not written, in the user's words, naming the folder it was meant for.
QString failureText(const DatabaseCopyFailure& failure, const QString& folder);

} // namespace SafetyCopies
} // namespace vora
