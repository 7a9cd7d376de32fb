#include "backup/AutomaticCopies.h"

#include "backup/AutomaticCopyRetention.h"
#include "store/Database.h"
#include "store/DeclarationTables.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace vora {

namespace {

std::optional<int> listableDeclarationsIn(const QString& path) {
    Database copy;
    if (!copy.open(path, Database::Access::ReadOnly))
        return std::nullopt;
    try {
        return DeclarationTables(copy).countListable();
    } catch (const DatabaseError&) {
        return std::nullopt; // not a database, damaged, or not one of ours
    }
}

} // namespace

AutomaticCopies::AutomaticCopies(const DataFolder& folder)
    : folder_(folder) {}

QList<AutomaticCopyName> AutomaticCopies::names() const {
    QList<AutomaticCopyName> names;
    const QStringList files =
        QDir(path()).entryList({QStringLiteral("VORA2005-*.db")}, QDir::Files | QDir::NoSymLinks);
    for (const QString& file : files) {
        if (const std::optional<AutomaticCopyName> name = AutomaticCopyName::parse(file))
            names.append(*name);
    }
    std::sort(names.begin(), names.end(),
              [](const AutomaticCopyName& a, const AutomaticCopyName& b) { return b < a; });
    return names;
}

QList<AutomaticCopy> AutomaticCopies::list() const {
    QList<AutomaticCopy> copies;
    for (const AutomaticCopyName& name : names()) {
        const QString file = filePathOf(name);
        copies.append({name, QFileInfo(file).size(), listableDeclarationsIn(file)});
    }
    return copies;
}

std::optional<QString> AutomaticCopies::filePath(const QString& name) const {
    const std::optional<AutomaticCopyName> parsed = AutomaticCopyName::parse(name);
    if (!parsed || !names().contains(*parsed))
        return std::nullopt;
    return filePathOf(*parsed);
}

bool AutomaticCopies::hasCopyTakenOn(const QDate& day) const {
    const QList<AutomaticCopyName> all = names();
    return std::any_of(all.cbegin(), all.cend(),
                       [&day](const AutomaticCopyName& name) { return name.takenAt().date() == day; });
}

TakenCopy AutomaticCopies::take(const Database& database, const QDateTime& now) const {
    errno = 0;
    if (!folder_.createAutomaticCopiesFolder())
        return {std::nullopt,
                DatabaseCopyFailure{failureKindFromErrno(errno), QStringLiteral("mkdir ") + path()}};
    DatabaseFileCopy::removeLeftovers(path());
    // Free until the copy takes it: under the data folder's lock no other program writes here.
    const AutomaticCopyName name = freeName(now);
    if (std::optional<DatabaseCopyFailure> failure =
            DatabaseFileCopy::write(database.handle(), filePathOf(name)))
        return {std::nullopt, failure};
    return {name, std::nullopt};
}

void AutomaticCopies::removeExpired(const QDate& today) const {
    for (const AutomaticCopyName& name : AutomaticCopyRetention::expired(names(), today))
        QFile::remove(filePathOf(name));
}

AutomaticCopyName AutomaticCopies::freeName(const QDateTime& now) const {
    int sequence = 1;
    while (QFileInfo::exists(filePathOf(AutomaticCopyName(now, sequence))))
        ++sequence;
    return AutomaticCopyName(now, sequence);
}

QString AutomaticCopies::filePathOf(const AutomaticCopyName& name) const {
    return QDir(path()).filePath(name.text());
}

} // namespace vora
