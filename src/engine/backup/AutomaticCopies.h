#pragma once

#include "backup/AutomaticCopyName.h"
#include "backup/DatabaseFileCopy.h"
#include "store/DataFolder.h"

#include <QList>
#include <optional>

namespace vora {

class Database;

// One automatic copy as it is listed.
struct AutomaticCopy {
    AutomaticCopyName name;
    qint64 bytes = 0;
    // The listable declarations it holds; none when the copy cannot be read.
    std::optional<int> declarations;
};

// What taking a copy gave: its name, or why none was written.
struct TakenCopy {
    std::optional<AutomaticCopyName> name;
    std::optional<DatabaseCopyFailure> failure;
};

// The folder "Copias Automaticas" of the data folder, which holds copies of the whole database
// (owner-only, as the data folder is), each under the name of the time it was taken.
class AutomaticCopies {
public:
    explicit AutomaticCopies(const DataFolder& folder);

    QString path() const { return folder_.automaticCopiesFolder(); }

    // The copies in the folder, newest first; files of any other name are not copies.
    QList<AutomaticCopyName> names() const;
    // The same with their sizes and the declarations each holds, read from the copy opened
    // read-only.
    QList<AutomaticCopy> list() const;
    // The file of the copy listed under exactly this name; nothing for any other text, so that
    // no name leads out of the folder.
    std::optional<QString> filePath(const QString& name) const;
    bool hasCopyTakenOn(const QDate& day) const;

    // Writes a copy of the database as it is now, the data folder's lock held.
    TakenCopy take(const Database& database, const QDateTime& now) const;
    // Removes the copies the retention rule lets go by today's date.
    void removeExpired(const QDate& today) const;

private:
    AutomaticCopyName freeName(const QDateTime& now) const;
    QString filePathOf(const AutomaticCopyName& name) const;

    DataFolder folder_;
};

} // namespace vora
