#include "import/DeclarationImport.h"

#include "backup/SafetyCopies.h"
#include "calc/CalculationDriver.h"
#include "import/ImportedDeclarationStore.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/DeclarationRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace vora {

namespace {

constexpr int kProgressAfterReading = 90;
constexpr int kProgressDone = 100;

} // namespace

DeclarationImport::DeclarationImport(Session& session)
    : session_(session)
    , issues_(session.database(), session.dictionary())
    , reader_(session, issues_) {}

void DeclarationImport::takeSafetyCopyBefore(const QStringList& paths) {
    if (paths.size() > 1)
        SafetyCopies::takeBeforeBulkChange(session_);
}

QList<ImportOutcome> DeclarationImport::importFiles(const QStringList& paths) {
    takeSafetyCopyBefore(paths);
    QList<ImportOutcome> outcomes;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (progress_.fileStarted)
            progress_.fileStarted(int(i) + 1, int(paths.size()), paths.at(i));
        outcomes.append(importFile(paths.at(i)));
    }
    return outcomes;
}

ImportOutcome DeclarationImport::importFile(const QString& path) {
    ImportOutcome outcome;
    outcome.file = path;
    DeclarationRegistry(session_).close();
    if (session_.dictionary().sheets().isEmpty())
        session_.dictionary().LoadDictionary();
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        session_.messages().Mensagem(QStringLiteral("900040"), {Buttons::Ok, Icon::Critical},
                                     {titleAndContext()});
        writeIssues({});
    } else if (openFile(file)) {
        readAndStore(file, outcome);
    }
    DeclarationRegistry(session_).close();
    return outcome;
}

// A file that cannot be opened is told by its cause, and opened again on Retry.
bool DeclarationImport::openFile(QFileDevice& file) {
    for (;;) {
        errno = 0;
        if (file.open(QIODevice::ReadOnly))
            return true;
        const int systemError = errno;
        const int answer = session_.errors().Trata_Erro(failureKindFromFileError(file.error(), systemError),
                                                        titleAndContext());
        if (!ErrorHandler::isRetryAnswer(answer))
            return false;
    }
}

void DeclarationImport::readAndStore(QFileDevice& file, ImportOutcome& outcome) {
    reader_.setProgress(progress_);
    FileReading reading;
    // The reading looks up the dictionary and the code tables: a failed look-up is told by its
    // cause and, on Retry, the file is read again from its start.
    const bool read = session_.errors().runRetrying([&] {
        file.seek(0); // a file of the disk, open for reading
        reading = reader_.read(file);
    });
    file.close();
    outcome.issues = issues_.issues();
    if (!read)
        return;
    showValue(kProgressAfterReading);
    if (reading.end == ReadingEnd::Finished && isComplete(reading))
        keep(reading, outcome);
    else
        writeIssues(outcome.issues);
}

bool DeclarationImport::isComplete(const FileReading& reading) {
    const MessageStyle error{Buttons::Ok, Icon::Critical};
    if (!reading.headerRead)
        session_.messages().Mensagem(QStringLiteral("900370"), error, {titleAndContext()});
    if (!reading.r01Read)
        session_.messages().Mensagem(QStringLiteral("900390"), error, {titleAndContext()});
    if (reading.headerRead && reading.r01Read)
        return true;
    session_.messages().Mensagem(QStringLiteral("900006"), error, {titleAndContext()});
    return false;
}

// The file's error list and keys, its declaration, the recomputation's writes and the completion
// that makes the declaration listable (deleting the one it replaces) are one transaction: a
// failure anywhere leaves the store as it was before the file, and Retry stores the whole file
// again. The user is told how it ended only once the transaction is over.
void DeclarationImport::keep(const FileReading& reading, ImportOutcome& outcome) {
    const ImportedDeclarationStore store(session_.database(), session_.dictionary());
    int key = 0;
    bool recomputed = false;
    const bool stored = session_.errors().runRetrying([&] {
        Transaction transaction(session_.database());
        const CreatedDeclaration created =
            store.create(reading.declaration, reading.replacedKey, outcome.issues);
        recomputed = recompute(created);
        if (!recomputed)
            return;
        NewDeclarationStore(session_.database(), session_.dictionary()).complete(created.context.key);
        transaction.commit();
        key = created.context.key;
    });
    if (!stored || !recomputed) {
        // The file's error list went with the rolled-back declaration; a recomputation that
        // failed leaves the store sound, so the list is written on its own.
        if (stored)
            writeIssues(outcome.issues);
        session_.messages().Mensagem(QStringLiteral("900006"), {Buttons::Ok, Icon::Critical},
                                     {titleAndContext()});
        return;
    }
    outcome.key = key;
    outcome.replacedKey = reading.replacedKey;
    showValue(kProgressDone);
    session_.messages().Mensagem(QStringLiteral("900005"), {Buttons::Ok, Icon::Information},
                                 {titleAndContext()});
}

// Computed without display and without saving the sheets' rows: the values the file brought
// stay as they were; the carried values are written. A store failure is left to the file's
// transaction; false when the computation itself failed (already shown).
bool DeclarationImport::recompute(const CreatedDeclaration& created) {
    session_.declaration().current() = created.context;
    session_.sheetList() = created.sheets;
    CalculationDriver driver(session_);
    driver.setCalculationMode(true);
    return driver.RecomputeDeclaration(false) && driver.failureCount() == 0;
}

void DeclarationImport::writeIssues(const QList<ImportIssue>& issues) {
    const ImportedDeclarationStore store(session_.database(), session_.dictionary());
    session_.errors().runRetrying([&] { store.writeIssues(issues); });
}

void DeclarationImport::showValue(int value) {
    if (progress_.value)
        progress_.value(value);
}

QString DeclarationImport::titleAndContext() const {
    return DeclarationFileReader::kTitle + QStringLiteral(" - (LerDisquete)");
}

} // namespace vora
