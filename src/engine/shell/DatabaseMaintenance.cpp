#include "shell/DatabaseMaintenance.h"

#include "store/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <unistd.h>

namespace vora {

namespace {

// Result codes of the store (sqlite3.h): the file itself is damaged; a unique index cannot be
// rebuilt because its table holds what the damaged index let through twice.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
constexpr int kConstraint = 19;

// A new index that holds nothing, made only to lend its empty root page.
const QString kLenderIndex = QStringLiteral("vora_empty_root");

bool isDamage(const DatabaseError& error) {
    return error.resultCode() == kCorrupt || error.resultCode() == kNotADatabase;
}

QString quotedName(QString name) {
    return u'"' + name.replace(u'"', QLatin1String("\"\"")) + u'"';
}

// What the integrity check found, sorted by what mends it.
struct Damage {
    QSet<QString> indexes;    // indexes that disagree with their tables, or whose pages are unreadable
    bool wastedPages = false; // pages nothing uses: room lost, which a compaction gives back
    bool unmendable = false;  // anything else: damage in the tables or in the file's structure
    int code = kCorrupt;

    bool isNone() const { return indexes.isEmpty() && !unmendable; }
};

// Lines of the store's integrity check (one finding each).
const QRegularExpression kIndexLine(
    QStringLiteral("^(?:row \\d+ missing from|wrong # of entries in|non-unique entry in) index (.+)$"));
const QRegularExpression kUnusedPageLine(QStringLiteral("^Page \\d+ is never used$"));
const QRegularExpression kPageLine(QStringLiteral("^(?:Tree \\d+ page|On tree page|On page|Page) (\\d+)\\b"));

// The pages of every index, by number: its root page, and the pages the store's page
// statistics can still walk to from there. The primary key of a table without row ids is the
// table itself, so it is no index here.
QHash<qint64, QString> pagesOfIndexes(const Database& database) {
    QHash<qint64, QString> owners;
    QSqlQuery indexes = database.query(
        QStringLiteral("SELECT name, rootpage FROM sqlite_schema WHERE type = 'index' AND rootpage NOT IN "
                       "(SELECT rootpage FROM sqlite_schema WHERE type = 'table')"));
    while (nextRow(indexes))
        owners.insert(indexes.value(1).toLongLong(), indexes.value(0).toString());
    for (const QString& index : QSet<QString>(owners.cbegin(), owners.cend())) {
        try {
            QSqlQuery pages =
                database.query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ?"), {index});
            while (nextRow(pages))
                owners.insert(pages.value(0).toLongLong(), index);
        } catch (const DatabaseError&) {
            // The walk stops at a page it cannot read; the pages met before it are kept.
        }
    }
    return owners;
}

Damage classify(const Database& database, const QStringList& findings) {
    Damage damage;
    damage.unmendable = findings.isEmpty();
    std::optional<QHash<qint64, QString>> owners;
    for (const QString& line : findings) {
        if (const QRegularExpressionMatch index = kIndexLine.match(line); index.hasMatch()) {
            damage.indexes.insert(index.captured(1));
        } else if (kUnusedPageLine.match(line).hasMatch()) {
            damage.wastedPages = true;
        } else if (const QRegularExpressionMatch page = kPageLine.match(line); page.hasMatch()) {
            if (!owners)
                owners = pagesOfIndexes(database);
            const QString owner = owners->value(page.captured(1).toLongLong());
            if (owner.isEmpty())
                damage.unmendable = true;
            else
                damage.indexes.insert(owner);
        } else {
            damage.unmendable = true;
        }
    }
    return damage;
}

// The full check: every page, and every index against its table. The store ends it with an
// error of its own when a page is too damaged to walk; the findings given until then still
// say where. Each finding goes to the notes.
Damage findDamage(const Database& database, QStringList& notes) {
    QStringList findings;
    int stoppedBy = 0;
    try {
        QSqlQuery check = database.query(QStringLiteral("PRAGMA integrity_check"));
        while (nextRow(check)) {
            // Findings about pages come as one row of several lines under a heading.
            for (const QString& line : check.value(0).toString().split(u'\n', Qt::SkipEmptyParts)) {
                if (!line.startsWith(QLatin1String("*** ")))
                    findings.append(line);
            }
        }
    } catch (const DatabaseError& error) {
        if (!isDamage(error))
            throw;
        stoppedBy = error.resultCode();
    }
    if (stoppedBy == 0 && findings == QStringList{QStringLiteral("ok")})
        return {};
    notes.append(QStringLiteral("Verificação de integridade: ") + findings.join(QLatin1String("; ")) +
                 (stoppedBy ? QStringLiteral(" (interrompida pelo erro %1)").arg(stoppedBy) : QString()));
    Damage damage = classify(database, findings);
    if (stoppedBy)
        damage.code = stoppedBy;
    return damage;
}

// Gives an index an empty root page: a new index that holds nothing is made on the same table
// and its root page handed over through the schema table. The index's old pages are then used
// by nothing (a compaction drops them). The schema read by this connection is stale afterwards.
void giveEmptyRoot(const Database& database, const QString& index) {
    const QString table =
        database
            .scalar(QStringLiteral("SELECT tbl_name FROM sqlite_schema WHERE type = 'index' AND name = ?"),
                    {index})
            .toString();
    const QString anyColumn = database.columns(table).value(0);
    Transaction transaction(database);
    database.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3) WHERE 0")
                         .arg(quotedName(kLenderIndex), quotedName(table), quotedName(anyColumn)));
    database.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    database.execute(QStringLiteral("UPDATE sqlite_schema SET rootpage = (SELECT rootpage FROM sqlite_schema "
                                    "WHERE name = ?) WHERE name = ?"),
                     {kLenderIndex, index});
    database.execute(QStringLiteral("DELETE FROM sqlite_schema WHERE name = ?"), {kLenderIndex});
    database.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    transaction.commit();
}

// Rebuilds an index from its table. One whose pages are too damaged to be cleared first gets
// an empty root page, and is rebuilt into that.
void rebuildIndex(Database& database, const QString& index) {
    const QString reindex = QStringLiteral("REINDEX ") + quotedName(index);
    try {
        database.execute(reindex);
        return;
    } catch (const DatabaseError& error) {
        if (!isDamage(error))
            throw;
    }
    giveEmptyRoot(database, index);
    const QString path = database.path();
    if (!database.open(path))
        throw DatabaseError(QStringLiteral("open"), database.lastError());
    database.execute(reindex);
}

// The store names the index that keeps a table's primary key or unique columns after the
// table: "sqlite_autoindex_DECLARACAO_1". The user is told of the table's key instead.
const QRegularExpression kAutomaticIndexName(QStringLiteral("^sqlite_autoindex_(.+)_\\d+$"));

QString indexNameForTheUser(const QString& index) {
    const QRegularExpressionMatch automatic = kAutomaticIndexName.match(index);
    return automatic.hasMatch() ? QStringLiteral("chave de ") + automatic.captured(1) : index;
}

// False when a unique index cannot be rebuilt: its table holds rows the index should have
// refused, which only the user can sort out.
bool rebuildIndexes(Database& database, const QSet<QString>& indexes, MaintenanceReport& report) {
    try {
        for (const QString& index : indexes)
            rebuildIndex(database, index);
    } catch (const DatabaseError& error) {
        if (error.resultCode() != kConstraint)
            throw;
        report.notes.append(QStringLiteral("Índice não reconstruído: ") + QString::fromUtf8(error.what()));
        return false;
    }
    QStringList names = indexes.values();
    names.sort();
    report.notes.append(QStringLiteral("Índices reconstruídos: ") + names.join(u' '));
    for (QString& name : names)
        name = indexNameForTheUser(name);
    report.mended.append(QStringLiteral("Índices reconstruídos: ") + names.join(QStringLiteral(", ")));
    return true;
}

bool worthCompacting(const Database& database) {
    const qint64 pages = database.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 freePages = database.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    const qint64 pageSize = database.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    return pages > 0 && freePages * pageSize >= DatabaseMaintenance::kMinimumFreeBytes &&
           double(freePages) / double(pages) >= DatabaseMaintenance::kCompactionFreeShare;
}

// The compaction writes a copy of the file: without room for it, or while another program
// reads the file, the file stays as it was (the compaction is atomic) and the start goes on.
bool compact(const Database& database, QStringList& notes) {
    try {
        database.execute(QStringLiteral("VACUUM"));
        return true;
    } catch (const DatabaseError& error) {
        notes.append(QStringLiteral("Compactação do banco de dados não realizada: ") +
                     QString::fromUtf8(error.what()));
        return false;
    }
}

// Whether the store lets this connection begin writing: a file the system keeps from this
// user opens, but refuses the write lock.
bool storeTakesWrites(const QString& path) {
    Database database;
    if (!database.open(path))
        return true; // the check that follows says what is wrong with the file
    try {
        database.execute(QStringLiteral("PRAGMA busy_timeout = 0")); // another program's lock is no answer
        database.execute(QStringLiteral("BEGIN IMMEDIATE"));
        database.execute(QStringLiteral("ROLLBACK"));
        return true;
    } catch (const DatabaseError& error) {
        return error.failureKind() != FailureKind::Permission;
    }
}

bool systemAllowsWrites(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

Database::Access DatabaseMaintenance::accessFor(const QString& path) {
    const bool writable = systemAllowsWrites(path) && systemAllowsWrites(QFileInfo(path).absolutePath()) &&
                          storeTakesWrites(path);
    return writable ? Database::Access::ReadWrite : Database::Access::ReadOnly;
}

MaintenanceReport DatabaseMaintenance::run(const QString& path, Database::Access access) {
    using Outcome = MaintenanceReport::Outcome;
    MaintenanceReport report;
    Database database;
    database.open(path, access);
    if (!database.isOpen()) {
        report.outcome = Outcome::Failed;
        report.failure = DatabaseError(QStringLiteral("open"), database.lastError());
        return report;
    }
    const bool writable = access == Database::Access::ReadWrite;
    try {
        Damage damage = findDamage(database, report.notes);
        // Pages that a damaged index, or its rebuilding, leaves unreachable are told as the
        // index's mending; only pages lost otherwise are told on their own.
        const bool pagesFoundWasted = damage.wastedPages && damage.indexes.isEmpty();
        if (writable && !damage.unmendable && !damage.indexes.isEmpty()) {
            if (!rebuildIndexes(database, damage.indexes, report)) {
                report.outcome = Outcome::Damaged;
                report.damageCode = kConstraint;
                return report;
            }
            report.outcome = Outcome::Mended;
            damage = findDamage(database, report.notes);
        }
        if (!damage.isNone()) {
            report.outcome = Outcome::Damaged;
            report.damageCode = damage.code;
            return report;
        }
        if (writable && (damage.wastedPages || worthCompacting(database))) {
            if (compact(database, report.notes) && pagesFoundWasted)
                report.mended.append(
                    QStringLiteral("Páginas sem uso do arquivo do Banco de Dados liberadas"));
        }
    } catch (const DatabaseError& error) {
        if (isDamage(error)) {
            report.outcome = Outcome::Damaged;
            report.damageCode = error.resultCode();
        } else {
            report.outcome = Outcome::Failed;
            report.failure = error;
        }
    }
    return report;
}

QString DatabaseMaintenance::damageMessage(int resultCode) {
    return QStringLiteral(
               "Não foi possível reparar o Banco de Dados!\rErro numero: %1\r"
               "O arquivo do Banco de Dados está danificado. Os detalhes foram gravados no arquivo "
               "%2 da pasta de dados.")
        .arg(resultCode)
        .arg(DataFolder::kLogFileName);
}

} // namespace vora
