#pragma once

#include "store/DeclarationList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vora {

class CopyProgress;
class Session;

struct FreeSpace {
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
};

// Espaco_Livre: of the file system that holds the folder.
FreeSpace Espaco_Livre(const QString& folder);

// Empty when copies may be written under the folder; otherwise the text to show with the error
// icon: the CD text for optical or read-only media, the Mensagem_Erro_Copia text when the folder
// cannot be read.
QString backupTargetRefusal(Session& session, const QString& folder);

struct BackupOutcome {
    int written = 0;
    bool stopped = false; // the whole operation was stopped
    QStringList copies;   // paths of the copies written, in order
    // The declarations whose copy could not be written (key always, the rest when it was read);
    // a declaration the user chose not to copy is not among them.
    QList<ListedDeclaration> failed;
};

// The progress part of the backup: each key (selection order) copied under folder/<CNPJ 8>/,
// with its questions and messages through the session's prompter. A copy counts as written
// once it was read back through the checks of a restore; until then a copy it replaces stays.
BackupOutcome backUpDeclarations(Session& session, CopyProgress& progress, const QString& folder,
                                 const QList<int>& keys);

} // namespace vora
