#pragma once

#include "import/DeclarationFileReader.h"
#include "import/ImportIssue.h"
#include "import/ImportIssueRecorder.h"
#include "import/ImportProgress.h"
#include "store/NewDeclarationStore.h"

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace vora {

class Session;

// How the import of one file ended.
struct ImportOutcome {
    QString file;
    int key = 0;               // the declaration the file gave; 0 when it gave none
    int replacedKey = 0;       // the stored declaration it replaced; 0 for none
    QList<ImportIssue> issues; // the file's error list, in file order

    bool imported() const { return key != 0; }
};

// The command "Importar" without its windows: each file is read whole and checked, and then,
// when its header and R01 were read, becomes one declaration, replacing a stored declaration
// of the same identity when the user says so (message 900010). A file whose reading stops, that
// the user declines or that fails on the way leaves the declarations as they were. The error
// list of each file is left in ERRO_PENDENCIA, where the next file's replaces it. Messages and
// questions go through the session's message service; no declaration is open afterwards.
class DeclarationImport {
public:
    explicit DeclarationImport(Session& session);

    void setProgress(ImportProgress progress) { progress_ = std::move(progress); }

    // Before a run of several files, which replaces many rows at once, an automatic copy of the
    // whole database; a single file goes without.
    void takeSafetyCopyBefore(const QStringList& paths);
    ImportOutcome importFile(const QString& path);
    // The files one after another, after the safety copy; a file that fails does not stop the
    // next.
    QList<ImportOutcome> importFiles(const QStringList& paths);

private:
    bool openFile(QFileDevice& file);
    void readAndStore(QFileDevice& file, ImportOutcome& outcome);
    // The end of the run: a declaration whose header and R01 were read is kept.
    bool isComplete(const FileReading& reading);
    void keep(const FileReading& reading, ImportOutcome& outcome);
    bool recompute(const CreatedDeclaration& created);
    void writeIssues(const QList<ImportIssue>& issues);
    void showValue(int value);
    QString titleAndContext() const;

    Session& session_;
    ImportProgress progress_;
    // Kept from file to file: what they read once of the dictionary and the code tables.
    ImportIssueRecorder issues_;
    DeclarationFileReader reader_;
};

} // namespace vora
