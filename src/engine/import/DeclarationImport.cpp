#include "import/DeclarationImport.h"

#include "calc/CalculationDriver.h"
#include "import/ImportedDeclarationStore.h"
#include "shell/Session.h"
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

QList<ImportOutcome> DeclarationImport::importFiles(const QStringList& paths) {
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

// The declaration is stored whole but unlisted, recomputed, and only then made listable, the
// stored one it replaces deleted in the same step. Any failure on the way removes it again.
void DeclarationImport::keep(const FileReading& reading, ImportOutcome& outcome) {
    const ImportedDeclarationStore store(session_.database(), session_.dictionary());
    CreatedDeclaration created;
    bool stored = session_.errors().runRetrying(
        [&] { created = store.create(reading.declaration, reading.replacedKey, outcome.issues); });
    if (stored && (!recompute(created) || !session_.errors().runRetrying([&] {
            NewDeclarationStore(session_.database(), session_.dictionary()).complete(created.context.key);
        }))) {
        abandon(created.context.key);
        stored = false;
    }
    if (!stored) {
        session_.messages().Mensagem(QStringLiteral("900006"), {Buttons::Ok, Icon::Critical},
                                     {titleAndContext()});
        return;
    }
    outcome.key = created.context.key;
    outcome.replacedKey = reading.replacedKey;
    showValue(kProgressDone);
    session_.messages().Mensagem(QStringLiteral("900005"), {Buttons::Ok, Icon::Information},
                                 {titleAndContext()});
}

// Computed without display and without saving the sheets' rows: the values the file brought
// stay as they were; the carried values are written.
bool DeclarationImport::recompute(const CreatedDeclaration& created) {
    session_.declaration().current() = created.context;
    session_.sheetList() = created.sheets;
    CalculationDriver driver(session_);
    driver.setCalculationMode(true);
    try {
        return driver.RecomputeDeclaration(false) && driver.failureCount() == 0;
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        return false;
    }
}

void DeclarationImport::abandon(int key) {
    try {
        NewDeclarationStore(session_.database(), session_.dictionary()).abandon(key);
    } catch (const DatabaseError& error) {
        // Left unlisted in its unfinished state, which the next start removes.
        session_.errors().log(QString::fromUtf8(error.what()));
    }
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
